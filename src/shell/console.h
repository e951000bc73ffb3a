// shell/console.h — line input and output over file descriptors 0 and 1.
#pragma once
#include <cstdint>
#include <deque>
#include <string>

namespace shell {

// Fetches the descriptors; nothing else needs setting up on this system.
void ConsoleSetup();

// Writes one line plus a line feed with a single write.
void WriteLine(const std::string& line);

// Milliseconds from a monotonic clock.
uint64_t ClockMs();

// Non-blocking: true when a whole line (or the end of input) is waiting.
bool InputAvailable();
// Takes the waiting line, trimmed of bytes <= 32 at both ends and cut at a NUL.
std::string ReadInput();
// True once standard input has reached its end and every line has been taken.
bool InputEnded();

// Idles the thread between polls.
void IdleSleep();

// Lines read during a search that the command loop still has to carry out.
extern std::deque<std::string> PendingLines;

// Reads and interprets lines until "quit", "q" or the end of input.
void CommandLoop();

}  // namespace shell
