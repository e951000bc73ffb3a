// The go command through the real binary: one best-move line per search, what a
// stopped search leaves behind, and the lines that arrive while it runs (stop,
// ponderhit, isready, quit, the end of input and everything else).
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine_process.h"
#include "test_positions.h"
#include "uci_replies.h"
#include "uci/version.h"

using namespace testing_engine;

namespace {

// What one search wrote, split into its answer and the lines ahead of it.
struct Reply {
    std::string line;  // the bestmove line, empty when none came
    std::string move;
    std::string ponder;
    std::vector<std::string> before;  // the lines written before it
};

// The first TakeNewLines drops what was collected earlier, so that `before` covers this search
// alone; the last line taken afterwards is the bestmove line itself and is popped. When no answer
// comes, line and move stay empty, which the callers check.
Reply AwaitBestMove(EngineProcess& engine) {
    Reply reply;
    engine.TakeNewLines();
    if (auto line = engine.WaitFor(IsBestMove)) {
        reply.line = *line;
        if (auto parsed = ParseBestMove(reply.line)) {
            reply.move = parsed->move;
            reply.ponder = parsed->ponder;
        }
    }
    reply.before = engine.TakeNewLines();
    if (!reply.before.empty()) reply.before.pop_back();
    return reply;
}

// Waits until the search has finished an iteration, and so polls its input.
bool AwaitIteration(EngineProcess& engine) { return engine.WaitForRegex("^info depth ").has_value(); }

// All 20 first moves of White: 16 by pawns and 4 by knights.
const std::vector<std::string> StartMoves = {
    "a2a3", "a2a4", "b2b3", "b2b4", "c2c3", "c2c4", "d2d3", "d2d4", "e2e3", "e2e4",
    "f2f3", "f2f4", "g2g3", "g2g4", "h2h3", "h2h4", "b1a3", "b1c3", "g1f3", "g1h3"};

bool IsStartMove(const std::string& move) {
    return std::find(StartMoves.begin(), StartMoves.end(), move) != StartMoves.end();
}

std::string PositionFen(const char* fen) { return std::string("position fen ") + fen; }

}  // namespace

TEST(GoCommand, AnswersEachSearchWithOneLegalBestMoveAndPlaysIt) {
    EngineProcess engine;
    ASSERT_TRUE(engine.Started());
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
    // The pattern takes in Black's 20 first moves, such as e7e5 and g8f6. It also lets impossible
    // ones like a7h5 through, but no move of White's from the start position, so it shows whose
    // turn it was.
    EXPECT_TRUE(std::regex_match(second.move, std::regex("[a-h][78][a-h][56]|[bg]8[a-h]6"))) << second.line;
    // No second reply to either search.
    const auto rest = engine.Sync();
    EXPECT_TRUE(rest.empty()) << testing::PrintToString(rest);

    // Every kind of limit: a legal move, played, and a ponder move legal after it.
    const char* const goLines[] = {
        "go depth 4",
        "go nodes 30000",
        "go movetime 200",
        "go movetime 10",  // below the reserve: still one iteration
        "go wtime 3000 btime 3000 winc 100 binc 100",
        "go wtime 100 btime 100",
        "go",
    };
    for (const char* go : goLines) {
        // Each search plays its move on the engine's board, so every round has to set the position
        // again and collect the legal moves before its go.
        engine.Exchange({"position startpos moves e2e4 c7c5"});
        const std::set<std::string> legal = RootMoves(engine);
        engine.SendLine(go);
        const Reply limited = AwaitBestMove(engine);
        EXPECT_EQ(legal.count(limited.move), 1u) << go << ": " << limited.line;
        // The board now holds the move: it equals the game replayed with it.
        const std::set<std::string> after = RootMoves(engine);
        // `after` has to be read before this line, which replaces the board. Replaying the game
        // with the answered move gives the same root moves only if the search played exactly that
        // move.
        engine.Exchange({"position startpos moves e2e4 c7c5 " + limited.move});
        EXPECT_EQ(after, RootMoves(engine)) << go;
        // A ponder move may be missing. If there is one, it is the opponent's reply and so belongs
        // to the moves after the answer, not to `legal`.
        if (!limited.ponder.empty()) {
            EXPECT_EQ(after.count(limited.ponder), 1u) << go;
        }
    }
    // Two searches at the top and one for each of the seven go lines make 9; a second answer to
    // any of them would raise the count.
    EXPECT_EQ(CountBestMoves(engine.Lines()), 2 + static_cast<int>(std::size(goLines)));
}

