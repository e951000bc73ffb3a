// The Threads option through the real binary: one thread is the exact search of the
// default; more threads answer every kind of go with exactly one legal best move and
// behave as one thread does on stop, ponderhit, isready, quit and the end of input;
// the option can change between any two searches.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine_process.h"
#include "sanitized.h"
#include "test_positions.h"
#include "uci_replies.h"
#include "uci_script.h"

using namespace testing_engine;

namespace {

std::string ThreadsLine(int threads) { return "setoption name Threads value " + std::to_string(threads); }

// The variation lines and the best move of one search, without clock readings (the
// progress lines, which only the clock brings, left out).
std::vector<std::string> SearchLines(EngineProcess& engine, const std::string& go) {
    engine.TakeNewLines();
    engine.SendLine(go);
    std::vector<std::string> lines;
    if (!engine.WaitFor(IsBestMove)) return lines;
    for (const std::string& line : engine.TakeNewLines()) {
        const std::string kept = uci_script::WithoutTimes(line);
        if (!kept.empty()) lines.push_back(kept);
    }
    return lines;
}

// The last "nodes N" figure of the lines, -1 when none.
int64_t LastNodes(const std::vector<std::string>& lines) {
    int64_t nodes = -1;
    const std::regex figure(" nodes ([0-9]+)");
    for (const std::string& line : lines) {
        std::smatch m;
        if (std::regex_search(line, m, figure)) nodes = std::stoll(m[1]);
    }
    return nodes;
}

// The "hashfull N" figures of the lines, in order.
std::vector<int> HashFullFigures(const std::vector<std::string>& lines) {
    std::vector<int> figures;
    const std::regex figure(" hashfull ([0-9]+)");
    for (const std::string& line : lines) {
        std::smatch m;
        if (std::regex_search(line, m, figure)) figures.push_back(std::stoi(m[1]));
    }
    return figures;
}

// Plays `go` from the position and checks the one reply: a legal best move (and a
// legal ponder move after it), played on the board.
void ExpectOneLegalAnswer(EngineProcess& engine, const std::string& position, const std::string& go,
                          const std::string& context) {
    engine.Exchange({position});
    const std::set<std::string> legal = RootMoves(engine);
    const int before = CountBestMoves(engine.Lines());
    engine.SendLine(go);
    const auto line = engine.WaitFor(IsBestMove);
    ASSERT_TRUE(line) << context;
    const auto reply = ParseBestMove(*line);
    ASSERT_TRUE(reply) << context << ": " << *line;
    EXPECT_EQ(legal.count(reply->move), 1u) << context << ": " << *line;
    const std::set<std::string> after = RootMoves(engine);
    if (!reply->ponder.empty()) {
        EXPECT_EQ(after.count(reply->ponder), 1u) << context << ": " << *line;
    }
    EXPECT_TRUE(engine.Sync().empty()) << context;
    EXPECT_EQ(CountBestMoves(engine.Lines()), before + 1) << context;
}

}  // namespace

TEST(Threads, OneThreadIsTheSearchOfTheDefault) {
    const std::vector<std::string> goLines = {Sanitized() ? "go depth 6" : "go depth 9", "go nodes 150000"};
    EngineProcess plain, one;
    ASSERT_TRUE(plain.Started() && one.Started());
    one.Exchange({ThreadsLine(4), ThreadsLine(1)});
    for (const std::string& go : goLines) {
        for (EngineProcess* engine : {&plain, &one})
            engine->Exchange({"position fen " + std::string(test_positions::Middlegame)});
        const auto expected = SearchLines(plain, go);
        ASSERT_FALSE(expected.empty()) << go;
        EXPECT_EQ(SearchLines(one, go), expected) << go;
    }
}

TEST(Threads, EveryKindOfGoHasOneLegalAnswer) {
    // The sanitized builds search several times slower.
    const std::string depth = Sanitized() ? "go depth 5" : "go depth 7";
    const std::string nodes = Sanitized() ? "go nodes 60000" : "go nodes 300000";
    const std::string goLines[] = {
        depth,
        nodes,
        "go movetime 300",
        "go movetime 10",
        "go wtime 3000 btime 3000 winc 100 binc 100",
        "go wtime 100 btime 100",
        "go mate 2 movetime 300",
        "go depth 5 searchmoves a2a3 h2h4",
        "go",
    };
    const std::string positions[] = {
        "position startpos moves e2e4 c7c5",
        "position fen " + std::string(test_positions::Middlegame),
        "position fen " + std::string(test_positions::OneLegalMove),
    };
    for (const int threads : {4, 8}) {
        EngineProcess engine;
        ASSERT_TRUE(engine.Started());
        engine.Exchange({ThreadsLine(threads)});
        for (const std::string& position : positions)
            for (const std::string& go : goLines)
                ExpectOneLegalAnswer(engine, position, go, std::to_string(threads) + " threads, " + position + ", " + go);
        // With two lines, and with no legal move at all.
        engine.Exchange({"setoption name MultiPV value 2"});
        ExpectOneLegalAnswer(engine, positions[1], "go depth 6", std::to_string(threads) + " threads, MultiPV 2");
        engine.Exchange({"setoption name MultiPV value 1", "position fen " + std::string(test_positions::Checkmated)});
        engine.SendLine("go depth 4");
        EXPECT_EQ(engine.WaitFor(IsBestMove).value_or(""), "bestmove 0000") << threads;
    }
}

TEST(Threads, NodeLimitCountsEveryThread) {
    EngineProcess engine;
    ASSERT_TRUE(engine.Started());
    engine.Exchange({ThreadsLine(4), "position fen " + std::string(test_positions::Middlegame)});
    // Counted for the main thread alone, the search would go on to four times as many.
    const int64_t limit = Sanitized() ? 1000000 : 3000000;
    const int64_t nodes = LastNodes(SearchLines(engine, "go nodes " + std::to_string(limit)));
    EXPECT_GT(nodes, 0);
    // Each thread makes its count known every 2048 of its nodes.
    EXPECT_LE(nodes, limit + 4 * 4096);
}

