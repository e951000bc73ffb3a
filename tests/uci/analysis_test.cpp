// Analysis through the real binary: several lines at once (MultiPV), a search
// narrowed to some moves (searchmoves) and mate searches (go mate).
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine_process.h"
#include "uci_replies.h"

using namespace testing_engine;

namespace {

constexpr const char* Middlegame = "r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - - 0 8";

// The words of an info line after `key`, up to the end.
std::string After(const std::string& line, const std::string& key) {
    const size_t at = line.find(" " + key + " ");
    return at == std::string::npos ? std::string() : line.substr(at + key.size() + 2);
}

std::string FirstWord(const std::string& text) { return text.substr(0, text.find(' ')); }

int NumberAfter(const std::string& line, const std::string& key) {
    const std::string rest = After(line, key);
    return rest.empty() ? -1 : std::stoi(FirstWord(rest));
}

// A score as one number: centipawns, or a mate far beyond any of them.
int ScoreOf(const std::string& line) {
    const std::string rest = After(line, "score");
    std::istringstream words(rest);
    std::string kind;
    int value = 0;
    words >> kind >> value;
    if (kind == "mate") return value > 0 ? 100000 - value : -100000 - value;
    return value;
}

struct Search {
    std::vector<std::string> lines;  // everything printed, bestmove last
    std::string best;
};

Search RunSearch(EngineProcess& engine, const std::vector<std::string>& setup, const std::string& go) {
    for (const std::string& line : setup) engine.SendLine(line);
    engine.TakeNewLines();
    engine.SendLine(go);
    Search search;
    const auto best = engine.WaitFor(IsBestMove, 60000);
    search.lines = engine.TakeNewLines();
    if (best) search.best = ParseBestMove(*best) ? ParseBestMove(*best)->move : *best;
    return search;
}

// Info lines with a variation, without their clock readings.
std::vector<std::string> VariationsWithoutTimes(const std::vector<std::string>& lines) {
    std::vector<std::string> kept;
    for (const std::string& line : lines) {
        if (line.find(" pv ") == std::string::npos && !IsBestMove(line)) continue;
        std::istringstream words(line);
        std::string word, out;
        bool skip = false;
        while (words >> word) {
            if (skip) {
                skip = false;
                continue;
            }
            if (word == "time" || word == "nps") {
                skip = true;
                continue;
            }
            out += (out.empty() ? "" : " ") + word;
        }
        kept.push_back(out);
    }
    return kept;
}

}  // namespace

TEST(MultiPv, OneLineIsTheDefaultSearchExactly) {
    EngineProcess plain, one;
    const Search a = RunSearch(plain, {"position fen " + std::string(Middlegame)}, "go depth 8");
    const Search b = RunSearch(one, {"setoption name MultiPV value 1", "position fen " + std::string(Middlegame)},
                         "go depth 8");
    EXPECT_EQ(VariationsWithoutTimes(a.lines), VariationsWithoutTimes(b.lines));
    for (const std::string& line : b.lines) EXPECT_EQ(line.find(" multipv "), std::string::npos) << line;
}

TEST(MultiPv, EveryDepthReportsEachLineOnceBestFirstWithDistinctFirstMoves) {
    const struct {
        const char* position;
        int asked;
        size_t expected;  // lines per depth: capped at the legal moves
    } cases[] = {
        {"position startpos", 3, 3},
        {"position fen r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - - 0 8", 5, 5},
        {"position fen 7k/8/8/8/8/8/6q1/7K w - - 0 1", 5, 1},  // Kxg2 only
        {"position fen 8/8/8/8/8/2k5/8/K7 w - - 0 1", 8, 2},   // a1a2 a1b1
    };
    for (const auto& c : cases) {
        EngineProcess engine;
        const Search s =
            RunSearch(engine, {"setoption name MultiPV value " + std::to_string(c.asked), c.position}, "go depth 6");
        std::map<int, std::vector<std::string>> byDepth;
        for (const std::string& line : s.lines) {
            if (line.find(" multipv ") == std::string::npos) continue;
            const int depth = NumberAfter(line, "depth");
            EXPECT_EQ(NumberAfter(line, "multipv"), static_cast<int>(byDepth[depth].size()) + 1) << line;
            byDepth[depth].push_back(line);
        }
        ASSERT_FALSE(byDepth.empty()) << c.position;
        for (const auto& [depth, lines] : byDepth) {
            EXPECT_EQ(lines.size(), c.expected) << c.position << " depth " << depth;
            std::set<std::string> firsts;
            for (size_t i = 0; i < lines.size(); ++i) {
                firsts.insert(FirstWord(After(lines[i], "pv")));
                if (i > 0) {
                    EXPECT_LE(ScoreOf(lines[i]), ScoreOf(lines[i - 1])) << lines[i];
                }
            }
            EXPECT_EQ(firsts.size(), lines.size()) << c.position << " depth " << depth;
        }
        const std::vector<std::string>& last = byDepth.rbegin()->second;
        EXPECT_EQ(s.best, FirstWord(After(last.front(), "pv"))) << c.position;
    }
}

