// The go command through the real binary: one best-move line per search, what a
// stopped search leaves behind, and the lines that arrive while it runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "engine_process.h"
#include "uci_replies.h"

using namespace testing_engine;

namespace {

struct Reply {
    std::string line;  // the bestmove line, empty when none came
    std::string move;
    std::vector<std::string> before;  // the lines written before it
};

Reply AwaitBestMove(EngineProcess& engine) {
    Reply reply;
    engine.TakeNewLines();
    if (auto line = engine.WaitFor(IsBestMove)) {
        reply.line = *line;
        if (auto parsed = ParseBestMove(reply.line)) reply.move = parsed->move;
    }
    reply.before = engine.TakeNewLines();
    if (!reply.before.empty()) reply.before.pop_back();
    return reply;
}

const std::vector<std::string> StartMoves = {
    "a2a3", "a2a4", "b2b3", "b2b4", "c2c3", "c2c4", "d2d3", "d2d4", "e2e3", "e2e4",
    "f2f3", "f2f4", "g2g3", "g2g4", "h2h3", "h2h4", "b1a3", "b1c3", "g1f3", "g1h3"};

bool IsStartMove(const std::string& move) {
    return std::find(StartMoves.begin(), StartMoves.end(), move) != StartMoves.end();
}

}  // namespace

TEST(GoCommand, AnswersEachSearchWithOneBestMoveAndPlaysIt) {
    EngineProcess engine;
    engine.SendLine("position startpos");
    engine.SendLine("go depth 2");
    const Reply reply = AwaitBestMove(engine);
    ASSERT_FALSE(reply.move.empty()) << reply.line;
    EXPECT_TRUE(IsStartMove(reply.move)) << reply.line;
    for (const std::string& line : reply.before) EXPECT_TRUE(line.starts_with("info ")) << line;
    // The move is now on the board: Black is to move, with its 20 replies.
    EXPECT_EQ(PerftTotal(engine, 1), 20);
    engine.SendLine("go depth 1");
    const Reply second = AwaitBestMove(engine);
    EXPECT_TRUE(std::regex_match(second.move, std::regex("[a-h][78][a-h][56]|[bg]8[a-h]6"))) << second.line;
    // No second reply to either search.
    const auto rest = engine.Sync();
    EXPECT_TRUE(rest.empty()) << testing::PrintToString(rest);
}

TEST(GoCommand, WithoutALegalMoveAnswersNullMove) {
    const char* positions[] = {
        "position startpos moves f2f3 e7e5 g2g4 d8h4",   // White is mated
        "position fen 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1",   // Black is stalemated
    };
    EngineProcess engine;
    for (const char* position : positions) {
        engine.SendLine(position);
        engine.SendLine("go depth 3");
        EXPECT_EQ(AwaitBestMove(engine).line, "bestmove 0000") << position;
        EXPECT_EQ(PerftTotal(engine, 1), 0) << position;
    }
}

TEST(GoCommand, AStoppedSearchLeavesThePositionAndTheGameAsTheyWere) {
    EngineProcess engine;
    engine.SendLine("position startpos");
    engine.SendLine("go infinite");
    EXPECT_TRUE(engine.WaitForRegex("^info depth "));
    // Answered at once while the search goes on.
    engine.SendLine("isready");
    EXPECT_TRUE(engine.WaitForLine("readyok"));
    engine.SendLine("stop");
    const Reply reply = AwaitBestMove(engine);
    ASSERT_TRUE(IsStartMove(reply.move)) << reply.line;
    EXPECT_EQ(PerftTotal(engine, 2), 400);  // still the start position

    // The unplayed move is not in the kept game either: this list is played in full.
    engine.Exchange({"position startpos moves " + reply.move});
    const int64_t continued = PerftTotal(engine, 2);
    engine.Exchange({"ucinewgame", "position startpos moves " + reply.move});
    EXPECT_EQ(continued, PerftTotal(engine, 2));
}

TEST(GoCommand, LinesArrivingDuringASearchAreCarriedOutAfterIt) {
    EngineProcess engine;
    engine.SendLine("position startpos");
    engine.SendLine("go infinite");
    EXPECT_TRUE(engine.WaitForRegex("^info depth "));
    engine.Send("uci\nposition startpos moves e2e4\nperft 1\nstop\n");
    const Reply reply = AwaitBestMove(engine);
    EXPECT_FALSE(reply.move.empty()) << reply.line;
    const auto after = engine.Sync();
    ASSERT_EQ(after.size(), 7u) << testing::PrintToString(after);
    EXPECT_EQ(after[0], "id name Torvanell v2.2.1_x64");
    EXPECT_EQ(after[5], "uciok");
    EXPECT_TRUE(after[6].starts_with("Nombre de noeuds : 20 ")) << after[6];
}

TEST(GoCommand, PonderSearchesEndOnPonderhitOrStop) {
    EngineProcess engine;
    engine.SendLine("position startpos moves e2e4");
    engine.SendLine("go ponder wtime 2000 btime 2000");
    EXPECT_TRUE(engine.WaitForRegex("^info depth "));
    engine.SendLine("ponderhit");
    EXPECT_FALSE(AwaitBestMove(engine).move.empty());

    engine.SendLine("position startpos moves e2e4");
    engine.SendLine("go ponder");
    EXPECT_TRUE(engine.WaitForRegex("^info depth "));
    engine.SendLine("stop");
    EXPECT_FALSE(AwaitBestMove(engine).move.empty());
    EXPECT_TRUE(engine.Sync().empty());
}

TEST(GoCommand, QuitOrTheEndOfInputDuringASearchReportsTheMoveAndEnds) {
    for (const bool closeInput : {false, true}) {
        EngineProcess engine;
        engine.SendLine("position startpos");
        engine.SendLine("go infinite");
        EXPECT_TRUE(engine.WaitForRegex("^info depth "));
        // What came before quit is still carried out; nothing after it is.
        if (closeInput) {
            engine.Send("isready\n");
            engine.CloseInput();
        } else {
            engine.Send("isready\nquit\nuci\n");
        }
        EXPECT_FALSE(AwaitBestMove(engine).move.empty()) << closeInput;
        EXPECT_EQ(engine.WaitExit(), 0) << closeInput;
        EXPECT_EQ(std::count(engine.Lines().begin(), engine.Lines().end(), "uciok"), 0);
        EXPECT_EQ(std::count(engine.Lines().begin(), engine.Lines().end(), "readyok"), 1);
    }
}