// Each thread counts the records it fills; the counts join the table's at the end
// of the search, so the fill carries over to the next search until the tables are
// emptied (by a FEN setup).
TEST(Threads, TheTableFillCountsEveryThreadAndCarriesOver) {
    EngineProcess engine;
    ASSERT_TRUE(engine.Started());
    engine.Exchange({ThreadsLine(4), "setoption name Hash value 16"});
    // The "hashfull" figures of a search's lines, progress lines included.
    const auto figures = [&engine](const std::string& position, const std::string& go) {
        engine.Exchange({position});
        engine.TakeNewLines();
        engine.SendLine(go);
        EXPECT_TRUE(engine.WaitFor(IsBestMove)) << position;
        return HashFullFigures(engine.TakeNewLines());
    };
    const std::string go = Sanitized() ? "go nodes 300000" : "go nodes 1500000";
    const std::vector<int> first = figures("position startpos moves e2e4", go);
    const std::vector<int> second = figures("position startpos moves e2e4 e7e5", go);
    ASSERT_FALSE(first.empty() || second.empty());
    EXPECT_GT(first.back(), 0);
    EXPECT_GE(second.front(), first.back());
    EXPECT_GT(second.back(), second.front());
    const std::vector<int> fresh = figures("position fen " + std::string(test_positions::Middlegame), "go depth 6");
    ASSERT_FALSE(fresh.empty());
    EXPECT_LT(fresh.front(), second.front());
}

TEST(Threads, HeldAnswersStopPonderhitAndIsReadyAsWithOneThread) {
    const std::string middlegame = "position fen " + std::string(test_positions::Middlegame);
    const struct { const char* go; const char* release; bool sameEnd; } cases[] = {
        {"go infinite", "stop", true},
        {"go ponder wtime 2000 btime 2000", "stop", true},
        {"go ponder wtime 2000 btime 2000", "ponderhit", true},
        // Held once done; whether it is done before the stop depends on the speed.
        {"go depth 3 infinite", "stop", false},
    };
    EngineProcess one, many;
    ASSERT_TRUE(one.Started() && many.Started());
    many.Exchange({ThreadsLine(8)});
    for (const auto& c : cases) {
        bool played[2] = {false, false};
        int side = 0;
        for (EngineProcess* engine : {&one, &many}) {
            engine->Exchange({middlegame});
            const std::set<std::string> legal = RootMoves(*engine);
            const int before = CountBestMoves(engine->Lines());
            engine->SendLine(c.go);
            ASSERT_TRUE(engine->WaitForRegex("^info depth ")) << c.go;
            engine->SendLine("isready");
            EXPECT_TRUE(engine->WaitForLine("readyok")) << c.go;
            EXPECT_EQ(CountBestMoves(engine->Lines()), before) << c.go << ": held";
            engine->SendLine(c.release);
            const auto line = engine->WaitFor(IsBestMove);
            ASSERT_TRUE(line) << c.go;
            EXPECT_EQ(legal.count(ParseBestMove(*line)->move), 1u) << c.go << ": " << *line;
            EXPECT_TRUE(engine->Sync().empty()) << c.go;
            // Whether the move was played: the position is no longer the one searched.
            played[side++] = RootMoves(*engine) != legal;
        }
        if (c.sameEnd) {
            EXPECT_EQ(played[0], played[1]) << c.go << ": played by one thread and not by eight, or the other way";
        }
    }
}

TEST(Threads, QuitAndTheEndOfInputEndASearchOfManyThreads) {
    for (const bool quit : {true, false}) {
        EngineProcess engine;
        ASSERT_TRUE(engine.Started());
        engine.Exchange({ThreadsLine(8), "position startpos"});
        engine.SendLine("go infinite");
        ASSERT_TRUE(engine.WaitForRegex("^info depth "));
        if (quit)
            engine.SendLine("quit");
        else
            engine.CloseInput();
        EXPECT_EQ(engine.WaitExit(), 0) << (quit ? "quit" : "end of input");
    }
}

TEST(Threads, TheOptionChangesBetweenAnySearches) {
    EngineProcess engine;
    ASSERT_TRUE(engine.Started());
    // Each step on another position than the last: no line of an earlier search may
    // answer a later one.
    const std::string positions[] = {"position fen " + std::string(test_positions::Middlegame),
                                     "position startpos moves e2e4"};
    // 64 threads on a machine of two cores, sanitized: small searches.
    const struct { int threads; const char* go; } steps[] = {
        {64, "go depth 4"}, {1, "go depth 5"},  {4, "go movetime 200"}, {1, "go nodes 50000"},
        {64, "go wtime 500 btime 500"}, {2, "go depth 5"}, {1, "go depth 5"},
    };
    int step = 0;
    for (const auto& s : steps) {
        EXPECT_TRUE(engine.Exchange({ThreadsLine(s.threads), "setoption name Hash value 32"}).empty());
        ExpectOneLegalAnswer(engine, positions[step++ % 2], s.go, std::to_string(s.threads) + " threads, " + s.go);
    }
    // Out of range: taken to the nearest end, as every spin option.
    for (const char* value : {"0", "1000", "many"}) {
        engine.Exchange({"setoption name Threads value " + std::string(value)});
        ExpectOneLegalAnswer(engine, positions[step++ % 2], "go depth 4", std::string("Threads ") + value);
    }
    engine.SendLine("quit");
    EXPECT_EQ(engine.WaitExit(), 0);
}
