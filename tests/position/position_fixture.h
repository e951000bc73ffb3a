// tests/position/position_fixture.h — helpers shared by the position tests.
#pragma once
#include <string>
#include <vector>

#include "engine_setup.h"
#include "position/attacks.h"
#include "position/make_move.h"
#include "position/movegen.h"
#include "position/moves.h"
#include "position/setup.h"
#include "position/state.h"

namespace testing_support {

inline bool SetUpFen(const std::string& fen) {
    EnsureEngineReady();
    position::ResetPosition();
    return position::ParseFen(fen);
}

// Generates the legal moves of the current position, flag set as the engine does.
inline std::vector<position::Move> LegalMoves() {
    using namespace position;
    InCheckAtPly[Ply] = KingAttacked(SideToMove());
    GenerateMoves();
    return std::vector<Move>(MoveLists[Ply].moves + 1, MoveLists[Ply].moves + 1 + MoveLists[Ply].count);
}

inline std::string Text(const position::Move& m) {
    static const char* promo = "??nbrq";
    const int from = position::PieceTable[m.slot].square;
    std::string s = {char('a' + (from - 1) % 8), char('1' + (from - 1) / 8), char('a' + (m.to - 1) % 8),
                     char('1' + (m.to - 1) / 8)};
    if (m.promo != position::NoPromotion) s += promo[m.promo];
    return s;
}

inline std::string Texts(const std::vector<position::Move>& moves) {
    std::string out;
    for (const auto& m : moves) out += (out.empty() ? "" : " ") + Text(m);
    return out;
}

// Plays a move given as coordinate text; the move must be legal here.
inline bool Play(const std::string& text) {
    for (const auto& m : LegalMoves()) {
        if (Text(m) == text) {
            position::MakeMove(position::PieceTable[m.slot].square, m.to, position::PromotionArg(m));
            return true;
        }
    }
    return false;
}

}  // namespace testing_support
