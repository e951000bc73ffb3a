// uci/bench_positions.h — the positions of the built-in benchmark, which the
// benchmark program also times.
#pragma once

namespace uci {

struct BenchPosition {
    const char* name;
    const char* position;  // the text after "position "
    int depth;
};

// Openings, middlegames and endings; the depths make the whole run take a few seconds.
constexpr BenchPosition BenchPositions[] = {
    {"start position", "startpos", 8},
    {"Sicilian, Najdorf", "fen rnbqkb1r/1p2pppp/p2p1n2/8/3NP3/2N5/PPP2PPP/R1BQKB1R w KQkq - 0 6", 7},
    {"Ruy Lopez", "fen r1bqk2r/1pppbppp/p1n2n2/4p3/B3P3/5N2/PPPP1PPP/RNBQ1RK1 w kq - 4 6", 8},
    {"Queen's Gambit Decl.", "fen r1bq1rk1/pppnbppp/4pn2/3p2B1/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 3 7", 7},
    {"King's Indian", "fen r1bq1rk1/ppp1npbp/3p1np1/3Pp3/2P1P3/2N2N2/PP2BPPP/R1BQ1RK1 w - - 1 9", 7},
    {"Najdorf, long castles", "fen r1b1k2r/1pqnbppp/p2ppn2/6B1/3NPP2/2N2Q2/PPP3PP/2KR1B1R w kq - 5 10", 6},
    {"Kiwipete", "fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 6},
    {"perft position 5", "fen rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 8},
    {"perft position 6", "fen r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 7},
    {"French, Classical", "fen rnb2rk1/pp1nqppp/4p3/2ppP3/3P1P2/2N2N2/PPP3PP/R2QKB1R w KQ - 0 9", 8},
    {"perft position 3", "fen 8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 11},
    {"KPK", "fen 4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", 18},
    {"KRPKR, king in front", "fen 2K5/2P1k3/8/8/8/8/7r/3R4 w - - 0 1", 12},
    {"KRPKR, defence", "fen 3k4/R7/8/3PK3/8/8/8/7r b - - 0 1", 12},
    {"rook ending", "fen 3r2k1/pp3ppp/8/8/8/8/PP3PPP/2R3K1 w - - 0 1", 10},
    {"queen ending", "fen 8/5pk1/6p1/8/4Q3/6P1/1q3PK1/8 w - - 0 1", 9},
    {"pawn ending", "fen 8/pp4k1/2p3p1/3p4/3P1PP1/2P5/PP4K1/8 w - - 0 1", 16},
    {"bishop against knight", "fen 8/5kpp/2n5/8/8/2B5/5PPP/6K1 w - - 0 1", 12},
};

}  // namespace uci
