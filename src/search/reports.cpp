#include "search/reports.h"

#include <cstdlib>

#include "hash/trans_table.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "position/move_text.h"
#include "search/margins.h"
#include "search/scores.h"
#include "search/search_state.h"
#include "search/thread_pool.h"

namespace search {

namespace {

// The nodes of every thread of the search.
uint64_t SearchedNodes() { return Thread().nodes + HelperNodes(); }

int32_t ElapsedMs() { return static_cast<int32_t>(platform::ClockMs() - Thread().infoStartTime); }

// The division by the milliseconds comes first, so the remainder is lost.
int64_t NodesPerSecond(int32_t elapsed) { return static_cast<int64_t>(SearchedNodes()) / elapsed * 1000; }

// Records in use per thousand of the four usable records of each bucket.
int64_t HashFullPermille() {
    if (hash::HashBuckets <= 0) return 0;
    const uint64_t filled = hash::HashFilled.load(std::memory_order_relaxed) + SharedTableFills();
    const uint64_t permille = (1000 * filled) / (4 * static_cast<uint64_t>(hash::HashBuckets));
    return permille > 1000 ? 1000 : static_cast<int64_t>(permille);
}

// " nps N" (left out when no time has passed) and " hashfull N".
void AppendSpeedAndFill(std::string& text, int32_t elapsed) {
    if (elapsed != 0) text.append(" nps ").append(std::to_string(NodesPerSecond(elapsed)));
    text.append(" hashfull ").append(std::to_string(HashFullPermille()));
}

void AppendDepths(std::string& text) {
    text.append("info depth ").append(std::to_string(Thread().iterationDepth));
    text.append(" seldepth ").append(std::to_string(Thread().selDepth));
}

void AppendCurrentMove(std::string& text, int moveNumber, const char* moveText) {
    text.append(" currmove ").append(moveText);
    text.append(" currmovenumber ").append(std::to_string(moveNumber));
}

void AppendScore(std::string& text, int16_t score) {
    // Widened before the absolute value is taken, as the lowest int16_t has no positive
    // counterpart in 16 bits.
    const int magnitude = std::abs(static_cast<int>(score));
    if (magnitude < MateReportThreshold) {
        text.append(" score cp ").append(std::to_string(score));
    } else {
        // Plies become moves, rounded down: a magnitude 6 or 7 below MateDistanceBase gives 3. The
        // sign goes back on afterwards, negative when the score is.
        const int distance = (MateDistanceBase - magnitude) / 2;
        text.append(" score mate ").append(std::to_string(score < 0 ? -distance : distance));
    }
}

void AppendVariation(std::string& text, const std::string& variation) {
    text.append(" pv ").append(variation, 0, variation.find_last_not_of(' ') + 1);
}

bool DueForProgress(uint64_t now) { return static_cast<int64_t>(now - Thread().lastInfoTime) >= ProgressIntervalMs; }

}  // namespace

// Helper threads report nothing.
void ReportProgress(uint64_t now) {
    if (!Thread().isMain || !DueForProgress(now)) return;
    const std::string text =
        FormatSearchInfo(Thread().rootMoveCount - Thread().rootMoveIndex + 1, PlyMoveText[position::RowOf(hash::SearchGeneration)]);
    if (text.empty()) return;
    platform::WriteLine(text);
    Thread().lastInfoTime = now;
}

void ReportQuiescenceProgress() {
    if (!Thread().isMain || !DueForProgress(platform::ClockMs())) return;
    platform::WriteLine(FormatQuiescenceInfo());
    Thread().lastInfoTime = platform::ClockMs();
}

void ReportVariation(const PvLine& line, int16_t score, int moveNumber, const char* moveText) {
    if (!Thread().isMain) return;
    const std::string variation = VariationText(line);
    // The same variation, or a beginning of it, has been reported already.
    if (Thread().tables->lastPvText.size() >= variation.size() && Thread().tables->lastPvText.compare(0, variation.size(), variation) == 0) return;
    Thread().tables->lastPvText = variation;
    platform::WriteLine(FormatPvInfo(variation, score, moveNumber, moveText));
    Thread().tables->pvFirstMove = variation.substr(0, 5);
}

void ReportMultiPvLine(const PvLine& line, int16_t score, int index) {
    platform::WriteLine(FormatMultiPvInfo(VariationText(line), score, index));
}

std::string FormatSearchInfo(int moveNumber, const char* moveText) {
    const int32_t elapsed = ElapsedMs();
    std::string text;
    AppendDepths(text);
    AppendCurrentMove(text, moveNumber, moveText);
    text.append(" time ").append(std::to_string(elapsed));
    text.append(" nodes ").append(std::to_string(SearchedNodes()));
    AppendSpeedAndFill(text, elapsed);
    return text;
}

std::string FormatQuiescenceInfo() {
    const int32_t elapsed = ElapsedMs();
    std::string text;
    AppendDepths(text);
    text.append(" nodes ").append(std::to_string(SearchedNodes()));
    AppendSpeedAndFill(text, elapsed);
    return text;
}

std::string VariationText(const PvLine& line) {
    std::string variation;
    for (int32_t i = 0; i < line.count && i < position::SearchMargin; ++i) {
        const PvMove& m = line.moves[i];
        // The space after each move, the last included, makes ReportVariation's prefix test match
        // whole moves only.
        variation.append(position::MoveText(m.from, m.to, m.promo)).push_back(' ');
    }
    return variation;
}

std::string FormatPvInfo(const std::string& variation, int16_t score, int moveNumber, const char* moveText) {
    const int32_t elapsed = ElapsedMs();
    const bool scored = score != NoScore;
    std::string text;
    AppendDepths(text);
    AppendCurrentMove(text, moveNumber, moveText);
    if (scored) AppendScore(text, score);
    text.append(" time ").append(std::to_string(elapsed));
    text.append(" nodes ").append(std::to_string(SearchedNodes()));
    AppendSpeedAndFill(text, elapsed);
    // The kept variation ends in a blank; the line a client parses does not.
    if (scored) AppendVariation(text, variation);
    return text;
}

std::string FormatMultiPvInfo(const std::string& variation, int16_t score, int index) {
    const int32_t elapsed = ElapsedMs();
    std::string text;
    AppendDepths(text);
    text.append(" multipv ").append(std::to_string(index));
    AppendScore(text, score);
    text.append(" time ").append(std::to_string(elapsed));
    text.append(" nodes ").append(std::to_string(SearchedNodes()));
    AppendSpeedAndFill(text, elapsed);
    AppendVariation(text, variation);
    return text;
}

}  // namespace search
