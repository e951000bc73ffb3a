// Seeded random command lines straight into the interpreter: whatever they hold,
// the engine state stays sound (this runs under the sanitizers too).
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine_setup.h"
#include "output_capture.h"
#include "position/setup.h"
#include "position/state.h"
#include "uci/game_record.h"
#include "uci/interpreter.h"

namespace {

// Pieces that make lines reach deep into the commands, mixed with plain noise.
const char* const Heads[] = {
    "position startpos moves ", "position fen ", "position moves ", "position startpos", "position ",
    "setoption name Hash value ", "setoption name Ponder value ", "setoption name ", "perft ",
    "uci", "UCI", "isready", "ucinewgame", "stop", "ponderhit", "quitting", "", "xyz ",
};
const char* const Words[] = {
    "e2e4", "e7e5", "g1f3", "b8c6", "e7e8q", "a7a8n", "e1g1", "e8c8", "h7h8Q", "a1", "i9j0",
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR", "w", "b", "KQkq", "-", "e3", "0", "1", "2",
    "-7", "moves", "fen", "startpos", "8/8/8/8/8/8/8/K6k", "r3k2r/8/8/8/8/8/8/R3K2R", "4P3",
    "99999999999", "Hash", "value", "16", "  ", "k7/P7/8/8/8/8/8/7K",
};

std::string RandomLine(std::mt19937& random) {
    std::string line = Heads[random() % std::size(Heads)];
    const int words = static_cast<int>(random() % 12);
    for (int i = 0; i < words; ++i) {
        if (random() % 6 == 0) {
            const int bytes = 1 + static_cast<int>(random() % 8);
            for (int b = 0; b < bytes; ++b) line.push_back(static_cast<char>(random() % 256));
        } else {
            line += Words[random() % std::size(Words)];
        }
        if (random() % 5 != 0) line.push_back(' ');
    }
    // Deep perfts and huge tables would only make the test slow.
    if (line.starts_with("perft ")) line = "perft " + std::to_string(random() % 3 - 1);
    if (line.starts_with("setoption name Hash value ")) line = "setoption name Hash value 16";
    return line;
}

// What is wrong with the engine state, or nullptr when it is sound: board and piece
// table agree, both kings stand, and the kept game is whole moves.
const char* StateFault() {
    using namespace position;
    for (int slot = 1; slot <= 32; ++slot) {
        const int square = Current().pieceTable[slot].square;
        if (square >= 1 && Current().board[square] != slot) return "a man is not where the board has it";
    }
    if (Current().pieceTable[WhiteKingSlot].square < 1 || Current().pieceTable[BlackKingSlot].square < 1) return "a king is gone";
    if (Current().ply < 1 || Current().ply > MaxGamePlies) return "the ply left its range";
    if (!uci::GameMoves.empty() && uci::GameMoves.back() != ' ') return "the kept game ends inside a move";
    return nullptr;
}

}  // namespace

TEST(InterpreterFuzz, RandomLinesKeepThePositionSound) {
    EnsureEngineReady();
    std::mt19937 random(424242);
    const int lines = 20000;
    // The first fault stops the run; it is reported once the output is ours again,
    // since a failure written while the commands' output is caught would be lost.
    std::string fault, faultLine;
    CaptureOutput([&] {
        for (int i = 0; i < lines && fault.empty(); ++i) {
            const std::string line = RandomLine(random);
            uci::InterpretCommand(line);
            if (const char* found = StateFault()) {
                fault = found;
                faultLine = line;
            }
        }
    });
    uci::ResetGame();
    EXPECT_EQ(fault, "") << "after " << testing::PrintToString(faultLine);
}
