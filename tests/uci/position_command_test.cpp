#include <gtest/gtest.h>

#include <string>

#include "engine_setup.h"
#include "output_capture.h"
#include "hash/caches.h"
#include "position/move_text.h"
#include "position/setup.h"
#include "position/state.h"
#include "search/search_state.h"
#include "test_positions.h"
#include "uci/game_record.h"
#include "uci/position_command.h"

using namespace uci;
using position::Current;

namespace {

constexpr uint64_t StartKey = 0xe0ec3a38b6841d6dULL;

// A position reset sets the node count to 0, so a marker left there tells a
// continued game from one set up afresh.
constexpr uint64_t Marker = 987654;

struct PositionCommandTest : ::testing::Test {
    void SetUp() override {
        EnsureEngineReady();
        uci::ResetGame();
    }
    void TearDown() override { uci::ResetGame(); }

    // Runs the command and tells whether it set the position up afresh.
    bool ResetBy(const std::string& line) {
        search::Thread().nodes = Marker;
        PositionCommand(line);
        return search::Thread().nodes != Marker;
    }
    int PieceOn(const char* square) { return Current().board[position::SquareFromText(square)]; }
};

}  // namespace

TEST_F(PositionCommandTest, PlaysTheMoveListAndKeepsItsText) {
    EXPECT_TRUE(ResetBy("position startpos moves e2e4 e7e5 g1f3 b8c6 f1c4 g8f6 e1g1"));
    EXPECT_EQ(GameMoves, "e2e4 e7e5 g1f3 b8c6 f1c4 g8f6 e1g1 ");
    EXPECT_EQ(Current().ply, 8);
    EXPECT_TRUE(GameFromStartPosition);
    EXPECT_EQ(PieceOn("g1"), position::WhiteKingSlot);
    EXPECT_EQ(PieceOn("f1"), 14);  // the h1 rook went with the king
    EXPECT_TRUE(position::Current().now.flags & position::BlackToMove);
}

TEST_F(PositionCommandTest, ContinuesTheKeptGameOnlyWhenTheListBeginsWithIt) {
    const struct { const char* line; bool reset; const char* game; int ply; } steps[] = {
        {"position startpos moves e2e4 e7e5", true, "e2e4 e7e5 ", 3},
        {"position startpos moves e2e4 e7e5 g1f3 b8c6", false, "e2e4 e7e5 g1f3 b8c6 ", 5},
        // The whole game again without its last blank does not begin with the kept text.
        {"position startpos moves e2e4 e7e5 g1f3 b8c6", true, "e2e4 e7e5 g1f3 b8c6 ", 5},
        {"position startpos moves e2e4 e7e5 g1f3 b8c6 ", false, "e2e4 e7e5 g1f3 b8c6 ", 5},
        // A take-back: an earlier move differs.
        {"position startpos moves e2e4 e7e6", true, "e2e4 e7e6 ", 3},
        // Neither startpos nor fen: the list is played on the position as it stands.
        {"position moves d2d4", false, "e2e4 e7e6 d2d4 ", 4},
        {"position startpos", true, "", 1},
        {"position startpos moves", true, "", 1},
    };
    for (const auto& s : steps) {
        EXPECT_EQ(ResetBy(s.line), s.reset) << s.line;
        EXPECT_EQ(GameMoves, s.game) << s.line;
        EXPECT_EQ(Current().ply, s.ply) << s.line;
    }
}

TEST_F(PositionCommandTest, AMoveTheSearchAppendedWithABlankBreaksTheContinuation) {
    PositionCommand("position startpos moves e2e4 e7e5");
    PlayMoveText("g1f3");  // the engine's move, as the go command keeps it
    EXPECT_EQ(GameMoves, "e2e4 e7e5 g1f3 ");
    EXPECT_FALSE(ResetBy("position startpos moves e2e4 e7e5 g1f3 b8c6"));
    EXPECT_EQ(Current().ply, 5);
    GameMoves += " ";  // a best-move text that came back ending in a blank
    EXPECT_TRUE(ResetBy("position startpos moves e2e4 e7e5 g1f3 b8c6 g1f3"));
    EXPECT_EQ(GameMoves, "e2e4 e7e5 g1f3 b8c6 ");
    EXPECT_EQ(Current().ply, 5);  // g1f3 is no longer legal: the knight has gone
}

