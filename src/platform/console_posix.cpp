// The console over descriptors 0 and 1. We read only after poll() says there is
// something to take, so no read ever blocks, and a pipe and a terminal behave alike.
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include "platform/console.h"
#include "platform/line_buffer.h"

namespace platform {

namespace {

int InputFd = 0;
int OutputFd = 1;

constexpr size_t ReadChunk = 65536;
constexpr int IdleMs = 20;

// Takes whatever is waiting on the input without blocking, until a line end has
// arrived or nothing more is ready.
void FillBuffer() {
    static char chunk[ReadChunk];  // static: the search may poll from deep recursion
    while (!line_buffer::Ended()) {
        pollfd p{InputFd, POLLIN, 0};
        const int ready = poll(&p, 1, 0);
        if (ready < 0) {
            if (errno == EINTR) continue;
            line_buffer::MarkEnded();
            return;
        }
        if (ready == 0) return;
        if (p.revents & POLLNVAL) {
            line_buffer::MarkEnded();
            return;
        }
        const ssize_t got = read(InputFd, chunk, sizeof chunk);
        if (got > 0) {
            if (line_buffer::Append(chunk, static_cast<size_t>(got))) return;
            continue;
        }
        if (got == 0) {
            line_buffer::MarkEnded();
            return;
        }
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return;
        line_buffer::MarkEnded();  // a broken input can never deliver another line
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

bool InputAvailable() {
    if (line_buffer::LineWaiting()) return true;
    FillBuffer();
    return line_buffer::LineWaiting();
}

std::string ReadInput() { return line_buffer::TakeLine(); }

bool InputEnded() { return line_buffer::Drained(); }

void IdleSleep() {
    // Sleeps the idle step, but wakes as soon as input arrives.
    if (line_buffer::Ended()) return;
    pollfd p{InputFd, POLLIN, 0};
    if (poll(&p, 1, IdleMs) < 0 && errno != EINTR) {
        const timespec step{0, IdleMs * 1000000L};
        nanosleep(&step, nullptr);
    }
}

}  // namespace platform
