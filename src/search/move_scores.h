// search/move_scores.h — the scores that order a node's moves: the hash move, the
// killers, history, the piece-square gain, promotions and checks.
#pragma once
#include <cstdint>

#include "hash/trans_table.h"
#include "position/moves.h"

namespace search {

inline bool IsHashMove(const position::Move& m, const hash::HashMoveBytes& h) {
    return m.slot == h.slot && m.to == h.to && m.promo == h.promo;
}

// The entry with the top score, and how many entries share that score.
struct TopScore {
    int entry;
    int holders;
};

// Scores every move of MoveLists[Ply] against `hashMove` and finds the top on the way.
TopScore ScoreMoves(const hash::HashMoveBytes& hashMove);
// Scores every move of a capture list (no hash move there).
void ScoreCaptures();

}  // namespace search
