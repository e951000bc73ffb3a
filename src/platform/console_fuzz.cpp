// The console of the fuzz build (chosen by CMake instead of the system's): input
// from memory, output counted and dropped. The command loop and the search above
// run unchanged; only where the bytes come from differs.
#include "platform/console.h"
#include "platform/console_fuzz.h"
#include "platform/line_buffer.h"

#include <string_view>

namespace platform {

namespace {

const uint8_t* Input = nullptr;
size_t InputSize = 0;
size_t Delivered = 0;
int PieceIndex = 0;
fuzz_console::OutputTally Counts{};

// A writer's pieces: single bytes, short bursts, whole blocks, in a fixed cycle.
constexpr size_t PieceSizes[] = {4096, 1, 7, 64, 2, 512, 31, 65536};

// Hands over the next piece of input; the end of input once all of it is out.
void DeliverPiece() {
    if (line_buffer::Ended()) return;
    if (Delivered == InputSize) {
        line_buffer::MarkEnded();
        return;
    }
    size_t piece = PieceSizes[PieceIndex];
    PieceIndex = (PieceIndex + 1) % static_cast<int>(std::size(PieceSizes));
    if (piece > InputSize - Delivered) piece = InputSize - Delivered;
    line_buffer::Append(reinterpret_cast<const char*>(Input + Delivered), piece);
    Delivered += piece;
}

}  // namespace

namespace fuzz_console {

void SetInput(const uint8_t* bytes, size_t count) {
    line_buffer::Reset();
    Input = bytes;
    InputSize = count;
    Delivered = 0;
    PieceIndex = 0;
    Counts = OutputTally{};
}

const OutputTally& Tally() { return Counts; }

}  // namespace fuzz_console

void ConsoleSetup() {}

void WriteLine(const std::string& line) {
    ++Counts.lines;
    if (line == "readyok") ++Counts.readyOk;
    if (std::string_view(line).starts_with("bestmove ")) ++Counts.bestMoves;
}

bool InputAvailable() {
    if (line_buffer::LineWaiting()) return true;
    DeliverPiece();
    return line_buffer::LineWaiting();
}

std::string ReadInput() { return line_buffer::TakeLine(); }

bool InputEnded() { return line_buffer::Drained(); }

// Nothing to wait for: the next poll brings the next piece.
void IdleSleep() {}

}  // namespace platform
