// shell/info_lines.h — the text of moves and the three "info" line builders.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "position/state.h"

namespace shell {

// "a1".."h8" by Square (index 0 unused).
extern const char* const SquareName[65];
// 2 -> "n", 3 -> "b", 4 -> "r", 5 -> "q"; anything else "".
const char* PromotionLetter(int kind);
// Origin, destination, promotion letter: "e2e4", "e7e8q".
std::string MoveText(int from, int to, int promo);
// "q" -> 5, "r" -> 4, "b" -> 3, "n" -> 2; anything else -1.
int PromotionOfLetter(char letter);
// Reads a move from the front of `text`: two squares, then a promotion letter when
// a fifth character is there and is not a blank (-1 otherwise). False when either
// square is not a square.
bool ReadMoveText(std::string_view text, int& from, int& to, int& promo);

// A principal variation, first move first; cut at SearchMargin moves.
struct PvMove {
    uint8_t to;
    uint8_t promo;  // 255 none
    uint8_t from;
};
struct PvLine {
    int32_t count;
    PvMove moves[position::SearchMargin];
};

// Info state written by the search driver and the searches.
extern int32_t IterationDepth;
extern int32_t SelDepth;
extern uint64_t InfoStartTime;
extern uint64_t LastInfoTime;
extern std::string LastPvText;
extern std::string PvFirstMove;

std::string FormatSearchInfo(int moveNumber, const char* moveText);
std::string FormatQuiescenceInfo();
// Empty when the variation is the last one printed or a beginning of it.
std::string FormatPvInfo(const PvLine& line, int16_t score, int moveNumber, const char* moveText);

}  // namespace shell
