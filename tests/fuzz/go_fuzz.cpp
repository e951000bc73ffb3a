// Fuzz target: the limits of a "go" line, read without running a search. A model
// reads the line as the protocol's words are documented: the value of a keyword is
// the word after its first occurrence, a decimal number whose magnitude past the
// 32-bit range saturates (a wrong word is no value); the first of movetime, depth
// and nodes decides, with the placeholder clocks for depth and nodes, and only
// without them do wtime, btime, winc and binc count. The limits must be exactly
// the model's, and the fields no keyword of the line sets keep their ranges.
#include <cstdint>
#include <string>

#include "fuzz_checks.h"
#include "platform/line_buffer.h"
#include "uci/fuzz_limits.h"
#include "uci/go_command.h"

namespace {

constexpr const char* Target = "go_fuzz";
constexpr int32_t PlaceholderClock = 1000;
constexpr int32_t DefaultNodes = 100000;

bool Holds(std::string_view line, std::string_view word) { return line.find(word) != std::string_view::npos; }

// The decimal text as a saturated 32-bit value, compared digit by digit.
bool ModelNumber(std::string_view word, int32_t& value) {
    bool negative = false;
    if (!word.empty() && (word[0] == '+' || word[0] == '-')) {
        negative = word[0] == '-';
        word.remove_prefix(1);
    }
    if (word.empty()) return false;
    for (const char c : word)
        if (c < '0' || c > '9') return false;
    while (word.size() > 1 && word[0] == '0') word.remove_prefix(1);
    const std::string_view limit = negative ? "2147483648" : "2147483647";
    if (word.size() > limit.size() || (word.size() == limit.size() && word > limit)) {
        value = negative ? INT32_MIN : INT32_MAX;
        return true;
    }
    int64_t magnitude = 0;
    for (const char c : word) magnitude = magnitude * 10 + (c - '0');
    value = static_cast<int32_t>(negative ? -magnitude : magnitude);
    return true;
}

int32_t ModelValue(std::string_view line, std::string_view keyword, int32_t fallback) {
    const size_t at = line.find(keyword);
    if (at == std::string_view::npos) return fallback;
    std::string_view rest = platform::TrimControls(line.substr(at + keyword.size()));
    rest = rest.substr(0, rest.find(' '));
    int32_t value = fallback;
    return ModelNumber(rest, value) ? value : fallback;
}

search::Limits ModelLimits(std::string_view line) {
    search::Limits m;
    m.ponder = Holds(line, "ponder");
    m.infinite = Holds(line, "infinite");
    const bool clocks = !Holds(line, "movetime") && !Holds(line, "depth") && !Holds(line, "nodes");
    if (Holds(line, "movetime")) {
        m.fixedMoveTime = true;
        m.moveTime = ModelValue(line, "movetime", 0);
    } else if (Holds(line, "depth")) {
        m.depth = ModelValue(line, "depth", 0);
        if (m.depth == 0) m.depth = 1;
    } else if (Holds(line, "nodes")) {
        m.nodes = ModelValue(line, "nodes", 0);
        if (m.nodes == 0) m.nodes = DefaultNodes;
    }
    if (clocks) {
        m.whiteTime = ModelValue(line, "wtime", PlaceholderClock);
        m.blackTime = ModelValue(line, "btime", PlaceholderClock);
        m.whiteIncrement = ModelValue(line, "winc", 0);
        m.blackIncrement = ModelValue(line, "binc", 0);
    } else if (!m.fixedMoveTime) {
        m.whiteTime = m.blackTime = m.whiteIncrement = m.blackIncrement = PlaceholderClock;
    }
    // The fuzz build's node cap, as the engine applies it.
    if (m.nodes <= 0 || m.nodes > uci::FuzzNodeCap) m.nodes = uci::FuzzNodeCap;
    return m;
}

void Expect(bool same, const char* field, int64_t got, int64_t wanted, const std::string& line) {
    if (same) return;
    fuzz::Fail(Target, std::string(field) + " " + std::to_string(got) + ", expected " + std::to_string(wanted) +
                           ", for: " + line);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view piece = fuzz::AsText(data, size);
    // As the command loop hands a line over: up to a line end or NUL, trimmed.
    piece = piece.substr(0, piece.find_first_of(std::string_view("\n\r\0", 3)));
    const std::string line(platform::TrimControls("go" + std::string(piece)));

    const search::Limits got = uci::GoLimits(line);
    const search::Limits want = ModelLimits(line);
#define TORVANELL_EXPECT_FIELD(f) Expect(got.f == want.f, #f, got.f, want.f, line)
    TORVANELL_EXPECT_FIELD(depth);
    TORVANELL_EXPECT_FIELD(nodes);
    TORVANELL_EXPECT_FIELD(fixedMoveTime);
    TORVANELL_EXPECT_FIELD(moveTime);
    TORVANELL_EXPECT_FIELD(whiteTime);
    TORVANELL_EXPECT_FIELD(blackTime);
    TORVANELL_EXPECT_FIELD(whiteIncrement);
    TORVANELL_EXPECT_FIELD(blackIncrement);
    TORVANELL_EXPECT_FIELD(infinite);
    TORVANELL_EXPECT_FIELD(ponder);
#undef TORVANELL_EXPECT_FIELD
    // Fields the line's words may set in other ways must still make sense.
    Expect(got.mate >= 0, "mate", got.mate, 0, line);
    Expect(got.multiPv >= 1, "multiPv", got.multiPv, 1, line);
    Expect(got.searchMoveCount >= 0 && got.searchMoveCount <= search::MaxRootChoices, "searchMoveCount",
           got.searchMoveCount, 0, line);
    return 0;
}
