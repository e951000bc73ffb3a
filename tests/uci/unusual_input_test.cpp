// Input a GUI may send in unusual forms. Numbers past the 32-bit range, meant as
// "a very long time" or "no limit", count as the largest 32-bit number, never as a
// wrapped or default one; a move list is split on any run of blanks and ends at
// the first word that is not, whole, a legal move.
#include <gtest/gtest.h>

#include <string>

#include "engine_process.h"
#include "piped_engine.h"
#include "uci_replies.h"
#include "uci/go_command.h"

using namespace testing_engine;

TEST(UnusualInput, GoValuesPastTheRangeSaturate) {
    const struct { const char* line; const char* keyword; } cases[] = {
        {"go wtime 4000000000 btime 4000000000", "wtime"},
        {"go wtime 4000000000 btime 4000000000", "btime"},
        {"go winc 99999999999999999999 binc 5", "winc"},
        {"go movetime 2147483648", "movetime"},
        {"go nodes 5000000000", "nodes"},
        {"go depth 4294967297", "depth"},
    };
    for (const auto& c : cases) EXPECT_EQ(uci::ReadGoValue(c.line, c.keyword, 7), INT32_MAX) << c.line;
}

TEST(UnusualInput, HugeLimitsSearchLongAndMoveListsPlayOnlyWholeMoves) {
    const uci_script::Transcript t = PlaySession({TORVANELL_BINARY}, uci_script::PlayUnusualInput);
    EXPECT_TRUE(t.failures.empty()) << Joined(t.failures);
}

TEST(UnusualInput, AHashValuePastTheRangeMeansTheDefaultNotAWrappedSize) {
    EngineProcess engine;
    engine.Exchange({"setoption name Hash value 16"});
    const int filled = HashFullAfter(engine, "go nodes 200000");
    ASSERT_GT(filled, 5);
    // 2^32 + 16 taken modulo 2^32 would be 16 and keep the filled tables.
    EXPECT_TRUE(engine.Exchange({"setoption name Hash value 4294967312"}).empty());
    EXPECT_LT(HashFullAfter(engine, "go depth 4"), filled);
}
