// tests/chess960_positions.h — the 960 Chess960 start positions by their standard
// number (0..959; 518 is the standard start position), for the tests and the
// match stress.
#pragma once
#include <string>

namespace chess960 {

// The back rank of start position `n`: the light-squared bishop, the dark-squared
// one, the queen on the free squares, the knights by the ten ways to place two,
// then rook, king, rook.
inline std::string BackRank(int n) {
    constexpr int KnightPairs[10][2] = {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}};
    std::string rank(8, ' ');
    auto freeSquare = [&](int k) {
        for (int file = 0; file < 8; ++file)
            if (rank[file] == ' ' && k-- == 0) return file;
        return -1;
    };
    rank[2 * (n % 4) + 1] = 'B';
    n /= 4;
    rank[2 * (n % 4)] = 'B';
    n /= 4;
    rank[freeSquare(n % 6)] = 'Q';
    n /= 6;
    const int first = freeSquare(KnightPairs[n][0]), second = freeSquare(KnightPairs[n][1]);
    rank[first] = rank[second] = 'N';
    for (const char man : {'R', 'K', 'R'}) rank[freeSquare(0)] = man;
    return rank;
}

// The FEN of start position `n`; even numbers name the rights in X-FEN (KQkq), odd
// ones by the rooks' files (Shredder-FEN).
inline std::string StartFen(int n) {
    const std::string white = BackRank(n);
    std::string black = white;
    for (char& c : black) c = static_cast<char>(c | 0x20);
    std::string rights = "KQkq";
    if (n % 2) {
        const char kingSide = static_cast<char>('a' + white.rfind('R'));
        const char queenSide = static_cast<char>('a' + white.find('R'));
        rights = {static_cast<char>(kingSide & ~0x20), static_cast<char>(queenSide & ~0x20), kingSide, queenSide};
    }
    return black + "/pppppppp/8/8/8/8/PPPPPPPP/" + white + " w " + rights + " - 0 1";
}

}  // namespace chess960
