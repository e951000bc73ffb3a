// The search is exact: `torvanell bench` must reproduce these node counts, best
// moves and ponder moves. A change that alters them changes the engine; when that
// is meant, update the tables and give the new total as "Bench: N" in the commit.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "bench_signature.h"
#include "engine_process.h"
#include "sanitized.h"
#include "uci/bench_positions.h"
#include "uci_replies.h"

namespace {

struct BenchSearch {
    uint64_t nodes;
    const char* best;
    const char* ponder;
};

// `torvanell bench`: every position at its full depth.
const std::vector<BenchSearch> FullBench = {
    {482069, "d2d4", "g8f6"},   {972044, "f1c4", "b7b5"},   {961627, "d2d3", "b7b5"},
    {707050, "g5f4", "c7c6"},   {572754, "d1b3", "b7b6"},   {511570, "f3h3", "h7h6"},
    {584009, "e2a6", "e6d5"},   {326940, "d7c8q", "d8c8"},  {1060864, "c3d5", "e7d8"},
    {1073611, "d1d3", "b8c6"},  {476358, "b4f4", "h4g3"},   {4002388, "e1d2", "e8e7"},
    {827579, "d1b1", "h2c2"},   {1719754, "h1h5", "e5d4"},  {826791, "g2g4", "b7b5"},
    {319845, "e4d5", "b2c3"},   {289619, "g4g5", "a7a5"},   {330815, "h2h4", "h7h5"},
};
constexpr uint64_t FullBenchTotal = testing_engine::BenchSignature;

// `torvanell bench 2`: each position two plies shallower, for the slower builds.
const std::vector<BenchSearch> ShallowBench = {
    {40285, "e2e3", "g8f6"},    {106064, "c1e3", "c8d7"},   {153443, "f1e1", "b7b5"},
    {83623, "f1d3", "d5c4"},    {40057, "d1b3", "b7b6"},    {53671, "f1d3", "e8g8"},
    {124514, "e2a6", "b4c3"},   {37379, "d7c8q", "d8c8"},   {82703, "c3d5", "e7d8"},
    {120228, "f1b5", "c5d4"},   {146046, "b4f4", "h4g3"},   {3147123, "e1d2", "e8e7"},
    {352923, "d1b1", "h2c2"},   {244534, "h1h5", "e5d4"},   {259051, "g2g4", "f7f6"},
    {72502, "e4d5", "b2c3"},    {81768, "g4g5", "a7a5"},    {179673, "h2h4", "h7h5"},
};
constexpr uint64_t ShallowBenchTotal = 5325587;

struct BenchRun {
    int status = -1;
    std::vector<std::string> lines;
};

BenchRun RunBench(const std::string& arguments) {
    BenchRun run;
    // Standard input is closed: the bench must not read it, nor take its end for quit.
    const std::string command = std::string(TORVANELL_BINARY) + " " + arguments + " </dev/null";
    FILE* out = popen(command.c_str(), "r");
    if (!out) return run;
    std::string line;
    for (int c; (c = std::fgetc(out)) != EOF;) {
        if (c == '\n') {
            run.lines.push_back(line);
            line.clear();
        } else {
            line.push_back(static_cast<char>(c));
        }
    }
    const int status = pclose(out);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace

TEST(Bench, ReproducesTheNodeCountsAndMovesOfEverySearch) {
    const bool shallow = testing_engine::Sanitized();
    const std::vector<BenchSearch>& expected = shallow ? ShallowBench : FullBench;
    const uint64_t total = shallow ? ShallowBenchTotal : FullBenchTotal;
    const BenchRun run = RunBench(shallow ? "bench 2" : "bench");
    ASSERT_EQ(run.status, 0);

    std::vector<uint64_t> nodes;
    std::vector<std::string> best, ponder;
    for (const std::string& line : run.lines) {
        if (const auto reply = testing_engine::ParseBestMove(line)) {
            best.push_back(reply->move);
            ponder.push_back(reply->ponder);
        } else if (line.starts_with("Nodes: ")) {
            nodes.push_back(std::stoull(line.substr(7)));
        }
    }
    // One expected search for each position of the engine's list, in its order.
    ASSERT_EQ(expected.size(), std::size(uci::BenchPositions));
    ASSERT_EQ(nodes.size(), expected.size());
    ASSERT_EQ(best.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(nodes[i], expected[i].nodes) << "position " << i + 1;
        EXPECT_EQ(best[i], expected[i].best) << "position " << i + 1;
        EXPECT_EQ(ponder[i], expected[i].ponder) << "position " << i + 1;
    }

    // The last line is the total in the form benchmark frameworks read.
    ASSERT_FALSE(run.lines.empty());
    std::smatch m;
    const std::regex last(R"(^(\d+) nodes (\d+) nps$)");
    ASSERT_TRUE(std::regex_match(run.lines.back(), m, last)) << run.lines.back();
    EXPECT_EQ(std::stoull(m[1]), total);
}
