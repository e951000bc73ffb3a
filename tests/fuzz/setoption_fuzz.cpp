// Fuzz target: setoption, every option and value, with memory of a size the input
// chooses. The first byte sets the memory the tables may take (from just enough for
// the smallest tables up to plenty), the rest is the line after "setoption name ".
// A model reads the line as documented: the name up to the first " value ", any
// case, trimmed; only Hash acts; its value a saturated decimal number, anything
// outside 16..4096 (or no number) meaning 128. The tables must then be those of the
// first size of the halving down from it that the memory holds, never outside
// 16..4096 MB, with one info line exactly when that is not the size asked for; any
// other line leaves the tables as they were.
#include <cctype>
#include <cstdint>
#include <string>

#include "bounded_table_memory.h"
#include "fuzz_checks.h"
#include "hash/trans_table.h"
#include "platform/console_fuzz.h"
#include "platform/line_buffer.h"
#include "uci/interpreter.h"

namespace {

constexpr const char* Target = "setoption_fuzz";
constexpr int32_t Smallest = 16, Largest = 4096, Default = 128;
constexpr int64_t Megabyte = 1048576;

// What other blocks of table memory the engine keeps (the slider attack tables).
size_t OtherBytes = 0;

// The documented split of the megabytes between the table and its two caches, and
// the sizes of their records.
struct Sizes {
    int32_t buckets, pawnEntries, evalEntries;
    size_t bytes;
};
Sizes SizesFor(int32_t megabytes) {
    const int32_t pawnMb = megabytes < 32 ? 2 : megabytes < 64 ? 4 : 8;
    const int32_t evalMb = 2 * pawnMb;
    Sizes s;
    s.buckets = static_cast<int32_t>((megabytes - pawnMb - evalMb) * Megabyte / (4 * 17));
    s.pawnEntries = static_cast<int32_t>(pawnMb * Megabyte / 10);
    s.evalEntries = static_cast<int32_t>(evalMb * Megabyte / 10);
    auto cacheBytes = [](int32_t entries) { return (static_cast<size_t>(entries) + 1 + 6) / 7 * 64; };
    s.bytes = (static_cast<size_t>(s.buckets) + 1) * 64 + cacheBytes(s.pawnEntries) + cacheBytes(s.evalEntries);
    return s;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

// The megabytes a Hash line asks for, or 0 when the line is not a Hash line.
int32_t ModelWanted(std::string_view line) {
    constexpr std::string_view Prefix = "setoption name ", Value = " value ";
    if (!line.starts_with(Prefix)) return 0;
    const size_t at = line.find(Value, Prefix.size());
    if (at == std::string_view::npos) return 0;
    if (!SameName(platform::TrimControls(line.substr(Prefix.size(), at - Prefix.size())), "Hash")) return 0;
    std::string_view text = line.substr(at + Value.size());
    while (!text.empty() && (text[0] == ' ' || text[0] == '\t')) text.remove_prefix(1);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || negative) return Default;
    int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return Default;
        if (value <= Largest) value = value * 10 + (c - '0');
    }
    return value < Smallest || value > Largest ? Default : static_cast<int32_t>(value);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartEngine();
    hash::ResizeHashTables(Smallest);
    OtherBytes = fuzz::table_memory::InUse() - SizesFor(Smallest).bytes;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // 255: no bound; else from the smallest tables up in steps of 17 MB, past 4 GB.
    const size_t budget = data[0] == 255 ? SIZE_MAX : SizesFor(Smallest).bytes + data[0] * size_t{17} * Megabyte;
    std::string_view piece = fuzz::AsText(data + 1, size - 1);
    piece = piece.substr(0, piece.find_first_of(std::string_view("\n\r\0", 3)));
    const std::string line(platform::TrimControls("setoption name " + std::string(piece)));

    const uint64_t linesBefore = platform::fuzz_console::Tally().lines;
    fuzz::table_memory::SetBudget(budget == SIZE_MAX ? budget : OtherBytes + budget);
    uci::InterpretCommand(line);
    fuzz::table_memory::SetBudget(SIZE_MAX);
    const uint64_t infoLines = platform::fuzz_console::Tally().lines - linesBefore;

    const int32_t wanted = ModelWanted(line);
    int32_t had = Smallest;
    if (wanted != 0 && wanted != Smallest) {
        had = wanted;
        while (SizesFor(had).bytes > budget && had > Smallest) had = had / 2 > Smallest ? had / 2 : Smallest;
    }
    const Sizes expected = SizesFor(had);
    if (hash::HashBuckets != expected.buckets || hash::PawnCacheEntries != expected.pawnEntries ||
        hash::EvalCacheEntries != expected.evalEntries || fuzz::table_memory::InUse() != OtherBytes + expected.bytes)
        fuzz::Fail(Target, "tables of " + std::to_string(hash::HashBuckets) + "/" +
                               std::to_string(hash::PawnCacheEntries) + "/" + std::to_string(hash::EvalCacheEntries) +
                               " entries in " + std::to_string(fuzz::table_memory::InUse() - OtherBytes) + " bytes, expected " +
                               std::to_string(had) + " MB: " + std::to_string(expected.buckets) + "/" +
                               std::to_string(expected.pawnEntries) + "/" + std::to_string(expected.evalEntries) +
                               " in " + std::to_string(expected.bytes) + ", for: " + line);
    const uint64_t expectedInfo = wanted != 0 && had != wanted ? 1 : 0;
    if (infoLines != expectedInfo)
        fuzz::Fail(Target, std::to_string(infoLines) + " lines written, expected " + std::to_string(expectedInfo) +
                               ", for: " + line);
    if (!hash::TransTable || !hash::PawnCache || !hash::EvalCache) fuzz::Fail(Target, "a table is missing after: " + line);
    hash::ResizeHashTables(Smallest);
    OtherBytes = fuzz::table_memory::InUse() - SizesFor(Smallest).bytes;
    return 0;
}