TEST(GoCommand, WithoutALegalMoveAnswersNullMoveAndWithOneAnswersIt) {
    using namespace test_positions;
    const struct {
        // A std::string, because PositionFen returns a temporary that a plain pointer would
        // outlive.
        std::string position;
        const char* go;
        const char* reply;
    } cases[] = {
        {"position startpos moves f2f3 e7e5 g2g4 d8h4", "go depth 3", "bestmove 0000"},  // White is mated
        {PositionFen(Checkmated), "go depth 3", "bestmove 0000"},
        {PositionFen(Checkmated), "go", "bestmove 0000"},
        {PositionFen(Stalemated), "go depth 3", "bestmove 0000"},
        {PositionFen(Stalemated), "go nodes 1000", "bestmove 0000"},
        {PositionFen(OneLegalMove), "go depth 3", "bestmove h1g2"},
    };
    EngineProcess engine;
    ASSERT_TRUE(engine.Started());
    for (const auto& c : cases) {
        engine.Exchange({c.position});
        const std::set<std::string> before = RootMoves(engine);
        engine.SendLine(c.go);
        const std::string line = AwaitBestMove(engine).line;
        // The engine's own move list picks the branch: it is empty for the mated and stalemated
        // roots and holds h1g2 for the last case.
        if (before.empty()) {
            EXPECT_EQ(line, c.reply) << c.position << " / " << c.go;
            // Nothing was played.
            EXPECT_EQ(PerftTotal(engine, 1), 0) << c.position << " / " << c.go;
            EXPECT_TRUE(RootMoves(engine).empty()) << c.position << " / " << c.go;
        } else {
            // "bestmove h1g2" is 13 characters long; cutting there leaves room for a ponder move
            // behind it.
            EXPECT_EQ(line.substr(0, 13), c.reply) << c.position << " / " << c.go;
        }
    }
}

TEST(GoCommand, AStoppedSearchLeavesThePositionAndTheGameAsTheyWere) {
    // None of these searches is expected to finish before the stop: infinite and ponder have to
    // wait for it, and depth 60 is meant to be out of reach.
    const struct {
        std::string position;
        const char* go;
    } cases[] = {
        {"position startpos", "go infinite"},
        {PositionFen(test_positions::Middlegame), "go infinite"},
        {PositionFen(test_positions::Middlegame), "go ponder wtime 1000 btime 1000"},
        {PositionFen(test_positions::Middlegame), "go depth 60"},
    };
    EngineProcess engine;
    ASSERT_TRUE(engine.Started());
    for (const auto& c : cases) {
        engine.Exchange({c.position});
        const std::set<std::string> before = RootMoves(engine);
        const int64_t beforeTotal = PerftTotal(engine, 2);
        engine.SendLine(c.go);
        // Waiting for an info line makes sure that the search is running when isready and stop
        // arrive.
        EXPECT_TRUE(AwaitIteration(engine)) << c.go;
        // Answered at once while the search goes on.
        engine.SendLine("isready");
        EXPECT_TRUE(engine.WaitForLine("readyok")) << c.go;
        engine.SendLine("stop");
        const Reply reply = AwaitBestMove(engine);
        // An assertion that ends the test, since the move is used below to build further position
        // lines.
        ASSERT_EQ(before.count(reply.move), 1u) << c.go << ": " << reply.line;
        EXPECT_EQ(RootMoves(engine), before) << c.go << ": the position stays";
        EXPECT_EQ(PerftTotal(engine, 2), beforeTotal) << c.go;

        // The unplayed move is not in the kept game either: this list is played in full.
        engine.Exchange({c.position + " moves " + reply.move});
        const int64_t continued = PerftTotal(engine, 2);
        // The same move list is counted a second time after ucinewgame, with no earlier game to
        // build on. Equal totals show that the first count was not disturbed by anything the
        // stopped search left behind.
        engine.Exchange({"ucinewgame", c.position + " moves " + reply.move});
        EXPECT_EQ(continued, PerftTotal(engine, 2)) << c.go;
    }
    EXPECT_EQ(CountBestMoves(engine.Lines()), static_cast<int>(std::size(cases)));
}

TEST(GoCommand, StopBeforeTheFirstPollAnswersTheFirstLegalMove) {
    EngineProcess engine;
    ASSERT_TRUE(engine.Started());
    engine.Exchange({PositionFen(test_positions::Middlegame)});
    // A list and not the set used elsewhere, because a set sorts its moves and would lose which
    // one the engine names first.
    const std::vector<std::string> moves = RootMoveList(engine);
    ASSERT_FALSE(moves.empty());
    // Both lines go out in one write, without the wait for an info line that the other tests make,
    // so that stop is there as early as possible.
    engine.Send("go infinite\nstop\n");
    // The whole line is compared, so a ponder move after the answer would fail here.
    EXPECT_EQ(engine.WaitFor(IsBestMove).value_or(""), "bestmove " + moves.front());
}