TEST_F(PositionCommandTest, AGameFromAFenIsNotContinuedByAStartposLine) {
    const std::string start(position::StartFen);
    EXPECT_TRUE(ResetBy("position fen " + start + " moves e2e4"));
    EXPECT_FALSE(GameFromStartPosition);
    EXPECT_EQ(GameMoves, "e2e4 ");
    EXPECT_FALSE(ResetBy("position moves e7e5"));
    EXPECT_EQ(GameMoves, "e2e4 e7e5 ");
    EXPECT_TRUE(ResetBy("position startpos moves e2e4 e7e5 g1f3"));
    EXPECT_TRUE(GameFromStartPosition);
    EXPECT_EQ(Current().ply, 4);
    EXPECT_FALSE(ResetBy("position startpos moves e2e4 e7e5 g1f3 g8f6"));
    EXPECT_EQ(Current().ply, 5);
}

TEST_F(PositionCommandTest, TheListEndsAtTheFirstWordThatIsNotALegalMove) {
    const struct { const char* moves; const char* game; } cases[] = {
        {"e2e4 e7e5 e1e3 g1f3", "e2e4 e7e5 "},      // not a move of the position
        {"e7e5 e2e4", ""},                          // the wrong side
        {"e2e4 e7e5 g1g3", "e2e4 e7e5 "},
        {"e2e4  e7e5", "e2e4 e7e5 "},               // any run of blanks separates
        {"e2e4\te7e5 \t g1f3", "e2e4 e7e5 g1f3 "},
        {"  e2e4   e7e5  ", "e2e4 e7e5 "},
        {"e2e4 e7", "e2e4 "},
        {"e2e4 x7e5", "e2e4 "},
        {"E2E4", ""},
        {"e2e4q", ""},                              // a promotion letter on a plain move
        {"e2e4Q", ""},
        {"e2e4e e7e5", ""},                         // a move with more after it is no move
        {"e2e4 e7e5e g1f3", "e2e4 "},
        {"e2e4 e7e5 g1f3x b8c6", "e2e4 e7e5 "},
        {"e2e4,e7e5", ""},
        {"e2e4 e7e5 e1c1", "e2e4 e7e5 "},           // castling through its own men
        {"e2e4 d7d5 e4d5 c7c5 d5c6 b7c6", "e2e4 d7d5 e4d5 c7c5 d5c6 b7c6 "},  // en passant
    };
    for (const auto& c : cases) {
        PositionCommand(std::string("position startpos moves ") + c.moves);
        EXPECT_EQ(GameMoves, c.game) << c.moves;
        const int plies = static_cast<int>(std::string(c.game).size() / 5);
        EXPECT_EQ(Current().ply, 1 + plies) << c.moves;
    }
}

TEST_F(PositionCommandTest, APromotionNeedsItsLetterInEitherCase) {
    const std::string fen = std::string("position fen ") + test_positions::PawnToPromote + " moves ";
    const struct { const char* moves; const char* game; int kindOnE8; } cases[] = {
        {"e7e8q a2b2", "e7e8q a2b2 ", position::Queen},
        {"e7e8n", "e7e8n ", position::Knight},
        {"e7e8Q a2b2", "e7e8Q a2b2 ", position::Queen},  // kept as it came, for continuations
        {"e7e8R", "e7e8R ", position::Rook},
        {"e7e8B", "e7e8B ", position::Bishop},
        {"e7e8 a2b2", "", 0},
        {"e7e8k", "", 0},
        {"e7e8K", "", 0},
        {"e7e8qq", "", 0},
        {"e7e8q2", "", 0},
    };
    for (const auto& c : cases) {
        PositionCommand(fen + c.moves);
        EXPECT_EQ(GameMoves, c.game) << c.moves;
        const int slot = PieceOn("e8");
        EXPECT_EQ(slot == 0 ? 0 : position::Current().pieceTable[slot].kind, c.kindOnE8) << c.moves;
    }
}

