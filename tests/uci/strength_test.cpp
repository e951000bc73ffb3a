// Playing weaker on purpose, through the real binary: the options, legal moves with
// info lines and one answer per go, the clock kept, mates in one seen, and games
// that differ after ucinewgame.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "engine_process.h"
#include "uci_replies.h"

using namespace testing_engine;

namespace {

// Plays `plies` moves against itself from the start position on a clock, and
// returns the moves; every answer must be a legal move of its position.
std::vector<std::string> SelfPlay(EngineProcess& engine, int plies) {
    std::vector<std::string> moves;
    std::string line = "position startpos moves";
    for (int i = 0; i < plies; ++i) {
        engine.SendLine(moves.empty() ? "position startpos" : line);
        const std::set<std::string> legal = RootMoves(engine);
        engine.SendLine("go wtime 2000 btime 2000 winc 20 binc 20");
        const auto best = engine.WaitFor(IsBestMove, 20000);
        if (!best) break;
        const auto reply = ParseBestMove(*best);
        if (!reply || legal.count(reply->move) == 0) {
            ADD_FAILURE() << "not a legal move: " << *best;
            break;
        }
        moves.push_back(reply->move);
        line += " " + reply->move;
    }
    return moves;
}

}  // namespace

TEST(Strength, TheOptionsAreAnnouncedAfterTheOthers) {
    EngineProcess engine;
    engine.SendLine("uci");
    ASSERT_TRUE(engine.WaitForLine("uciok"));
    const std::vector<std::string>& lines = engine.Lines();
    const auto at = [&](const std::string& text) { return std::find(lines.begin(), lines.end(), text) - lines.begin(); };
    const auto limit = at("option name UCI_LimitStrength type check default false");
    const auto elo = at("option name UCI_Elo type spin default 1500 min 1200 max 1800");
    ASSERT_LT(limit, static_cast<long>(lines.size()));
    ASSERT_LT(elo, static_cast<long>(lines.size()));
    EXPECT_GT(limit, at("option name Ponder type check default true"));
    EXPECT_EQ(elo, limit + 1);
}

TEST(Strength, ALimitedPlayerAnswersEveryGoWithALegalMoveAndShowsItsLines) {
    for (const char* elo : {"1200", "1500", "1700"}) {
        EngineProcess engine;
        engine.SendLine("setoption name UCI_LimitStrength value true");
        engine.SendLine(std::string("setoption name UCI_Elo value ") + elo);
        const std::vector<std::string> moves = SelfPlay(engine, 12);
        EXPECT_EQ(moves.size(), 12u) << elo;
        int scored = 0, answers = 0;
        for (const std::string& line : engine.Lines()) {
            scored += line.starts_with("info ") && line.find(" score ") != std::string::npos &&
                      line.find(" pv ") != std::string::npos;
            answers += IsBestMove(line);
        }
        EXPECT_EQ(answers, 12) << elo;
        EXPECT_GE(scored, 12) << elo;
    }
}

TEST(Strength, ItTakesPartOfItsTimeButKeepsToTheClock) {
    EngineProcess engine;
    engine.SendLine("setoption name UCI_LimitStrength value true");
    engine.SendLine("setoption name UCI_Elo value 1300");
    engine.SendLine("position startpos moves e2e4 e7e5");
    engine.Sync();
    // A budget of 10000 / 41 + 90 % of 1000 = 1143 ms: the answer takes about 60 % of
    // it, and never the whole of it.
    engine.SendLine("go wtime 10000 btime 10000 winc 1000 binc 1000");
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(engine.WaitFor(IsBestMove, 20000));
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(ms, 400);
    EXPECT_LT(ms, 10000);
    // Near the top the node budget is large, but a short clock still ends the search.
    engine.SendLine("setoption name UCI_Elo value 1700");
    engine.SendLine("position startpos moves e2e4 e7e5");
    engine.Sync();
    const auto fast = std::chrono::steady_clock::now();
    engine.SendLine("go wtime 400 btime 400");
    ASSERT_TRUE(engine.WaitFor(IsBestMove, 20000));
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - fast).count(),
              400);
    // A stop ends the pause at once: the move comes, and is not played twice.
    engine.SendLine("position startpos moves e2e4 e7e5");
    engine.SendLine("go wtime 600000 btime 600000");
    engine.Sync();
    engine.SendLine("stop");
    ASSERT_TRUE(engine.WaitFor(IsBestMove, 5000));
    EXPECT_EQ(CountBestMoves(engine.Sync()), 0);
}

TEST(Strength, AMateInOneIsNeverMissedFrom1400On) {
    for (int game = 0; game < 8; ++game) {
        EngineProcess engine;
        engine.SendLine("setoption name UCI_LimitStrength value true");
        engine.SendLine("setoption name UCI_Elo value 1400");
        engine.SendLine("position fen 6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1");
        engine.SendLine("go wtime 3000 btime 3000");
        const auto best = engine.WaitFor(IsBestMove, 20000);
        ASSERT_TRUE(best.has_value());
        EXPECT_EQ(ParseBestMove(*best)->move, "a1a8") << "game " << game;
    }
}

TEST(Strength, ANewGameDrawsNewChoicesAndTheLimitOffIsTheFullSearch) {
    EngineProcess engine;
    engine.SendLine("setoption name UCI_LimitStrength value true");
    engine.SendLine("setoption name UCI_Elo value 1200");
    std::set<std::vector<std::string>> games;
    for (int i = 0; i < 4; ++i) {
        engine.SendLine("ucinewgame");
        games.insert(SelfPlay(engine, 10));
    }
    EXPECT_GT(games.size(), 1u) << "four games alike";

    // Off again (or at the top of the scale): the search is the full one, node for node.
    const auto lastNodes = [](EngineProcess& e) {
        e.SendLine("position startpos");
        e.SendLine("go depth 7");
        const auto best = e.WaitFor(IsBestMove, 20000);
        std::string nodes;
        // Variation lines only: a progress line comes when the clock says so.
        for (const std::string& line : e.Lines()) {
            const size_t at = line.find(" nodes ");
            if (at != std::string::npos && line.find(" pv ") != std::string::npos)
                nodes = line.substr(at + 7, line.find(' ', at + 7) - at - 7);
        }
        return nodes + " " + (best ? *best : "");
    };
    EngineProcess plain;
    const std::string reference = lastNodes(plain);
    for (const char* setting : {"setoption name UCI_LimitStrength value false", "setoption name UCI_Elo value 1800"}) {
        EngineProcess other;
        other.SendLine("setoption name UCI_LimitStrength value true");
        other.SendLine(setting);
        EXPECT_EQ(lastNodes(other), reference) << setting;
    }
}
