/*
 * Pins the square numbers and move texts in both directions. Squares count along the ranks from a1
 * = 1 to h8 = 64, and -1 stands for an unreadable square or no promotion.
 */
#include <gtest/gtest.h>

#include "position/move_text.h"

using namespace position;

TEST(SquareFromText, ReadsOnlyTwoCharacterSquares) {
    const struct { const char* text; int expected; } cases[] = {
        {"a1", 1}, {"h1", 8}, {"e4", 29}, {"h8", 64},
        {"i1", -1}, {"a0", -1}, {"a9", -1}, {"E4", -1}, {"e44", -1}, {"", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(SquareFromText(c.text), c.expected) << c.text;
}

TEST(MoveText, NamesSquaresAndPromotions) {
    EXPECT_STREQ(SquareName[1], "a1");
    EXPECT_STREQ(SquareName[8], "h1");
    EXPECT_STREQ(SquareName[29], "e4");
    EXPECT_STREQ(SquareName[57], "a8");
    EXPECT_STREQ(SquareName[64], "h8");
    // Only kinds 2 to 5 have a letter, so MoveText can take either 255 or -1 for a move without
    // promotion.
    const struct { int kind; const char* letter; } letters[] = {
        {2, "n"}, {3, "b"}, {4, "r"}, {5, "q"}, {1, ""}, {6, ""}, {-1, ""}, {255, ""}, {0, ""}};
    for (const auto& c : letters) EXPECT_STREQ(PromotionLetter(c.kind), c.letter) << c.kind;
    EXPECT_EQ(MoveText(13, 29, 255), "e2e4");
    EXPECT_EQ(MoveText(5, 7, -1), "e1g1");
    EXPECT_EQ(MoveText(53, 61, 5), "e7e8q");
    EXPECT_EQ(MoveText(49, 57, 2), "a7a8n");
}

TEST(ReadMoveText, ReadsTwoSquaresAndALowerCasePromotionLetter) {
    const struct { const char* text; bool ok; int from, to, promo; } cases[] = {
        {"e2e4", true, 13, 29, -1},  {"e7e8q", true, 53, 61, 5}, {"a7a8n e2e4", true, 49, 57, 2},
        {"e2e4 e7e5", true, 13, 29, -1}, {"e7e8Q", true, 53, 61, -1}, {"e2e", false, 13, -1, -1},
        {"z2e4", false, -1, 29, -1}, {"", false, -1, -1, -1},
    };
    for (const auto& c : cases) {
        // No case expects 0, so this shows that all three outputs are written even on failure:
        // "z2e4" is refused, yet its second square still comes back as 29.
        int from = 0, to = 0, promo = 0;
        EXPECT_EQ(ReadMoveText(c.text, from, to, promo), c.ok) << c.text;
        EXPECT_EQ(from, c.from) << c.text;
        EXPECT_EQ(to, c.to) << c.text;
        EXPECT_EQ(promo, c.promo) << c.text;
    }
}
