// platform/line_buffer.h — the input bytes gathered and handed out line by line.
// Shared by every system's console: only how the bytes are fetched differs.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Removes the bytes 0..32 (blanks, tabs, line ends, other controls) at both ends.
std::string_view TrimControls(std::string_view text);

namespace line_buffer {

// Adds bytes just read; true when they hold a line end.
bool Append(const char* bytes, size_t count);
// Marks the end of input: a last line without its line end is then whole.
void MarkEnded();
bool Ended();
// True when a whole line (or the end of input) is waiting.
bool LineWaiting();
// Takes the next line (see platform::ReadInput); empty when none is whole.
std::string TakeLine();
// True once the input has ended and every byte has been handed out.
bool Drained();
// Forgets every byte and the end of input: a new input starts (the fuzz console
// runs many inputs in one process).
void Reset();

}  // namespace line_buffer
}  // namespace platform
