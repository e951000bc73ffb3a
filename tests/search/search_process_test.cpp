// Searches through the real binary, driven over pipes as a GUI drives them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine_process.h"
#include "uci_replies.h"

using namespace testing_engine;

namespace {

const char* const MateInTwo = "7k/8/8/8/8/8/R7/1R4K1 w - - 0 1";
const char* const Checkmated = "7k/6Q1/6K1/8/8/8/8/8 b - - 0 1";
const char* const Stalemated = "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1";
const char* const OneLegalMove = "k7/8/8/8/8/8/6q1/7K w - - 0 1";
const char* const Middlegame = "r1bq1rk1/pp2ppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/R3KB1R w KQ - 3 9";

const std::regex PvInfo(
    "info depth \\d+ seldepth \\d+ currmove [a-h][1-8][a-h][1-8][nbrq]? currmovenumber \\d+"
    " score (cp|mate) -?\\d+ time \\d+ nodes \\d+( nps \\d+)? hashfull \\d+"
    " pv ([a-h][1-8][a-h][1-8][nbrq]? )+");
const std::regex SearchInfo(
    "info depth \\d+ seldepth \\d+ currmove [a-h][1-8][a-h][1-8][nbrq]? currmovenumber \\d+"
    " time \\d+ nodes \\d+( nps \\d+)? hashfull \\d+");
const std::regex QuiescenceInfo("info depth \\d+ seldepth \\d+ nodes \\d+( nps \\d+)? hashfull \\d+");
// A line that is no best-move line shows in the move, so a failed check names it.
BestMoveReply ReplyOf(const std::string& line) {
    return ParseBestMove(line).value_or(BestMoveReply{"?" + line, ""});
}

// Sends the go line and waits for its bestmove line.
std::string Go(EngineProcess& engine, const std::string& go) {
    engine.SendLine(go);
    return engine.WaitFor(IsBestMove).value_or("(no bestmove)");
}

// The legal moves of the engine's position in generation order, from the root lines
// of a two-ply perft (one ply prints only the total).
std::vector<std::string> RootMoveList(EngineProcess& engine) {
    static const std::regex rootLine("([a-h][1-8][a-h][1-8][nbrq]?) : \\d+");
    std::vector<std::string> moves;
    std::smatch m;
    for (const std::string& line : engine.Exchange({"perft 2"}))
        if (std::regex_match(line, m, rootLine)) moves.push_back(m[1].str());
    return moves;
}

std::set<std::string> RootMoves(EngineProcess& engine) {
    const std::vector<std::string> list = RootMoveList(engine);
    return std::set<std::string>(list.begin(), list.end());
}

std::string FirstRootMove(EngineProcess& engine) {
    const std::vector<std::string> list = RootMoveList(engine);
    return list.empty() ? "" : list.front();
}

int CountBestMoves(const std::vector<std::string>& lines) {
    int count = 0;
    for (const auto& line : lines) count += IsBestMove(line);
    return count;
}

// The output of a run with the fields that depend on the clock taken out, and the
// periodic lines, which the clock alone decides, left out.
std::vector<std::string> WithoutClock(const std::vector<std::string>& lines) {
    static const std::regex clock(" (time|nps) \\d+");
    std::vector<std::string> kept;
    for (const auto& line : lines) {
        if (line.rfind("info", 0) == 0 && line.find(" pv ") == std::string::npos) continue;
        kept.push_back(std::regex_replace(line, clock, ""));
    }
    return kept;
}

}  // namespace

TEST(SearchProcess, InfoLinesFollowTheirFormatsAndEachGoHasOneBestMove) {
    EngineProcess engine;
    ASSERT_TRUE(engine.Started());
    engine.Exchange({"position fen " + std::string(Middlegame)});
    const std::string best = Go(engine, "go movetime 2500");
    const std::vector<std::string> lines = engine.TakeNewLines();
    int pv = 0, periodic = 0;
    for (const auto& line : lines) {
        if (line.rfind("info", 0) != 0) continue;
        const bool isPv = std::regex_match(line, PvInfo);
        const bool isPeriodic = std::regex_match(line, SearchInfo) || std::regex_match(line, QuiescenceInfo);
        EXPECT_TRUE(isPv || isPeriodic) << line;
        pv += isPv;
        periodic += isPeriodic;
    }
    EXPECT_GT(pv, 0);
    EXPECT_GT(periodic, 0) << "a search of seconds reports its progress";
    EXPECT_EQ(CountBestMoves(lines), 1);
    // The move named is the first move of the last line printed, blank included.
    std::string lastPv;
    for (const auto& line : lines)
        if (line.find(" pv ") != std::string::npos) lastPv = line;
    EXPECT_EQ(best.substr(9, 5), lastPv.substr(lastPv.find(" pv ") + 4, 5)) << best;
}

