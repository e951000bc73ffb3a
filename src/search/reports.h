// search/reports.h — the "info" lines a search writes: its periodic progress and
// each new principal variation.
#pragma once
#include <cstdint>
#include <string>

#include "search/pv_line.h"

namespace search {

// The progress line of the full-width searches, written when a second has passed
// since the last periodic line; `now` is a fresh clock reading.
void ReportProgress(uint64_t now);
// The same for the quiescence search, without the move being searched.
void ReportQuiescenceProgress();
// Writes the principal variation unless it, or a longer line beginning with it,
// is the one last reported; then it becomes the last, and its first move the one
// to play (Thread().tables->pvFirstMove).
void ReportVariation(const PvLine& line, int16_t score, int moveNumber, const char* moveText);

// One line of a MultiPV iteration: "info depth D seldepth S multipv I score ... pv ...".
void ReportMultiPvLine(const PvLine& line, int16_t score, int index);

// The builders behind them; they read the search state but change nothing.
std::string FormatSearchInfo(int moveNumber, const char* moveText);
std::string FormatQuiescenceInfo();
// The moves of a variation, each followed by a blank: "e2e4 e7e5 ".
std::string VariationText(const PvLine& line);
// The principal-variation line for `variation`; a score of NoScore leaves out both
// the score and the variation.
std::string FormatPvInfo(const std::string& variation, int16_t score, int moveNumber, const char* moveText);
std::string FormatMultiPvInfo(const std::string& variation, int16_t score, int index);

}  // namespace search
