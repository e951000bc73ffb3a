// Line input and output over descriptors 0 and 1.
//
// Input is gathered into a buffer of our own so that a line is handed out only once
// it is whole, whatever its length, and a pipe and a terminal behave alike: we read
// only after poll() says there is something to take, so no read ever blocks.
#include "shell/console.h"

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cstring>

#include "shell/number_text.h"

namespace shell {

std::deque<std::string> PendingLines;

namespace {

int InputFd = 0;
int OutputFd = 1;

std::string Buffer;         // bytes read and not yet handed out start at BufferStart
size_t BufferStart = 0;
size_t ScannedTo = 0;       // no line end lies in [BufferStart, ScannedTo)
bool EndOfInput = false;

constexpr size_t ReadChunk = 65536;
constexpr int IdleMs = 20;

// Position of the first CR or LF waiting, or npos.
size_t FindLineEnd() {
    const char* data = Buffer.data();
    for (size_t i = ScannedTo; i < Buffer.size(); ++i) {
        if (data[i] == '\n' || data[i] == '\r') {
            ScannedTo = i;
            return i;
        }
    }
    ScannedTo = Buffer.size();
    return std::string::npos;
}

// Takes whatever is waiting on the input without blocking, until a line end has
// arrived or nothing more is ready.
void FillBuffer() {
    static char chunk[ReadChunk];  // static: the search may poll from deep recursion
    while (!EndOfInput) {
        pollfd p{InputFd, POLLIN, 0};
        const int ready = poll(&p, 1, 0);
        if (ready < 0) {
            if (errno == EINTR) continue;
            EndOfInput = true;
            return;
        }
        if (ready == 0) return;
        if (p.revents & POLLNVAL) {
            EndOfInput = true;
            return;
        }
        const ssize_t got = read(InputFd, chunk, sizeof chunk);
        if (got > 0) {
            const size_t size = static_cast<size_t>(got);
            Buffer.append(chunk, size);
            if (std::memchr(chunk, '\n', size) || std::memchr(chunk, '\r', size)) return;
            continue;
        }
        if (got == 0) {
            EndOfInput = true;
            return;
        }
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return;
        EndOfInput = true;  // a broken input can never deliver another line
    }
}

// Drops the bytes already handed out once they make up most of the buffer.
void Compact() {
    if (BufferStart == Buffer.size()) {
        Buffer.clear();
        BufferStart = ScannedTo = 0;
    } else if (BufferStart > ReadChunk && BufferStart * 2 > Buffer.size()) {
        Buffer.erase(0, BufferStart);
        ScannedTo -= BufferStart;
        BufferStart = 0;
    }
}

}  // namespace

void ConsoleSetup() {
    InputFd = 0;
    OutputFd = 1;
    // A reader that went away must not kill the engine: the failed write is ignored
    // and the end of input then ends the engine in order.
    signal(SIGPIPE, SIG_IGN);
}

void WriteLine(const std::string& line) {
    std::string out;
    out.reserve(line.size() + 1);
    out.append(line);
    out.push_back('\n');
    const char* data = out.data();
    size_t left = out.size();
    while (left > 0) {
        const ssize_t put = write(OutputFd, data, left);
        if (put > 0) {
            data += put;
            left -= static_cast<size_t>(put);
            continue;
        }
        if (put < 0 && errno == EINTR) continue;
        if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // Standard output was left non-blocking by whoever started us.
            pollfd p{OutputFd, POLLOUT, 0};
            poll(&p, 1, 100);
            continue;
        }
        return;  // nobody is reading any more
    }
}

uint64_t ClockMs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
}

bool InputAvailable() {
    if (FindLineEnd() != std::string::npos) return true;
    FillBuffer();
    return FindLineEnd() != std::string::npos || EndOfInput;
}

std::string ReadInput() {
    const size_t end = FindLineEnd();
    size_t length;
    size_t consumed;
    if (end != std::string::npos) {
        length = end - BufferStart;
        consumed = length + 1;  // one line-end byte: a CR LF yields an empty line after
    } else if (EndOfInput) {
        length = consumed = Buffer.size() - BufferStart;  // a last line without its end
    } else {
        return std::string();
    }
    std::string_view text(Buffer.data() + BufferStart, length);
    const size_t nul = text.find('\0');
    if (nul != std::string_view::npos) text = text.substr(0, nul);
    std::string line(TrimControls(text));
    BufferStart += consumed;
    ScannedTo = BufferStart;
    Compact();
    return line;
}

bool InputEnded() { return EndOfInput && BufferStart == Buffer.size(); }

void IdleSleep() {
    // Sleeps the idle step, but wakes as soon as input arrives.
    if (EndOfInput) return;
    pollfd p{InputFd, POLLIN, 0};
    if (poll(&p, 1, IdleMs) < 0 && errno != EINTR) {
        const timespec step{0, IdleMs * 1000000L};
        nanosleep(&step, nullptr);
    }
}

}  // namespace shell
