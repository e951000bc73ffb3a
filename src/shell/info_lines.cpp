// The text of moves and the "info" lines the search reports with.
#include "shell/info_lines.h"

#include <cstdlib>

#include "hash/trans_table.h"
#include "position/setup.h"
#include "search/search_state.h"
#include "shell/console.h"

namespace shell {

const char* const SquareName[65] = {
    "",
    "a1", "b1", "c1", "d1", "e1", "f1", "g1", "h1",
    "a2", "b2", "c2", "d2", "e2", "f2", "g2", "h2",
    "a3", "b3", "c3", "d3", "e3", "f3", "g3", "h3",
    "a4", "b4", "c4", "d4", "e4", "f4", "g4", "h4",
    "a5", "b5", "c5", "d5", "e5", "f5", "g5", "h5",
    "a6", "b6", "c6", "d6", "e6", "f6", "g6", "h6",
    "a7", "b7", "c7", "d7", "e7", "f7", "g7", "h7",
    "a8", "b8", "c8", "d8", "e8", "f8", "g8", "h8",
};

int32_t IterationDepth = 0;
int32_t SelDepth = 0;
uint64_t InfoStartTime = 0;
uint64_t LastInfoTime = 0;
std::string LastPvText;
std::string PvFirstMove;

const char* PromotionLetter(int kind) {
    switch (kind) {
        case position::Knight: return "n";
        case position::Bishop: return "b";
        case position::Rook: return "r";
        case position::Queen: return "q";
        default: return "";
    }
}

std::string MoveText(int from, int to, int promo) {
    // A square outside 1 to 64 adds no text, so the name table is not indexed out of bounds; from
    // 0 and to 0 without a promotion give an empty string.
    auto name = [](int square) { return square >= 1 && square <= 64 ? SquareName[square] : ""; };
    std::string text;
    text.reserve(5);
    text.append(name(from)).append(name(to)).append(PromotionLetter(promo));
    return text;
}

int PromotionOfLetter(char letter) {
    switch (letter) {
        case 'q': return position::Queen;
        case 'r': return position::Rook;
        case 'b': return position::Bishop;
        case 'n': return position::Knight;
        default: return -1;
    }
}

bool ReadMoveText(std::string_view text, int& from, int& to, int& promo) {
    from = text.size() >= 2 ? position::SquareFromText(text.substr(0, 2)) : position::NoSquare;
    to = text.size() >= 4 ? position::SquareFromText(text.substr(2, 2)) : position::NoSquare;
    // An unknown fifth letter gives -1, just like no letter at all, and the result depends on the
    // squares alone: "e2e4x" reads as e2e4 without promotion.
    promo = text.size() >= 5 && text[4] != ' ' ? PromotionOfLetter(text[4]) : -1;
    return from != position::NoSquare && to != position::NoSquare;
}

namespace {

// The difference is narrowed to 32 bits, which holds about 24 days of milliseconds. InfoStartTime
// must come from the same clock.
int32_t ElapsedMs() { return static_cast<int32_t>(ClockMs() - InfoStartTime); }

// The division by the milliseconds comes first, so the remainder is lost.
int64_t NodesPerSecond(int32_t elapsed) {
    // Needs a nonzero elapsed, which AppendSpeedAndFill checks first. With 2999 nodes in 1000 ms,
    // 2999 / 1000 gives 2 and the result is 2000; fewer nodes than milliseconds give 0.
    return static_cast<int64_t>(search::NodeCount) / elapsed * 1000;
}

int64_t HashFullPermille() {
    if (hash::HashBuckets <= 0) return 0;
    // The capacity is taken as four per bucket: 500 filled with 1000 buckets give 500000 / 4000 =
    // 125. Zero buckets must be turned away first, or this would divide by zero.
    const uint64_t permille = (1000 * hash::HashFilled) / (4 * static_cast<uint64_t>(hash::HashBuckets));
    return permille > 1000 ? 1000 : static_cast<int64_t>(permille);
}

// " nps N" (left out when no time has passed) and " hashfull N".
void AppendSpeedAndFill(std::string& text, int32_t elapsed) {
    if (elapsed != 0) text.append(" nps ").append(std::to_string(NodesPerSecond(elapsed)));
    text.append(" hashfull ").append(std::to_string(HashFullPermille()));
}

void AppendDepths(std::string& text) {
    text.append("info depth ").append(std::to_string(IterationDepth));
    text.append(" seldepth ").append(std::to_string(SelDepth));
}

void AppendCurrentMove(std::string& text, int moveNumber, const char* moveText) {
    text.append(" currmove ").append(moveText);
    text.append(" currmovenumber ").append(std::to_string(moveNumber));
}

}  // namespace

std::string FormatSearchInfo(int moveNumber, const char* moveText) {
    const int32_t elapsed = ElapsedMs();
    std::string text;
    AppendDepths(text);
    AppendCurrentMove(text, moveNumber, moveText);
    text.append(" time ").append(std::to_string(elapsed));
    text.append(" nodes ").append(std::to_string(search::NodeCount));
    AppendSpeedAndFill(text, elapsed);
    return text;
}

std::string FormatQuiescenceInfo() {
    const int32_t elapsed = ElapsedMs();
    std::string text;
    AppendDepths(text);
    text.append(" nodes ").append(std::to_string(search::NodeCount));
    AppendSpeedAndFill(text, elapsed);
    return text;
}

std::string FormatPvInfo(const PvLine& line, int16_t score, int moveNumber, const char* moveText) {
    std::string pv;
    // The second bound keeps the loop inside the moves array even when count is larger.
    for (int32_t i = 0; i < line.count && i < position::SearchMargin; ++i) {
        const PvMove& m = line.moves[i];
        // The blank after each move makes the comparison below work on whole moves: "e7e8 " is no
        // beginning of "e7e8q ". An empty variation counts as a beginning of whatever came last
        // and so yields no report.
        pv.append(MoveText(m.from, m.to, m.promo)).push_back(' ');
    }
    // The same variation, or a beginning of it, has been reported already.
    if (LastPvText.size() >= pv.size() && LastPvText.compare(0, pv.size(), pv) == 0) return std::string();
    LastPvText = pv;

    const int32_t elapsed = ElapsedMs();
    // -32767 marks a variation without a score: the line then carries neither score nor pv, yet
    // LastPvText and PvFirstMove are still updated.
    const bool scored = score != -32767;
    std::string text;
    AppendDepths(text);
    AppendCurrentMove(text, moveNumber, moveText);
    if (scored) {
        const int magnitude = std::abs(static_cast<int>(score));
        if (magnitude < 14500) {
            text.append(" score cp ").append(std::to_string(score));
        } else {
            // From 14500 up, the gap to 15000 is the distance to mate in plies, halved here to
            // moves: 14996 gives (15000 - 14996) / 2 = 2, and -14996 is printed as "mate -2".
            const int distance = (15000 - magnitude) / 2;
            text.append(" score mate ").append(std::to_string(score < 0 ? -distance : distance));
        }
    }
    text.append(" time ").append(std::to_string(elapsed));
    text.append(" nodes ").append(std::to_string(search::NodeCount));
    AppendSpeedAndFill(text, elapsed);
    if (scored) text.append(" pv ").append(pv);
    // Five characters take in a promotion letter, as in "e7e8q", while a plain move keeps its
    // trailing blank, as in "e2e4 ".
    PvFirstMove = pv.substr(0, 5);
    return text;
}

}  // namespace shell