TEST_F(PositionCommandTest, AFenErrorLeavesTheStartPositionAndNoGame) {
    PositionCommand("position startpos moves e2e4 e7e5");
    const std::string out = CaptureOutput([] { PositionCommand("position fen 8/8/8/8 w - - 0 1 moves e2e4"); });
    EXPECT_EQ(out, "Erreur avec la chaine FEN.\n");
    EXPECT_EQ(Current().ply, 1);
    EXPECT_EQ(GameMoves, "");
    EXPECT_TRUE(GameFromStartPosition);
    EXPECT_EQ(position::Current().positionKey, StartKey);
    EXPECT_EQ(PieceOn("e2"), 5);
    EXPECT_EQ(PieceOn("e1"), position::WhiteKingSlot);
    EXPECT_EQ(position::Current().now.whiteCount + position::Current().now.blackCount, 32);

    // A good FEN writes nothing.
    EXPECT_EQ(CaptureOutput([] { PositionCommand("position fen 4k3/8/8/8/8/8/8/4K3 b - - 0 1"); }), "");
    EXPECT_EQ(position::Current().now.whiteCount + position::Current().now.blackCount, 2);
}

TEST_F(PositionCommandTest, AGameStopsTakingMovesWhenItsPliesAreUsedUp) {
    std::string moves;
    const int rounds = position::MaxGamePlies / 4 + 10;
    moves.reserve(static_cast<size_t>(rounds) * 20);
    for (int i = 0; i < rounds; ++i) moves += "g1f3 g8f6 f3g1 f6g8 ";
    PositionCommand("position startpos moves " + moves);
    EXPECT_EQ(Current().ply, position::MaxGamePlies);
    EXPECT_EQ(GameMoves.size(), static_cast<size_t>(position::MaxGamePlies - 1) * 5);
    // Nothing more is taken, not even a continuation.
    EXPECT_FALSE(ResetBy("position moves e2e4"));
    EXPECT_EQ(Current().ply, position::MaxGamePlies);
}

TEST_F(PositionCommandTest, FenSetupsEmptyTheTablesAndStartPositionsDoNot) {
    hash::StoreEvalCache(21);
    for (const char* line : {"position startpos", "position startpos moves e2e4", "position moves e7e5"}) {
        PositionCommand(line);
        position::Current().positionKey = StartKey;
        EXPECT_EQ(hash::ProbeEvalCache(), 21) << line;
    }
    // A FEN that cannot be read empties them too.
    for (const std::string& line : {std::string("position fen ") + test_positions::StartPosition,
                                    std::string("position fen garbage w - - 0 1")}) {
        position::Current().positionKey = StartKey;
        hash::StoreEvalCache(21);
        CaptureOutput([&] { PositionCommand(line); });
        position::Current().positionKey = StartKey;
        EXPECT_EQ(hash::ProbeEvalCache(), hash::CacheMiss) << line;
    }
}

TEST_F(PositionCommandTest, ANewGameClearsTheRecordKillersHistoryAndNodeCount) {
    PositionCommand("position startpos moves e2e4 e7e5");
    search::KillerMoves[3][0].slot = 7;
    search::HistoryTable[3][1][20] = 99;
    search::Thread().nodes = Marker;
    ResetGame();
    EXPECT_EQ(GameMoves, "");
    EXPECT_TRUE(GameFromStartPosition);
    EXPECT_EQ(Current().ply, 1);
    EXPECT_EQ(search::KillerMoves[3][0].slot, position::NoMoveSlot);
    EXPECT_EQ(search::HistoryTable[3][1][20], 0);
    EXPECT_EQ(search::Thread().nodes, 0u);
}