TEST(GoCommand, LinesArrivingDuringASearchAreCarriedOutAfterIt) {
    EngineProcess engine;
    ASSERT_TRUE(engine.Started());
    engine.SendLine("position startpos");
    engine.SendLine("go infinite");
    EXPECT_TRUE(AwaitIteration(engine));
    engine.SendLine("position startpos moves e2e4");
    engine.SendLine("isready");
    ASSERT_TRUE(engine.WaitForLine("readyok"));
    EXPECT_EQ(CountBestMoves(engine.Lines()), 0) << "the search goes on";
    engine.Send("uci\nperft 1\nstop\n");
    const Reply reply = AwaitBestMove(engine);
    EXPECT_FALSE(reply.move.empty()) << reply.line;
    const auto after = engine.Sync();
    ASSERT_EQ(after.size(), 12u) << testing::PrintToString(after);
    EXPECT_EQ(after[0], std::string("id name ") + uci::EngineName);
    EXPECT_EQ(after[10], "uciok");
    // The position line read during the search was carried out after it.
    EXPECT_TRUE(after[11].starts_with("Nombre de noeuds : 20 ")) << after[11];
    EXPECT_EQ(RootMoves(engine).count("e7e5"), 1u);
}

TEST(GoCommand, PonderSearchesEndOnPonderhitOrStop) {
    EngineProcess engine;
    ASSERT_TRUE(engine.Started());
    engine.Exchange({"position startpos moves e2e4"});
    const std::set<std::string> legal = RootMoves(engine);
    engine.SendLine("go ponder wtime 2000 btime 2000");
    EXPECT_TRUE(AwaitIteration(engine));
    // From here the search is an ordinary timed one: it has to end by its clock without a stop,
    // and its move is played, whereas a stopped search leaves the board alone.
    engine.SendLine("ponderhit");
    const Reply hit = AwaitBestMove(engine);
    ASSERT_FALSE(hit.move.empty()) << hit.line;
    ASSERT_EQ(legal.count(hit.move), 1u) << hit.line;
    const std::set<std::string> after = RootMoves(engine);
    engine.Exchange({"position startpos moves e2e4 " + hit.move});
    EXPECT_EQ(after, RootMoves(engine)) << "a ponder hit plays the move";

    engine.SendLine("position startpos moves e2e4");
    engine.SendLine("go ponder");
    EXPECT_TRUE(AwaitIteration(engine));
    engine.SendLine("stop");
    EXPECT_FALSE(AwaitBestMove(engine).move.empty());
    // Nothing may follow the answer, in particular no second bestmove.
    EXPECT_TRUE(engine.Sync().empty());
}

TEST(GoCommand, QuitOrTheEndOfInputDuringASearchReportsTheMoveAndEnds) {
    // Each way of ending the input ends the process too, so each round starts an engine of its
    // own.
    for (const bool closeInput : {false, true}) {
        EngineProcess engine;
        ASSERT_TRUE(engine.Started());
        engine.SendLine("position startpos");
        engine.SendLine("go infinite");
        EXPECT_TRUE(AwaitIteration(engine));
        // What came before quit is still carried out; nothing after it is.
        if (closeInput) {
            engine.Send("isready\n");
            engine.CloseInput();
        } else {
            // The uci behind quit is a probe: if it were carried out, a uciok would show up in the
            // count below. The isready ahead of quit must give exactly one readyok.
            engine.Send("isready\nquit\nuci\n");
        }
        EXPECT_FALSE(AwaitBestMove(engine).move.empty()) << closeInput;
        // The exit is awaited before the lines are counted, so that late output is included.
        EXPECT_EQ(engine.WaitExit(), 0) << closeInput;
        EXPECT_EQ(CountBestMoves(engine.Lines()), 1) << closeInput;
        EXPECT_EQ(std::count(engine.Lines().begin(), engine.Lines().end(), "uciok"), 0);
        EXPECT_EQ(std::count(engine.Lines().begin(), engine.Lines().end(), "readyok"), 1);
    }
}

TEST(GoCommand, LinesReadBeforeAQuitAreCarriedOutBeforeTheEnd) {
    EngineProcess engine;
    ASSERT_TRUE(engine.Started());
    engine.Exchange({"position startpos"});
    engine.SendLine("go infinite");
    // A second search sent before the quit must not wait for a stop that never comes.
    engine.SendLine("perft 1");
    engine.SendLine("go infinite");
    engine.SendLine("quit");
    EXPECT_EQ(engine.WaitExit(), 0);
    // One answer for the search that quit interrupted and one for the search still queued behind
    // the perft.
    EXPECT_EQ(CountBestMoves(engine.Lines()), 2);
    bool perft = false;
    // 20 holds whether or not the first search played its move: the start position has 20 moves,
    // and Black has 20 replies to each of them.
    for (const auto& line : engine.Lines()) perft |= line.rfind("Nombre de noeuds : 20 ", 0) == 0;
    EXPECT_TRUE(perft);
}