TEST(SearchProcess, EveryLimitAnswersALegalMoveAndPlaysIt) {
    const char* const goLines[] = {
        "go depth 4",
        "go nodes 30000",
        "go movetime 200",
        "go movetime 10",  // below the reserve: still one iteration
        "go wtime 3000 btime 3000 winc 100 binc 100",
        "go wtime 100 btime 100",
        "go",
    };
    EngineProcess engine;
    ASSERT_TRUE(engine.Started());
    for (const char* go : goLines) {
        engine.Exchange({"position startpos moves e2e4 c7c5"});
        const std::set<std::string> legal = RootMoves(engine);
        const BestMoveReply reply = ReplyOf(Go(engine, go));
        EXPECT_EQ(legal.count(reply.move), 1u) << go << ": " << reply.move;
        // The board now holds the move: it equals the game replayed with it.
        const std::set<std::string> after = RootMoves(engine);
        engine.Exchange({"position startpos moves e2e4 c7c5 " + reply.move});
        EXPECT_EQ(after, RootMoves(engine)) << go;
        if (!reply.ponder.empty()) {
            EXPECT_EQ(after.count(reply.ponder), 1u) << go;
        }
    }
    EXPECT_EQ(CountBestMoves(engine.Lines()), 7);
}

TEST(SearchProcess, StopEndsASearchWithoutPlayingItsMove) {
    const char* const goLines[] = {"go infinite", "go ponder wtime 1000 btime 1000", "go depth 60"};
    EngineProcess engine;
    ASSERT_TRUE(engine.Started());
    for (const char* go : goLines) {
        engine.Exchange({"position fen " + std::string(Middlegame)});
        const std::set<std::string> before = RootMoves(engine);
        engine.SendLine(go);
        usleep(300 * 1000);
        engine.SendLine("stop");
        const BestMoveReply reply = ReplyOf(engine.WaitFor(IsBestMove).value_or(""));
        EXPECT_EQ(before.count(reply.move), 1u) << go;
        EXPECT_EQ(RootMoves(engine), before) << go << ": the position stays";
    }
    EXPECT_EQ(CountBestMoves(engine.Lines()), 3);
}

TEST(SearchProcess, StopWaitingBeforeTheFirstPollAnswersTheFirstLegalMove) {
    EngineProcess engine;
    ASSERT_TRUE(engine.Started());
    engine.Exchange({"position fen " + std::string(Middlegame)});
    const std::string first = FirstRootMove(engine);
    engine.Send("go infinite\nstop\n");
    EXPECT_EQ(engine.WaitFor(IsBestMove).value_or(""), "bestmove " + first);
}

TEST(SearchProcess, PonderHitTurnsThePonderSearchIntoATimedOne) {
    EngineProcess engine;
    ASSERT_TRUE(engine.Started());
    engine.Exchange({"position startpos moves d2d4"});
    const std::set<std::string> legal = RootMoves(engine);
    engine.SendLine("go ponder wtime 2000 btime 2000");
    usleep(200 * 1000);
    engine.SendLine("ponderhit");
    const BestMoveReply reply = ReplyOf(engine.WaitFor(IsBestMove).value_or(""));
    ASSERT_EQ(legal.count(reply.move), 1u) << reply.move;
    const std::set<std::string> after = RootMoves(engine);
    engine.Exchange({"position startpos moves d2d4 " + reply.move});
    EXPECT_EQ(after, RootMoves(engine)) << "a ponder hit plays the move";
}

TEST(SearchProcess, IsReadyIsAnsweredAndOtherLinesKeptDuringASearch) {
    EngineProcess engine;
    ASSERT_TRUE(engine.Started());
    engine.Exchange({"position startpos"});
    engine.SendLine("go infinite");
    engine.SendLine("position startpos moves e2e4");
    engine.SendLine("isready");
    ASSERT_TRUE(engine.WaitForLine("readyok"));
    EXPECT_EQ(CountBestMoves(engine.Lines()), 0) << "the search goes on";
    engine.SendLine("stop");
    ASSERT_TRUE(engine.WaitFor(IsBestMove));
    // The position line read during the search was carried out after it.
    EXPECT_EQ(RootMoves(engine).count("e7e5"), 1u);
}

TEST(SearchProcess, QuitOrEndOfInputDuringASearchReportsTheMoveAndExits) {
    for (const bool closeInput : {false, true}) {
        EngineProcess engine;
        ASSERT_TRUE(engine.Started());
        engine.Exchange({"position startpos"});
        engine.SendLine("go infinite");
        usleep(100 * 1000);
        if (closeInput)
            engine.CloseInput();
        else
            engine.SendLine("quit");
        EXPECT_TRUE(engine.WaitFor(IsBestMove)) << closeInput;
        EXPECT_EQ(engine.WaitExit(), 0) << closeInput;
        EXPECT_EQ(CountBestMoves(engine.Lines()), 1);
    }
}

