// tests/stress/rules_oracle.h — the rules of chess from an independent program: a
// peer engine asked for its position display and a one-ply perft.
#pragma once
#include <string>
#include <vector>

#include "peer.h"

namespace stress {

struct PositionFacts {
    bool ok = false;                 // the oracle answered in full
    std::vector<std::string> legal;  // every legal move, in coordinate notation
    std::string fen;                 // as the oracle writes it
    bool whiteToMove = true;
    bool inCheck = false;
    int halfmoveClock = 0;
    // Placement, side, castling and en passant: equal for repeated positions.
    std::string repetitionKey;
    // Neither side can ever mate: bare kings, or a king and one minor piece.
    bool deadDraw = false;

    bool IsLegal(const std::string& move) const;
};

class RulesOracle {
public:
    explicit RulesOracle(std::string program) : program_(std::move(program)) {}
    bool Start();
    // Chess960 rules and castling notation, or standard ones, for the next positions.
    void SetChess960(bool on);
    // `position` is a whole "position ..." line.
    PositionFacts Facts(const std::string& position);

private:
    std::string program_;
    Peer peer_;
};

}  // namespace stress
