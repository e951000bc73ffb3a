// Searches through the real binary, driven over pipes as a GUI drives them: what
// they report and what they find. The go command's protocol (stop, ponderhit,
// quit, lines read during a search) is tested with the command.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine_process.h"
#include "test_positions.h"
#include "uci_replies.h"

using namespace testing_engine;
using test_positions::MateInTwo;
using test_positions::Middlegame;

namespace {

const std::regex PvInfo(
    "info depth \\d+ seldepth \\d+ currmove [a-h][1-8][a-h][1-8][nbrq]? currmovenumber \\d+"
    " score (cp|mate) -?\\d+ time \\d+ nodes \\d+( nps \\d+)? hashfull \\d+"
    " pv [a-h][1-8][a-h][1-8][nbrq]?( [a-h][1-8][a-h][1-8][nbrq]?)*");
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

TEST(SearchProcess, InfoLinesFollowTheirFormatsAndTheLastVariationNamesTheMove) {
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
    // The move named is the first move of the last line printed.
    std::string lastPv;
    for (const auto& line : lines)
        if (line.find(" pv ") != std::string::npos) lastPv = line;
    const BestMoveReply reply = ReplyOf(best);
    EXPECT_EQ(lastPv.substr(lastPv.find(" pv ") + 4, reply.move.size() + 1), reply.move + " ") << best;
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
