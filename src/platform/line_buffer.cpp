// A line is handed out only once it is whole, whatever its length: CR, LF or CR LF
// end it, and a CR LF leaves an empty line behind, which the interpreter ignores.
#include "platform/line_buffer.h"

#include <cstring>

namespace platform {

std::string_view TrimControls(std::string_view text) {
    size_t begin = 0, end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= 32) ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32) --end;
    return text.substr(begin, end - begin);
}

namespace line_buffer {

namespace {

std::string Buffer;    // bytes read and not yet handed out start at BufferStart
size_t BufferStart = 0;
size_t ScannedTo = 0;  // no line end lies in [BufferStart, ScannedTo)
bool EndOfInput = false;

constexpr size_t CompactAbove = 65536;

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

// Drops the bytes already handed out once they make up most of the buffer.
void Compact() {
    if (BufferStart == Buffer.size()) {
        Buffer.clear();
        BufferStart = ScannedTo = 0;
    } else if (BufferStart > CompactAbove && BufferStart * 2 > Buffer.size()) {
        Buffer.erase(0, BufferStart);
        ScannedTo -= BufferStart;
        BufferStart = 0;
    }
}

}  // namespace

bool Append(const char* bytes, size_t count) {
    Buffer.append(bytes, count);
    return std::memchr(bytes, '\n', count) || std::memchr(bytes, '\r', count);
}

void MarkEnded() { EndOfInput = true; }
bool Ended() { return EndOfInput; }

bool LineWaiting() { return FindLineEnd() != std::string::npos || EndOfInput; }

std::string TakeLine() {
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

bool Drained() { return EndOfInput && BufferStart == Buffer.size(); }

void Reset() {
    Buffer.clear();
    Buffer.shrink_to_fit();
    BufferStart = ScannedTo = 0;
    EndOfInput = false;
}

}  // namespace line_buffer
}  // namespace platform
