// tests/stress/openings.h — start lines for match play: well-known openings a few
// moves deep, each roughly balanced, as moves from the start position. A match
// plays every one twice, the sides swapping colours.
#pragma once
#include <iterator>

namespace stress {

inline constexpr const char* Openings[] = {
    // Open games
    "e2e4 e7e5 g1f3 b8c6 f1b5 a7a6 b5a4 g8f6",        // Spanish, main line
    "e2e4 e7e5 g1f3 b8c6 f1b5 g8f6 e1g1 f6e4",        // Spanish, Berlin
    "e2e4 e7e5 g1f3 b8c6 f1b5 a7a6 b5c6 d7c6 e1g1 f7f6",  // Spanish, exchange
    "e2e4 e7e5 g1f3 b8c6 f1c4 f8c5 c2c3 g8f6",        // Italian
    "e2e4 e7e5 g1f3 b8c6 f1c4 g8f6 d2d3 f8e7",        // two knights, quiet
    "e2e4 e7e5 g1f3 b8c6 d2d4 e5d4 f3d4 g8f6",        // Scotch
    "e2e4 e7e5 g1f3 g8f6 f3e5 d7d6 e5f3 f6e4",        // Russian
    "e2e4 e7e5 g1f3 b8c6 b1c3 g8f6 f1b5 f8b4",        // four knights
    "e2e4 e7e5 b1c3 g8f6 f2f4 d7d5 f4e5 f6e4",        // Vienna
    "e2e4 e7e5 f2f4 f8c5 g1f3 d7d6 c2c3 g8f6",        // king's gambit declined
    "e2e4 e7e5 g1f3 d7d6 d2d4 g8f6 b1c3 b8d7",        // Philidor
    // Sicilian
    "e2e4 c7c5 g1f3 d7d6 d2d4 c5d4 f3d4 g8f6 b1c3 a7a6",  // Najdorf
    "e2e4 c7c5 g1f3 d7d6 d2d4 c5d4 f3d4 g8f6 b1c3 g7g6",  // dragon
    "e2e4 c7c5 g1f3 b8c6 d2d4 c5d4 f3d4 g8f6 b1c3 e7e5",  // Sveshnikov
    "e2e4 c7c5 g1f3 e7e6 d2d4 c5d4 f3d4 b8c6 b1c3 d8c7",  // Taimanov
    "e2e4 c7c5 c2c3 g8f6 e4e5 f6d5 d2d4 c5d4",            // c3 line
    "e2e4 c7c5 g1f3 b8c6 f1b5 g7g6 e1g1 f8g7",            // Bb5 line
    "e2e4 c7c5 b1c3 b8c6 g2g3 g7g6 f1g2 f8g7 d2d3 d7d6",  // closed
    // Other replies to e4
    "e2e4 e7e6 d2d4 d7d5 b1c3 f8b4 e4e5 c7c5",            // French, Bb4 line
    "e2e4 e7e6 d2d4 d7d5 b1d2 g8f6 e4e5 f6d7",            // French, Nd2 line
    "e2e4 e7e6 d2d4 d7d5 e4e5 c7c5 c2c3 b8c6",            // French, advance
    "e2e4 c7c6 d2d4 d7d5 b1c3 d5e4 c3e4 c8f5 e4g3 f5g6",  // Caro-Kann, classical
    "e2e4 c7c6 d2d4 d7d5 e4e5 c8f5 g1f3 e7e6",            // Caro-Kann, advance
    "e2e4 d7d5 e4d5 d8d5 b1c3 d5a5 d2d4 g8f6",            // centre counter
    "e2e4 d7d6 d2d4 g8f6 b1c3 g7g6 g1f3 f8g7",            // Pirc
    "e2e4 g8f6 e4e5 f6d5 d2d4 d7d6 g1f3 c8g4",            // knight defence
    "e2e4 g7g6 d2d4 f8g7 b1c3 d7d6 c1e3 a7a6",            // modern
    // Closed games
    "d2d4 d7d5 c2c4 e7e6 b1c3 g8f6 c1g5 f8e7",            // queen's gambit declined
    "d2d4 d7d5 c2c4 d5c4 g1f3 g8f6 e2e3 e7e6",            // queen's gambit accepted
    "d2d4 d7d5 c2c4 c7c6 g1f3 g8f6 b1c3 d5c4",            // Slav
    "d2d4 d7d5 c2c4 c7c6 g1f3 g8f6 b1c3 e7e6 e2e3 b8d7",  // semi-Slav
    "d2d4 d7d5 c1f4 g8f6 e2e3 c7c5 c2c3 b8c6",            // Bf4 system
    "d2d4 d7d5 g1f3 g8f6 e2e3 e7e6 f1d3 c7c5 c2c3 b8c6",  // e3-Bd3 system
    // Indian defences
    "d2d4 g8f6 c2c4 e7e6 b1c3 f8b4 e2e3 e8g8",            // Nimzo-Indian
    "d2d4 g8f6 c2c4 e7e6 g1f3 b7b6 g2g3 c8b7",            // queen's Indian
    "d2d4 g8f6 c2c4 e7e6 g1f3 f8b4 c1d2 d8e7",            // Bb4+ Indian
    "d2d4 g8f6 c2c4 g7g6 b1c3 f8g7 e2e4 d7d6 g1f3 e8g8",  // king's Indian
    "d2d4 g8f6 c2c4 g7g6 b1c3 d7d5 c4d5 f6d5 e2e4 d5c3 b2c3 f8g7",  // d5 Indian, exchange
    "d2d4 g8f6 c2c4 c7c5 d4d5 e7e6 b1c3 e6d5 c4d5 d7d6",  // Benoni
    "d2d4 g8f6 c2c4 c7c5 d4d5 b7b5 c4b5 a7a6",            // b5 gambit
    "d2d4 g8f6 c2c4 e7e6 g2g3 d7d5 f1g2 f8e7 g1f3 e8g8",  // g3 against d5
    "d2d4 g8f6 c1g5 e7e6 e2e4 h7h6 g5f6 d8f6",            // Bg5 against Nf6
    "d2d4 f7f5 g2g3 g8f6 f1g2 e7e6 g1f3 f8e7",            // f5 defence
    // Flank openings
    "c2c4 c7c5 b1c3 b8c6 g2g3 g7g6 f1g2 f8g7",            // English, symmetrical
    "c2c4 e7e5 b1c3 g8f6 g1f3 b8c6 g2g3 d7d5 c4d5 f6d5",  // English, e5
    "c2c4 g8f6 b1c3 e7e6 e2e4 d7d5 e4e5 d5d4",            // English, e4 line
    "g1f3 d7d5 c2c4 e7e6 g2g3 g8f6 f1g2 f8e7",            // Nf3 and c4
    "g1f3 g8f6 g2g3 d7d5 f1g2 e7e6 e1g1 f8e7 d2d3 e8g8",  // king's fianchetto set-up
    "f2f4 d7d5 g1f3 g8f6 e2e3 g7g6 b2b3 f8g7",            // f4 opening
    "b2b3 e7e5 c1b2 b8c6 e2e3 g8f6 f1b5 d7d6",            // b3 opening
};

inline constexpr int OpeningCount = static_cast<int>(std::size(Openings));

}  // namespace stress
