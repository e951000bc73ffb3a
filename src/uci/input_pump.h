// uci/input_pump.h — the one place that reads standard input: between searches, while
// a search runs, and while a finished infinite or ponder search holds its answer.
#pragma once
#include <deque>
#include <string>

namespace uci {

// Lines read during a search that the command loop still has to carry out.
extern std::deque<std::string> PendingLines;
// Set once "quit" (or the end of input) arrived during a search: the lines queued
// before it are still carried out, every search among them stops at once, and then
// the engine ends.
extern bool QuitRequested;

// The next line for the command loop: queued lines first, then a waiting one (empty
// at the end of input). False when nothing is waiting yet.
bool NextCommand(std::string& line);

// Acts on every whole line waiting while a search runs ("stop", "quit", "ponderhit",
// "isready"; anything else is queued). False when the search must end.
bool PumpDuringSearch();

// Reads input, as a running search does, until the held answer of a finished
// infinite or ponder search is asked for: "stop", "quit", "ponderhit" or the end of
// input.
void HoldAnswer();

// Reads input as a running search does until the clock reads `deadline` (ms), or a
// stop, a quit or the end of input comes first.
void HoldUntil(uint64_t deadline);

}  // namespace uci
