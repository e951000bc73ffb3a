// tests/test_positions.h — the positions that several tests set up, written once.
#pragma once
#include <cstdint>

namespace test_positions {

// The standard perft positions.
constexpr const char* StartPosition = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
constexpr const char* Kiwipete = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
constexpr const char* Position3 = "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1";
constexpr const char* Position4 = "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1";
constexpr const char* Position4Mirrored = "r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1";
constexpr const char* Position5 = "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8";
constexpr const char* Position6 = "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10";

struct PerftPosition {
    const char* fen;
    uint64_t leaves[6];  // the published leaf count at depth d in leaves[d]; [0] unused
};
constexpr PerftPosition PerftPositions[] = {
    {StartPosition, {0, 20, 400, 8902, 197281, 4865609}},
    {Kiwipete, {0, 48, 2039, 97862, 4085603, 193690690}},
    {Position3, {0, 14, 191, 2812, 43238, 674624}},
    {Position4, {0, 6, 264, 9467, 422333, 15833292}},
    {Position4Mirrored, {0, 6, 264, 9467, 422333, 15833292}},
    {Position5, {0, 44, 1486, 62379, 2103487, 89941194}},
    {Position6, {0, 46, 2079, 89890, 3894594, 164075551}},
};

// A middlegame with play for both sides, for searches of some depth.
constexpr const char* Middlegame = "r1bq1rk1/pp2ppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/R3KB1R w KQ - 3 9";
// Endings small enough to work out by hand.
constexpr const char* BareKings = "8/8/8/8/8/8/8/K6k w - - 0 1";
constexpr const char* BareKingsBlackToMove = "8/8/8/8/8/8/8/K6k b - - 0 1";
constexpr const char* CastlingCorners = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";
constexpr const char* PawnToPromote = "8/4P3/8/8/8/8/k7/4K3 w - - 0 1";  // e7e8, Black's king on a2
constexpr const char* EnPassantOnD6 = "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1";
// Roots with no move or one: Black is mated or stalemated; Kxg2 is White's only move.
constexpr const char* Checkmated = "7k/6Q1/6K1/8/8/8/8/8 b - - 0 1";
constexpr const char* Stalemated = "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1";
constexpr const char* OneLegalMove = "k7/8/8/8/8/8/6q1/7K w - - 0 1";
// Two rooks mate in two.
constexpr const char* MateInTwo = "7k/8/8/8/8/8/R7/1R4K1 w - - 0 1";
// No position: a second white king.
constexpr const char* TwoWhiteKings = "8/8/8/8/8/8/8/KK5k w - - 0 1";

}  // namespace test_positions
