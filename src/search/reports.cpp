#include "search/reports.h"

#include <cstdlib>

#include "hash/trans_table.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "position/move_text.h"
#include "search/margins.h"
#include "search/scores.h"
#include "search/search_state.h"

namespace search {

namespace {

int32_t ElapsedMs() { return static_cast<int32_t>(platform::ClockMs() - InfoStartTime); }

// The division by the milliseconds comes first, so the remainder is lost.
int64_t NodesPerSecond(int32_t elapsed) { return static_cast<int64_t>(NodeCount) / elapsed * 1000; }

// Records in use per thousand of the four usable records of each bucket.
int64_t HashFullPermille() {
    if (hash::HashBuckets <= 0) return 0;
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

void AppendScore(std::string& text, int16_t score) {
    const int magnitude = std::abs(static_cast<int>(score));
    if (magnitude < MateReportThreshold) {
        text.append(" score cp ").append(std::to_string(score));
    } else {
        const int distance = (MateDistanceBase - magnitude) / 2;
        text.append(" score mate ").append(std::to_string(score < 0 ? -distance : distance));
    }
}

void AppendVariation(std::string& text, const std::string& variation) {
    text.append(" pv ").append(variation, 0, variation.find_last_not_of(' ') + 1);
}

bool DueForProgress(uint64_t now) { return static_cast<int64_t>(now - LastInfoTime) >= ProgressIntervalMs; }

}  // namespace

void ReportProgress(uint64_t now) {
    if (!DueForProgress(now)) return;
    const std::string text =
        FormatSearchInfo(RootMoveCount - RootMoveIndex + 1, PlyMoveText[hash::SearchGeneration]);
    if (text.empty()) return;
    platform::WriteLine(text);
    LastInfoTime = now;
}

void ReportQuiescenceProgress() {
    if (!DueForProgress(platform::ClockMs())) return;
    platform::WriteLine(FormatQuiescenceInfo());
    LastInfoTime = platform::ClockMs();
}

void ReportVariation(const PvLine& line, int16_t score, int moveNumber, const char* moveText) {
    const std::string variation = VariationText(line);
    // The same variation, or a beginning of it, has been reported already.
    if (LastPvText.size() >= variation.size() && LastPvText.compare(0, variation.size(), variation) == 0) return;
    LastPvText = variation;
    platform::WriteLine(FormatPvInfo(variation, score, moveNumber, moveText));
    PvFirstMove = variation.substr(0, 5);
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
    text.append(" nodes ").append(std::to_string(NodeCount));
    AppendSpeedAndFill(text, elapsed);
    return text;
}

std::string FormatQuiescenceInfo() {
    const int32_t elapsed = ElapsedMs();
    std::string text;
    AppendDepths(text);
    text.append(" nodes ").append(std::to_string(NodeCount));
    AppendSpeedAndFill(text, elapsed);
    return text;
}

std::string VariationText(const PvLine& line) {
    std::string variation;
    for (int32_t i = 0; i < line.count && i < position::SearchMargin; ++i) {
        const PvMove& m = line.moves[i];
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
    text.append(" nodes ").append(std::to_string(NodeCount));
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
    text.append(" nodes ").append(std::to_string(NodeCount));
    AppendSpeedAndFill(text, elapsed);
    AppendVariation(text, variation);
    return text;
}

}  // namespace search
