/*
 * Checks the perft command: its leaf counts, the order and text of its root lines, its summary
 * line and the depths it refuses. The summary's formatting is tested in-process, everything else
 * through the engine binary. RunPerft sets up a position, runs the command and sorts the printed
 * lines into a PerftRun; the tests then compare the engine's own total with SumOf over the root
 * lines and with known counts. A run at depth 1 prints no root lines, so the comparison with SumOf
 * needs depth 2 or more.
 */
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

#include "engine_process.h"
#include "sanitized.h"
#include "test_positions.h"
#include "uci/perft.h"

using testing_engine::EngineProcess;
using test_positions::Kiwipete;
using test_positions::Position5;

namespace {

// The optional fifth character is a promotion letter, lower case only. Both patterns are used with
// regex_match, so a line with anything extra before or after matches neither.
const std::regex RootLine(R"(([a-h][1-8][a-h][1-8][nbrq]?) : (\d+))");
// The seconds are padded with blanks to three places before the point and may grow wider. The
// speed may carry a minus sign, because it is cut to 32 signed bits.
const std::regex Summary(R"(Nombre de noeuds : (\d+) ; Temps : ([ \d]{2}\d+\.\d{3})s ; vitesse : (-?\d+) nps)");

// The total comes from the summary line, not from adding up the roots, so the two can be checked
// against each other. Lines of neither form land in others, which the tests expect to be empty; a
// complaint about the FEN would show up there.
struct PerftRun {
    std::vector<std::pair<std::string, uint64_t>> roots;  // in the order written
    uint64_t total = 0;
    bool summarised = false;
    std::vector<std::string> others;
};

// Sets up `position` ("startpos" or a FEN), runs "perft depth" and reads its lines.
PerftRun RunPerft(EngineProcess& engine, const std::string& position, int depth) {
    const std::string setup = position == "startpos" ? "position startpos" : "position fen " + position;
    PerftRun run;
    // Position and perft go out in one exchange, so whatever the position line prints is sorted
    // here too.
    for (const std::string& line : engine.Exchange({setup, "perft " + std::to_string(depth)})) {
        std::smatch m;
        if (std::regex_match(line, m, RootLine)) {
            run.roots.emplace_back(m[1], std::stoull(m[2]));
        } else if (std::regex_match(line, m, Summary)) {
            run.total = std::stoull(m[1]);
            run.summarised = true;
            // The printed seconds are the elapsed milliseconds, so the speed is known.
            const uint64_t ms = static_cast<uint64_t>(std::stod(m[2].str()) * 1000 + 0.5);
            // Below one millisecond the time counts as 1 ms: 20 nodes in 0 ms give 20000.
            // Otherwise the division cuts the fraction: 400 nodes in 1500 ms give 400000 / 1500 =
            // 266. The half added to ms above keeps a product such as 1499.9999 from being cut to
            // 1499.
            const uint64_t speed = ms == 0 ? 1000 * run.total : 1000 * run.total / ms;
            // The cast repeats the engine's wrap-around: 3000000000 becomes 3000000000 -
            // 4294967296 = -1294967296. Comparing with the uncut speed would fail on a fast enough
            // run.
            EXPECT_EQ(std::stoll(m[3]), static_cast<int64_t>(static_cast<int32_t>(speed))) << line;
        } else {
            run.others.push_back(line);
        }
    }
    return run;
}

// Gives 0 when there are no root lines, as after a depth 1 run, whatever the total says.
uint64_t SumOf(const PerftRun& run) {
    uint64_t sum = 0;
    for (const auto& r : run.roots) sum += r.second;
    return sum;
}

}  // namespace

TEST(PerftSummary, FormatsSecondsAndACutSpeed) {
    const struct { uint64_t nodes, ms; const char* text; } cases[] = {
        {20, 0, "Nombre de noeuds : 20 ; Temps :   0.000s ; vitesse : 20000 nps"},
        {400, 1500, "Nombre de noeuds : 400 ; Temps :   1.500s ; vitesse : 266 nps"},
        {119060324, 12345, "Nombre de noeuds : 119060324 ; Temps :  12.345s ; vitesse : 9644416 nps"},
        {5, 123456, "Nombre de noeuds : 5 ; Temps : 123.456s ; vitesse : 0 nps"},
        // 3e9 nodes per second does not fit in 32 signed bits.
        {3000000000ULL, 1000, "Nombre de noeuds : 3000000000 ; Temps :   1.000s ; vitesse : -1294967296 nps"},
    };
    for (const auto& c : cases) EXPECT_EQ(uci::PerftSummary(c.nodes, c.ms), c.text);
}