TEST(SearchMoves, TheRootSearchesOnlyTheListedLegalMoves) {
    const struct {
        const char* go;
        std::set<std::string> allowed;  // empty: any legal move
    } cases[] = {
        {"go depth 5 searchmoves a2a3 h2h4", {"a2a3", "h2h4"}},
        {"go searchmoves b1a3 depth 5", {"b1a3"}},                        // another keyword ends the list
        {"go searchmoves e2e5 zz b1a3 e2e4e g1f3 infinite depth 4", {"b1a3", "g1f3"}},  // not moves: skipped
        {"go searchmoves e2e5 a1a2 depth 4", {}},                         // none legal: every move
        {"go nodes 3000 searchmoves h2h3", {"h2h3"}},
    };
    for (const auto& c : cases) {
        EngineProcess engine;
        const bool infinite = std::string(c.go).find("infinite") != std::string::npos;
        engine.SendLine("position startpos");
        const std::set<std::string> legal = RootMoves(engine);
        engine.SendLine(c.go);
        if (infinite) {
            engine.Sync();
            engine.SendLine("stop");
        }
        const auto best = engine.WaitFor(IsBestMove, 60000);
        ASSERT_TRUE(best.has_value()) << c.go;
        const std::string move = ParseBestMove(*best)->move;
        if (c.allowed.empty()) {
            EXPECT_EQ(legal.count(move), 1u) << c.go << ": " << move;
        } else {
            EXPECT_EQ(c.allowed.count(move), 1u) << c.go << ": " << move;
        }
        for (const std::string& line : engine.Lines()) {
            const std::string pv = After(line, "pv");
            if (!pv.empty() && !c.allowed.empty()) {
                EXPECT_EQ(c.allowed.count(FirstWord(pv)), 1u) << line;
            }
        }
    }
}

TEST(SearchMoves, WorkWithSeveralLines) {
    EngineProcess engine;
    const Search s = RunSearch(engine, {"setoption name MultiPV value 3", "position startpos"},
                         "go depth 5 searchmoves a2a3 b2b3");
    int lastDepthLines = 0;
    for (const std::string& line : s.lines) {
        if (line.find(" multipv ") == std::string::npos) continue;
        EXPECT_TRUE(FirstWord(After(line, "pv")) == "a2a3" || FirstWord(After(line, "pv")) == "b2b3") << line;
        if (NumberAfter(line, "depth") == 5) ++lastDepthLines;
    }
    EXPECT_EQ(lastDepthLines, 2) << "three lines asked, two moves allowed";
}

TEST(GoMate, EndsOnceTheMateIsProvedAndOtherwiseKeepsItsLimits) {
    const struct {
        const char* fen;
        const char* go;
        const char* best;  // empty: any move
        bool mateShown;
    } cases[] = {
        {"r5rk/5p1p/5R2/4B3/8/8/7P/7K w - - 0 1", "go mate 3", "f6a6", true},
        // No mate here: the move time still ends the search.
        {"r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - - 0 8", "go mate 2 movetime 300", "", false},
        // A mate in 3 is not a mate in 1: the depth limit ends it.
        {"r5rk/5p1p/5R2/4B3/8/8/7P/7K w - - 0 1", "go mate 1 depth 6", "f6a6", true},
        // Any mate will do, and the figure itself is no trouble.
        {"r5rk/5p1p/5R2/4B3/8/8/7P/7K w - - 0 1", "go mate 2147483647", "f6a6", true},
        {"r5rk/5p1p/5R2/4B3/8/8/7P/7K w - - 0 1", "go mate 0 depth 5", "f6a6", true},
        {"r5rk/5p1p/5R2/4B3/8/8/7P/7K w - - 0 1", "go mate -3 depth 5", "f6a6", true},
    };
    for (const auto& c : cases) {
        EngineProcess engine;
        const Search s = RunSearch(engine, {std::string("position fen ") + c.fen}, c.go);
        ASSERT_FALSE(s.best.empty()) << c.go;
        if (*c.best) {
            EXPECT_EQ(s.best, c.best) << c.go;
        }
        bool mate = false;
        for (const std::string& line : s.lines) mate = mate || line.find(" score mate ") != std::string::npos;
        EXPECT_EQ(mate, c.mateShown) << c.go;
    }
}

TEST(GoMate, AnInfiniteMateSearchHoldsItsAnswerUntilStop) {
    EngineProcess engine;
    engine.SendLine("position fen r5rk/5p1p/5R2/4B3/8/8/7P/7K w - - 0 1");
    engine.SendLine("go mate 3 infinite");
    ASSERT_TRUE(engine.WaitForRegex(" score mate 3 "));
    EXPECT_EQ(CountBestMoves(engine.Sync()), 0);
    engine.SendLine("stop");
    const auto best = engine.WaitFor(IsBestMove);
    ASSERT_TRUE(best.has_value());
    EXPECT_EQ(ParseBestMove(*best)->move, "f6a6");
}

TEST(MultiPv, AValueOutsideTheRangeTakesItsNearestEndAndOneThatIsNoNumberNothing) {
    const struct {
        std::vector<std::string> options;
        int linesPerDepth;  // 0: the one-line form, without "multipv"
    } cases[] = {
        {{"setoption name MultiPV value 0"}, 0},
        {{"setoption name multipv value -5"}, 0},
        {{"setoption name MULTIPV value 999"}, 20},  // every move of the start position
        {{"setoption name MultiPV value 3", "setoption name MultiPV value many"}, 3},
        {{"setoption name MultiPV value 3", "setoption name MultiPV value 1"}, 0},
    };
    for (const auto& c : cases) {
        EngineProcess engine;
        std::vector<std::string> setup = c.options;
        setup.push_back("position startpos");
        const Search s = RunSearch(engine, setup, "go depth 3");
        int atDepth3 = 0, multi = 0;
        for (const std::string& line : s.lines) {
            if (line.find(" multipv ") == std::string::npos) continue;
            ++multi;
            atDepth3 += NumberAfter(line, "depth") == 3;
        }
        if (c.linesPerDepth == 0) {
            EXPECT_EQ(multi, 0) << c.options.back();
        } else {
            EXPECT_EQ(atDepth3, c.linesPerDepth) << c.options.back();
        }
    }
}
