// The GUI session that every build must play alike (the Windows build plays it
// under Wine, see tests/wine), here against this build.
#include <gtest/gtest.h>

#include "piped_engine.h"
#include "sanitized.h"

using testing_engine::Joined;

TEST(Session, EveryRunOfTheSharedSessionHolds) {
    const struct {
        const char* name;
        testing_engine::Session play;
    } runs[] = {
        {"game", uci_script::PlayGame},
        {"input ends", uci_script::PlayUntilInputEnds},
        {"awkward lines", uci_script::PlayAwkwardLines},
        {"stray ponderhits", uci_script::PlayStrayPonderHits},
        {"threads", uci_script::PlayThreadedSearches},
    };
    if (testing_engine::Sanitized()) uci_script::StopReplyLimitMs = 10 * uci_script::StopReplyMs;
    for (const auto& run : runs) {
        const uci_script::Transcript t = testing_engine::PlaySession({TORVANELL_BINARY}, run.play);
        EXPECT_TRUE(t.failures.empty()) << run.name << ":\n" << Joined(t.failures);
        if (run.play == uci_script::PlayGame) {
            // 20 root moves and the summary; the search's variations and its move.
            EXPECT_EQ(t.perft.size(), 21u);
            EXPECT_EQ(t.perft.back(), "Nombre de noeuds : 405385");
            ASSERT_FALSE(t.search.empty());
            EXPECT_TRUE(t.search.back().starts_with("bestmove ")) << t.search.back();
        }
    }
}

TEST(Session, TimesAndProgressLinesAreCutFromTheComparedLines) {
    const struct { const char* line; const char* kept; } cases[] = {
        {"info depth 5 seldepth 9 currmove e7e5 currmovenumber 2 score cp 12 time 31 nodes 900 nps 29032 hashfull 0 pv e7e5 g1f3",
         "info depth 5 seldepth 9 currmove e7e5 currmovenumber 2 score cp 12 time T nodes 900 hashfull 0 pv e7e5 g1f3"},
        {"info depth 1 seldepth 1 currmove e7e5 currmovenumber 1 score cp 3 time 0 nodes 20 hashfull 0 pv e7e5",
         "info depth 1 seldepth 1 currmove e7e5 currmovenumber 1 score cp 3 time T nodes 20 hashfull 0 pv e7e5"},
        {"info depth 9 seldepth 14 currmove b1c3 currmovenumber 7 time 1002 nodes 9000 nps 8982 hashfull 3", ""},
        {"bestmove e7e5 ponder g1f3", "bestmove e7e5 ponder g1f3"},
    };
    for (const auto& c : cases) EXPECT_EQ(uci_script::WithoutTimes(c.line), c.kept) << c.line;
}