TEST(SearchProcess, LinesReadBeforeAQuitAreCarriedOutBeforeTheEnd) {
    EngineProcess engine;
    ASSERT_TRUE(engine.Started());
    engine.Exchange({"position startpos"});
    engine.SendLine("go infinite");
    // A second search sent before the quit must not wait for a stop that never comes.
    engine.SendLine("perft 1");
    engine.SendLine("go infinite");
    engine.SendLine("quit");
    EXPECT_EQ(engine.WaitExit(), 0);
    EXPECT_EQ(CountBestMoves(engine.Lines()), 2);
    bool perft = false;
    for (const auto& line : engine.Lines()) perft |= line.rfind("Nombre de noeuds : 20 ", 0) == 0;
    EXPECT_TRUE(perft);
}

TEST(SearchProcess, RootsWithoutAMoveAnswerNullMoveAndOneMoveIsAnswered) {
    const struct {
        const char* fen;
        const char* go;
        const char* reply;
    } cases[] = {
        {Checkmated, "go depth 3", "bestmove 0000"},
        {Checkmated, "go", "bestmove 0000"},
        {Stalemated, "go depth 3", "bestmove 0000"},
        {Stalemated, "go nodes 1000", "bestmove 0000"},
        {OneLegalMove, "go depth 3", "bestmove h1g2"},
    };
    EngineProcess engine;
    ASSERT_TRUE(engine.Started());
    for (const auto& c : cases) {
        engine.Exchange({std::string("position fen ") + c.fen});
        const std::set<std::string> before = RootMoves(engine);
        const std::string line = Go(engine, c.go);
        if (before.empty()) {
            EXPECT_EQ(line, c.reply) << c.fen << " / " << c.go;
            EXPECT_TRUE(RootMoves(engine).empty()) << "nothing was played";
        } else {
            EXPECT_EQ(line.substr(0, 13), c.reply) << c.fen << " / " << c.go;
        }
    }
}

TEST(SearchProcess, MatesAreReportedAsMateDistances) {
    EngineProcess engine;
    ASSERT_TRUE(engine.Started());
    engine.Exchange({"position fen " + std::string(MateInTwo)});
    const BestMoveReply reply = ReplyOf(Go(engine, "go depth 8"));
    bool mateTwo = false;
    for (const auto& line : engine.Lines()) mateTwo |= line.find(" score mate 2 ") != std::string::npos;
    EXPECT_TRUE(mateTwo);
    // Playing on, the mate comes one move later with mate 1.
    engine.Exchange({"position fen " + std::string(MateInTwo) + " moves " + reply.move + " h8g8"});
    engine.TakeNewLines();
    Go(engine, "go depth 6");
    bool mateOne = false;
    for (const auto& line : engine.TakeNewLines()) mateOne |= line.find(" score mate 1 ") != std::string::npos;
    EXPECT_TRUE(mateOne);
}

TEST(SearchProcess, SameCommandsGiveTheSameOutputInTwoRuns) {
    const std::vector<std::string> commands = {
        "position startpos moves e2e4 e7e5 g1f3 b8c6", "go depth 7",
        "position fen " + std::string(Middlegame), "go nodes 200000"};
    std::vector<std::string> outputs[2];
    for (auto& output : outputs) {
        EngineProcess engine;
        ASSERT_TRUE(engine.Started());
        for (size_t i = 0; i < commands.size(); i += 2) {
            engine.Exchange({commands[i]});
            Go(engine, commands[i + 1]);
        }
        output = WithoutClock(engine.Lines());
    }
    EXPECT_EQ(outputs[0], outputs[1]);
    EXPECT_GT(outputs[0].size(), 4u);
}

TEST(SearchProcess, AnswersALegalMoveAtTheEndOfALongGame) {
    std::string moves;
    const char* shuffle[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
    for (int i = 0; i < 2000; ++i) moves += std::string(" ") + shuffle[i % 4];
    EngineProcess engine;
    ASSERT_TRUE(engine.Started());
    engine.Exchange({"position startpos moves" + moves});
    const std::set<std::string> legal = RootMoves(engine);
    ASSERT_EQ(legal.size(), 20u) << "the game was played to its end";
    for (const char* go : {"go depth 5", "go movetime 100"}) {
        const BestMoveReply reply = ReplyOf(Go(engine, go));
        EXPECT_EQ(legal.count(reply.move), 1u) << go << ": " << reply.move;
        engine.Exchange({"position startpos moves" + moves});
    }
}