TEST(PerftCommand, CountsTheStartPositionWithRootLinesInGenerationOrder) {
    // The order is part of the contract: pawns file by file, the single step before the double,
    // then the knights. The count maps below are looked up by move, so their own order does not
    // matter.
    const std::vector<std::string> order = {
        "a2a3", "a2a4", "b2b3", "b2b4", "c2c3", "c2c4", "d2d3", "d2d4", "e2e3", "e2e4",
        "f2f3", "f2f4", "g2g3", "g2g4", "h2h3", "h2h4", "b1a3", "b1c3", "g1f3", "g1h3"};
    const std::map<std::string, uint64_t> depth3 = {
        {"a2a3", 380}, {"b2b3", 420}, {"c2c3", 420}, {"d2d3", 539}, {"e2e3", 599}, {"f2f3", 380},
        {"g2g3", 420}, {"h2h3", 380}, {"a2a4", 420}, {"b2b4", 421}, {"c2c4", 441}, {"d2d4", 560},
        {"e2e4", 600}, {"f2f4", 401}, {"g2g4", 421}, {"h2h4", 420}, {"b1a3", 400}, {"b1c3", 440},
        {"g1f3", 440}, {"g1h3", 400}};
    const std::map<std::string, uint64_t> depth4 = {
        {"a2a3", 8457}, {"b2b3", 9345}, {"c2c3", 9272}, {"d2d3", 11959}, {"e2e3", 13134},
        {"f2f3", 8457}, {"g2g3", 9345}, {"h2h3", 8457}, {"a2a4", 9329}, {"b2b4", 9332},
        {"c2c4", 9744}, {"d2d4", 12435}, {"e2e4", 13160}, {"f2f4", 8929}, {"g2g4", 9328},
        {"h2h4", 9329}, {"b1a3", 8885}, {"b1c3", 9755}, {"g1f3", 9748}, {"g1h3", 8881}};

    EngineProcess engine;
    const PerftRun one = RunPerft(engine, "startpos", 1);
    EXPECT_TRUE(one.roots.empty());  // the last ply is counted, not played
    EXPECT_TRUE(one.summarised);
    EXPECT_EQ(one.total, 20u);

    for (int depth = 2; depth <= 4; ++depth) {
        const PerftRun run = RunPerft(engine, "startpos", depth);
        // Has to be an ASSERT: the loop below indexes run.roots up to order.size().
        ASSERT_EQ(run.roots.size(), order.size()) << depth;
        EXPECT_TRUE(run.others.empty()) << depth;
        for (size_t i = 0; i < order.size(); ++i) {
            EXPECT_EQ(run.roots[i].first, order[i]) << depth;
            // At depth 2 each first move leaves Black 20 replies, hence one number for all; the
            // deeper counts differ from move to move.
            const uint64_t expected = depth == 2 ? 20 : (depth == 3 ? depth3 : depth4).at(order[i]);
            EXPECT_EQ(run.roots[i].second, expected) << order[i] << " at depth " << depth;
        }
        EXPECT_EQ(run.total, SumOf(run));
    }
    // The loop only ties each total to its own root lines; these fixed numbers pin the totals
    // themselves.
    EXPECT_EQ(RunPerft(engine, "startpos", 2).total, 400u);
    EXPECT_EQ(RunPerft(engine, "startpos", 3).total, 8902u);
    EXPECT_EQ(RunPerft(engine, "startpos", 4).total, 197281u);
}

TEST(PerftCommand, MatchesThePublishedCountsOfTheStandardPositions) {
    // Each position at the deepest depth whose count stays within the budget.
    const uint64_t budget = testing_engine::Sanitized() ? 100000 : 2200000;
    EngineProcess engine;
    for (const auto& p : test_positions::PerftPositions) {
        // The index into leaves is the depth. The loop stops before the first count above the
        // budget and never tests depth 1 against it. A new position therefore needs a depth 2
        // count within the smaller, sanitized budget: left at depth 1 it would print no root
        // lines, and the SumOf check would fail.
        int depth = 1;
        while (depth + 1 < static_cast<int>(std::size(p.leaves)) && p.leaves[depth + 1] <= budget) ++depth;
        const uint64_t nodes = p.leaves[depth];
        const PerftRun run = RunPerft(engine, p.fen, depth);
        EXPECT_EQ(run.total, nodes) << p.fen << " at depth " << depth;
        EXPECT_EQ(SumOf(run), nodes) << p.fen;
        EXPECT_TRUE(run.others.empty()) << p.fen;
    }
}

