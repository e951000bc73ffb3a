#include "search/strength.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// How often each of four candidates is picked over many draws.
std::array<int, 4> Picks(int32_t elo, const int16_t (&scores)[4], int draws) {
    std::array<int, 4> picks{};
    uint64_t seed = 12345;
    for (int i = 0; i < draws; ++i) ++picks[search::ChooseCandidate(scores, 4, elo, seed)];
    return picks;
}

}  // namespace

TEST(ChooseCandidate, TheWeakerThePlayerTheMoreOftenAnInferiorMove) {
    const int16_t scores[4] = {50, 30, 0, -200};
    const auto strong = Picks(1700, scores, 10000);
    const auto weak = Picks(1200, scores, 10000);
    EXPECT_GT(strong[0], weak[0]);
    EXPECT_LT(strong[1] + strong[2], weak[1] + weak[2]);
    // Two pawns down is rare even at the bottom, and the best move is the likeliest.
    EXPECT_LT(weak[3], 500);
    EXPECT_GT(weak[0], weak[1]);
}

TEST(ChooseCandidate, TheSameSeedTheSameChoiceAndAMateInOneAlwaysFrom1400) {
    const int16_t scores[4] = {40, 35, 30, 25};
    uint64_t a = 99, b = 99;
    for (int i = 0; i < 50; ++i) EXPECT_EQ(search::ChooseCandidate(scores, 4, 1300, a), search::ChooseCandidate(scores, 4, 1300, b));
    const int16_t mate[4] = {14998, 300, 200, 100};
    uint64_t seed = 7;
    for (int i = 0; i < 200; ++i) EXPECT_EQ(search::ChooseCandidate(mate, 4, 1400, seed), 0);
    EXPECT_EQ(search::ChooseCandidate(scores, 1, 1200, seed), 0);
}

TEST(StrengthNodes, GrowWithTheRating) {
    int32_t last = 0;
    for (int32_t elo = search::WeakestElo; elo <= search::StrongestLimitedElo; elo += 50) {
        EXPECT_GT(search::StrengthNodes(elo), last) << elo;
        last = search::StrengthNodes(elo);
    }
}
