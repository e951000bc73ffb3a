// platform/console.h — line input and output on the standard handles.
//
// The engine above sees lines only: whether a whole one is waiting, taking it, and
// writing one. How the bytes arrive (a pipe, a terminal, a console window) is this
// layer's business alone.
#pragma once
#include <string>

namespace platform {

// Takes the standard handles; repeated at the start of every search.
void ConsoleSetup();

// Writes one line plus a single line feed, in one write, unbuffered. A failed
// write (nobody reading any more) is ignored.
void WriteLine(const std::string& line);

// Non-blocking: true when a whole line (or the end of input) is waiting.
bool InputAvailable();
// Takes the waiting line, cut at a NUL and trimmed of bytes <= 32 at both ends.
// Empty when no whole line is waiting.
std::string ReadInput();
// True once standard input has reached its end and every line has been taken.
bool InputEnded();

// Idles the thread between polls for at most the idle step (20 ms), waking early
// when input arrives.
void IdleSleep();

}  // namespace platform
