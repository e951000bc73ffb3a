// The Hash option when the memory is short, through the real binary started under
// a cap on its address space (as `ulimit -v` sets one): the tables take the largest
// size of the halving from the size asked that fits, and one info line says so
// before the next readyok.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_process.h"
#include "sanitized.h"
#include "uci_replies.h"

using namespace testing_engine;

namespace {

// The engine with its address space capped at `kilobytes`.
std::vector<std::string> UnderCap(int kilobytes) {
    return {"/bin/sh", "-c", "ulimit -v " + std::to_string(kilobytes) + " && exec \"$0\"", TORVANELL_BINARY};
}

std::string Shortfall(int asked, int had) {
    return "info string Hash: not enough memory for " + std::to_string(asked) + " MB, using " + std::to_string(had) +
           " MB";
}

}  // namespace

TEST(ShortMemory, HashTakesTheLargestHalvingThatFitsAndSaysSo) {
    // The sanitizers reserve address space of their own; a cap on it breaks them.
    if (Sanitized()) GTEST_SKIP();
    // The tables take a little less than their figure, the engine some 50 MB more:
    // 768 MB hold 512 (beside the tables in use too), not 1024.
    const struct { const char* line; std::vector<std::string> reply; } cases[] = {
        {"setoption name Hash value 4096", {Shortfall(4096, 512)}},
        {"setoption name Hash value 512", {}},
        {"setoption name Hash value 1024", {Shortfall(1024, 512)}},
        {"setoption name Hash value 300", {}},
        {"setoption name Hash value 2048", {Shortfall(2048, 512)}},
        {"setoption name Hash value 16", {}},
        // Past the range means the default, which fits.
        {"setoption name Hash value 5000", {}},
    };
    EngineProcess engine(UnderCap(768 * 1024));
    ASSERT_TRUE(engine.Started());
    for (const auto& c : cases) {
        EXPECT_EQ(engine.Exchange({c.line}), c.reply) << c.line;
        // The tables had serve a search as any others.
        engine.SendLine("position startpos");
        engine.SendLine("go depth 5");
        EXPECT_TRUE(engine.WaitFor(IsBestMove)) << c.line;
    }
}

TEST(ShortMemory, StartUpTakesTheLargestHalvingOfTheDefaultThatFits) {
    if (Sanitized()) GTEST_SKIP();
    // 230 MB hold the engine (the per-ply rows of every possible search thread
    // included) with 64 MB of tables, not with the 128 of the default.
    EngineProcess engine(UnderCap(230 * 1024));
    ASSERT_TRUE(engine.Started());
    const int filled = HashFullAfter(engine, "go nodes 200000");
    ASSERT_GT(filled, 0);
    // The tables in use are those of 64: asking for that size keeps them, filled.
    EXPECT_EQ(engine.Exchange({"setoption name Hash value 64"}), std::vector<std::string>{});
    EXPECT_GE(HashFullAfter(engine, "go depth 4"), filled);
    EXPECT_EQ(engine.Exchange({"setoption name Hash value 128"}), std::vector<std::string>{Shortfall(128, 64)});
    EXPECT_EQ(engine.Exchange({"setoption name Hash value 16"}), std::vector<std::string>{});
    EXPECT_GT(HashFullAfter(engine, "go depth 5"), 0);
}