TEST(PerftCommand, RootLinesNameEveryMoveOnceWithItsCount) {
    // All 48 legal moves, with castling written as the king's two-square step, e1g1 and e1c1.
    const std::map<std::string, uint64_t> kiwipete = {
        {"a2a3", 2186}, {"b2b3", 1964}, {"g2g3", 1882}, {"d5d6", 1991}, {"a2a4", 2149}, {"g2g4", 1843},
        {"g2h3", 1970}, {"d5e6", 2241}, {"c3b1", 2038}, {"c3d1", 2040}, {"c3a4", 2203}, {"c3b5", 2138},
        {"e5d3", 1803}, {"e5c4", 1880}, {"e5g4", 1878}, {"e5c6", 2027}, {"e5g6", 1997}, {"e5d7", 2124},
        {"e5f7", 2080}, {"d2c1", 1963}, {"d2e3", 2136}, {"d2f4", 2000}, {"d2g5", 2134}, {"d2h6", 2019},
        {"e2d1", 1733}, {"e2f1", 2060}, {"e2d3", 2050}, {"e2c4", 2082}, {"e2b5", 2057}, {"e2a6", 1907},
        {"a1b1", 1969}, {"a1c1", 1968}, {"a1d1", 1885}, {"h1f1", 1929}, {"h1g1", 2013}, {"f3d3", 2005},
        {"f3e3", 2174}, {"f3g3", 2214}, {"f3h3", 2360}, {"f3f4", 2132}, {"f3g4", 2169}, {"f3f5", 2396},
        {"f3h5", 2267}, {"f3f6", 2111}, {"e1d1", 1894}, {"e1f1", 1855}, {"e1g1", 2059}, {"e1c1", 1887}};
    // Promotions at the root carry their letter.
    const std::map<std::string, uint64_t> position5 = {
        {"a2a3", 1373}, {"b2b3", 1368}, {"c2c3", 1440}, {"g2g3", 1308}, {"h2h3", 1371}, {"a2a4", 1433},
        {"b2b4", 1398}, {"g2g4", 1337}, {"h2h4", 1402}, {"d7c8q", 1459}, {"d7c8r", 1296}, {"d7c8b", 1668},
        {"d7c8n", 1607}, {"b1d2", 1174}, {"b1a3", 1303}, {"b1c3", 1467}, {"e2g1", 1431}, {"e2c3", 1595},
        {"e2g3", 1523}, {"e2d4", 1554}, {"e2f4", 1555}, {"c1d2", 1368}, {"c1e3", 1587}, {"c1f4", 1552},
        {"c1g5", 1422}, {"c1h6", 1312}, {"c4b3", 1275}, {"c4d3", 1269}, {"c4b5", 1332}, {"c4d5", 1375},
        {"c4a6", 1256}, {"c4e6", 1438}, {"c4f7", 1328}, {"h1f1", 1364}, {"h1g1", 1311}, {"d1d2", 1436},
        {"d1d3", 1685}, {"d1d4", 1751}, {"d1d5", 1688}, {"d1d6", 1500}, {"e1f1", 1445}, {"e1d2", 978},
        {"e1f2", 1269}, {"e1g1", 1376}};
    EngineProcess engine;
    for (const auto& [fen, expected] : {std::pair{Kiwipete, kiwipete}, std::pair{Position5, position5}}) {
        const PerftRun run = RunPerft(engine, fen, 3);
        std::map<std::string, uint64_t> seen;
        // The emplace fails on a move already seen. Without this check a root line printed twice
        // would vanish in the map and the comparison below would still pass.
        for (const auto& r : run.roots) EXPECT_TRUE(seen.emplace(r.first, r.second).second) << r.first;
        EXPECT_EQ(seen, expected) << fen;
        // The promotions come out knight, bishop, rook, queen, as generated.
        if (fen == Position5) {
            // Read from run.roots, which keeps the printed order; the map sorts by text and would
            // put d7c8b first.
            std::vector<std::string> promotions;
            for (const auto& r : run.roots)
                if (r.first.size() == 5) promotions.push_back(r.first);
            EXPECT_EQ(promotions, (std::vector<std::string>{"d7c8n", "d7c8b", "d7c8r", "d7c8q"}));
        }
    }
}

TEST(PerftCommand, RejectsDepthsThatAreNotPositiveNumbers) {
    EngineProcess engine;
    // The whole rest of the line must be one number, so "3 2" and "3x" are refused rather than
    // read as 3. 100000 is a plain positive number, yet it is refused as too deep.
    for (const char* depth : {"0", "-3", "word", "3 2", "3x", "99999999999", "100000"}) {
        EXPECT_EQ(engine.Exchange({std::string("perft ") + depth}),
                  std::vector<std::string>{"Profondeur perft incorrecte!"})
            << depth;
    }
    // "perft" without a blank and depth is no perft command at all.
    EXPECT_TRUE(engine.Exchange({"perft"}).empty());
    // A leading blank before the depth is allowed.
    const auto lines = engine.Exchange({"perft  1"});
    // Guards lines[0] below. RunPerft is no help here, since it writes exactly one blank before
    // the depth.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(std::regex_match(lines[0], Summary)) << lines[0];
}

TEST(PerftCommand, LeavesThePositionAsItFoundIt) {
    EngineProcess engine;
    EXPECT_EQ(RunPerft(engine, Kiwipete, 3).total, 97862u);
    // Again on the same position, with no position line in between.
    const auto lines = engine.Exchange({"perft 2"});
    ASSERT_FALSE(lines.empty());
    std::smatch m;
    ASSERT_TRUE(std::regex_match(lines.back(), m, Summary));
    // 2039 is the depth 2 count of the same position; a move left on the board by the depth 3 run
    // would change it.
    EXPECT_EQ(m[1], "2039");
    // Every line is written with a single line feed.
    EXPECT_EQ(engine.RawOutput().find('\r'), std::string::npos);
}
