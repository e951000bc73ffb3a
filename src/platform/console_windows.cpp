// The console over the Windows standard handles. Standard input is one of three
// kinds, told apart at the first poll:
//   - a console window: its event queue says when a typed line is complete;
//   - a pipe (how a GUI starts us): PeekNamedPipe counts the bytes waiting;
//   - anything else (a file, the NUL device, or a POSIX pipe when we run under
//     Wine, where PeekNamedPipe is not supported): a thread of this file blocks in
//     ReadFile and hands the bytes over. The engine above stays single-threaded.
// Nothing goes through the C runtime, whose text mode would turn LF into CR LF.
#include <windows.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/line_buffer.h"

namespace platform {

namespace {

enum class InputKind { Undecided, Console, Pipe, Reader };

HANDLE InputHandle = nullptr;
HANDLE OutputHandle = nullptr;
bool HandlesTaken = false;
InputKind Kind = InputKind::Undecided;

constexpr DWORD ReadChunk = 65536;
constexpr DWORD ConsoleChunk = 8192;  // a console read takes one typed line at most
constexpr DWORD IdleMs = 20;
constexpr DWORD IdleStepMs = 1;
constexpr DWORD WindowSizeEvents = 0x8;  // ENABLE_WINDOW_INPUT
constexpr DWORD MouseEvents = 0x10;      // ENABLE_MOUSE_INPUT
constexpr char CtrlZ = 0x1a;

// What the reader thread has read and the poll has not yet taken. Never freed: the
// thread may still sit in ReadFile while the process ends.
struct ReaderShared {
    std::mutex lock;
    std::condition_variable arrived;
    std::string bytes;
    bool ended = false;
};
ReaderShared* Reader = nullptr;

void TakeHandles() {
    if (HandlesTaken) return;
    HandlesTaken = true;
    InputHandle = GetStdHandle(STD_INPUT_HANDLE);
    OutputHandle = GetStdHandle(STD_OUTPUT_HANDLE);
}

bool NoHandle(HANDLE h) { return h == nullptr || h == INVALID_HANDLE_VALUE; }

// ---- reader thread ----------------------------------------------------------------

void ReadUntilEnd(HANDLE input, ReaderShared* shared) {
    std::vector<char> chunk(ReadChunk);
    for (;;) {
        DWORD got = 0;
        const BOOL ok = ReadFile(input, chunk.data(), ReadChunk, &got, nullptr);
        std::lock_guard<std::mutex> hold(shared->lock);
        if (!ok || got == 0) {
            shared->ended = true;  // end of file, a closed pipe or a broken handle
            shared->arrived.notify_all();
            return;
        }
        shared->bytes.append(chunk.data(), got);
        shared->arrived.notify_all();
    }
}

void StartReader() {
    Kind = InputKind::Reader;
    Reader = new ReaderShared;
    std::thread(ReadUntilEnd, InputHandle, Reader).detach();
}

void FillFromReader() {
    std::lock_guard<std::mutex> hold(Reader->lock);
    if (!Reader->bytes.empty()) {
        line_buffer::Append(Reader->bytes.data(), Reader->bytes.size());
        Reader->bytes.clear();
    }
    if (Reader->ended) line_buffer::MarkEnded();
}

// ---- pipe -------------------------------------------------------------------------

// Bytes waiting in the pipe; false when the pipe is closed or broken.
bool PipeWaiting(DWORD& waiting) {
    waiting = 0;
    return PeekNamedPipe(InputHandle, nullptr, 0, nullptr, &waiting, nullptr) != 0;
}

// Reads only what PeekNamedPipe says is there, so no read ever blocks.
void FillFromPipe() {
    static char chunk[ReadChunk];  // static: the search may poll from deep recursion
    while (!line_buffer::Ended()) {
        DWORD waiting = 0;
        if (!PipeWaiting(waiting)) {
            line_buffer::MarkEnded();  // ERROR_BROKEN_PIPE: the writer has gone
            return;
        }
        if (waiting == 0) return;
        DWORD got = 0;
        if (!ReadFile(InputHandle, chunk, waiting < ReadChunk ? waiting : ReadChunk, &got, nullptr)) {
            line_buffer::MarkEnded();
            return;
        }
        if (got > 0 && line_buffer::Append(chunk, got)) return;
    }
}

// ---- console ----------------------------------------------------------------------

// True when a key-down Enter is among the waiting events: a read in line mode then
// returns at once. Until then the typed keys stay queued, and nothing blocks.
bool ConsoleLineTyped(DWORD& events) {
    static std::vector<INPUT_RECORD> records;
    events = 0;
    if (!GetNumberOfConsoleInputEvents(InputHandle, &events) || events == 0) return false;
    if (records.size() < events) records.resize(events);
    DWORD seen = 0;
    if (!PeekConsoleInputA(InputHandle, records.data(), events, &seen)) return false;
    for (DWORD i = 0; i < seen; ++i) {
        const INPUT_RECORD& r = records[i];
        if (r.EventType != KEY_EVENT || !r.Event.KeyEvent.bKeyDown) continue;
        if (r.Event.KeyEvent.wVirtualKeyCode == VK_RETURN || r.Event.KeyEvent.uChar.AsciiChar == '\r') return true;
    }
    return false;
}

void FillFromConsole() {
    static char chunk[ConsoleChunk];
    DWORD events = 0;
    if (line_buffer::Ended() || !ConsoleLineTyped(events)) return;
    // A line longer than the chunk comes in several reads; the console holds the rest
    // of it, so the following reads do not wait either.
    for (;;) {
        DWORD got = 0;
        // Ctrl-Z then Enter ends the input: Windows reads it as no bytes, Wine as the
        // character itself.
        if (!ReadFile(InputHandle, chunk, ConsoleChunk, &got, nullptr) || got == 0 || chunk[0] == CtrlZ) {
            line_buffer::MarkEnded();
            return;
        }
        if (line_buffer::Append(chunk, got) || got < ConsoleChunk) return;
    }
}

// Decides once how standard input is polled, at the first poll: the bench, which
// never reads input, must not start a reader on it.
void DecideInputKind() {
    if (Kind != InputKind::Undecided) return;
    TakeHandles();
    DWORD mode = 0;
    DWORD waiting = 0;
    if (NoHandle(InputHandle)) {
        Kind = InputKind::Pipe;
        line_buffer::MarkEnded();  // started without standard input
    } else if (GetConsoleMode(InputHandle, &mode)) {
        Kind = InputKind::Console;
    } else if (PipeWaiting(waiting) || GetLastError() == ERROR_BROKEN_PIPE) {
        Kind = InputKind::Pipe;
    } else {
        StartReader();
    }
}

void FillBuffer() {
    DecideInputKind();
    switch (Kind) {
        case InputKind::Console: FillFromConsole(); break;
        case InputKind::Pipe: FillFromPipe(); break;
        case InputKind::Reader: FillFromReader(); break;
        case InputKind::Undecided: break;
    }
}

}  // namespace

// The handles never change while we run, so only the first call does anything.
void ConsoleSetup() {
    static bool done = false;
    if (done) return;
    done = true;
    TakeHandles();
    DWORD mode = 0;
    if (NoHandle(InputHandle) || !GetConsoleMode(InputHandle, &mode)) return;
    // Window-size and mouse events would only fill the queue; line input and echo
    // stay as the user has them.
    SetConsoleMode(InputHandle, mode & ~(WindowSizeEvents | MouseEvents));
    FlushConsoleInputBuffer(InputHandle);
}

void WriteLine(const std::string& line) {
    TakeHandles();
    std::string out;
    out.reserve(line.size() + 1);
    out.append(line);
    out.push_back('\n');
    const char* data = out.data();
    DWORD left = static_cast<DWORD>(out.size());
    // One call normally writes everything; a pipe may take less at a time.
    while (left > 0) {
        DWORD put = 0;
        if (!WriteFile(OutputHandle, data, left, &put, nullptr) || put == 0) return;  // nobody reads any more
        data += put;
        left -= put;
    }
}

bool InputAvailable() {
    if (line_buffer::LineWaiting()) return true;
    FillBuffer();
    return line_buffer::LineWaiting();
}

std::string ReadInput() { return line_buffer::TakeLine(); }

bool InputEnded() { return line_buffer::Drained(); }

// Sleeps the idle step, but wakes soon after input arrives.
void IdleSleep() {
    DecideInputKind();
    if (line_buffer::Ended()) return;
    switch (Kind) {
        case InputKind::Reader: {
            std::unique_lock<std::mutex> hold(Reader->lock);
            Reader->arrived.wait_for(hold, std::chrono::milliseconds(IdleMs),
                                     [] { return !Reader->bytes.empty() || Reader->ended; });
            break;
        }
        case InputKind::Console: {
            // The console handle is signalled while events wait; once some wait
            // (a line being typed) it stays signalled, so plain sleep then.
            DWORD events = 0;
            if (GetNumberOfConsoleInputEvents(InputHandle, &events) && events == 0)
                WaitForSingleObject(InputHandle, IdleMs);
            else
                Sleep(IdleMs);
            break;
        }
        case InputKind::Pipe: {
            // A pipe cannot be waited on: short sleeps, each followed by a peek.
            const uint64_t start = ClockMs();
            DWORD waiting = 0;
            do {
                Sleep(IdleStepMs);
                if (!PipeWaiting(waiting) || waiting > 0) break;
            } while (ClockMs() - start < IdleMs);
            break;
        }
        case InputKind::Undecided: Sleep(IdleMs); break;
    }
}

}  // namespace platform
