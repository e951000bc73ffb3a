// perft: the move generator and make/unmake alone, with a bulk count at the last ply.
#include "uci/perft.h"

#include <cinttypes>
#include <cstdio>
#include <string>

#include "hash/trans_table.h"
#include "position/attacks.h"
#include "position/make_move.h"
#include "position/move_count.h"
#include "position/movegen.h"
#include "position/moves.h"
#include "position/state.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "position/move_text.h"
#include "search/search_state.h"
#include "uci/command_words.h"
#ifdef TORVANELL_FUZZ
#include "uci/fuzz_limits.h"
#endif

namespace uci {

namespace {

constexpr std::string_view PerftWord = "perft ";

void WriteRootLine(int from, const position::Move& m, uint64_t count) {
    char figures[24];
    std::snprintf(figures, sizeof figures, "%" PRIu64, count);
    platform::WriteLine(position::MoveText(from, m.to, m.promo) + " : " + figures);
}

}  // namespace

// A run of 8902 nodes in 20 ms gives 8902000 / 20 = 445100 nodes a second and 0.020 s.
std::string PerftSummary(uint64_t nodes, uint64_t elapsed) {
    uint64_t speed;
    double seconds;
    if (elapsed > 0) {
        speed = (uint64_t{1000} * nodes) / elapsed;
        seconds = static_cast<double>(elapsed) / 1000.0;
    } else {
        // An elapsed time of 0 cannot be a divisor; the speed is reckoned as for one millisecond,
        // while the time shown stays 0.
        speed = uint64_t{1000} * nodes;
        seconds = 0.0;
    }
    // The cut keeps the low 32 bits, so 3000000000 is shown as -1294967296.
    const int32_t shown = static_cast<int32_t>(static_cast<uint32_t>(speed));
    char text[128];
    std::snprintf(text, sizeof text, "Nombre de noeuds : %" PRIu64 " ; Temps : %7.3fs ; vitesse : %" PRId32 " nps",
                  nodes, seconds, shown);
    return text;
}

// Below the root perft reads nothing but the moves, so it plays them with the
// lighter make, and it counts the last two plies from the masks without playing them.
void Perft(int depth) {
    using namespace position;
    const bool root = Current().ply == hash::SearchGeneration;
    if (depth == 1) {
        search::Thread().nodes += static_cast<uint64_t>(CountLegalMoves());
        return;
    }
    if (depth == 2 && !root) {
        search::Thread().nodes += CountMovesTwoPlies(CurrentMasks());
        return;
    }
    const MoveList& list = GenerateLegalMoves();
    uint64_t previous = search::Thread().nodes;
    for (int i = 1; i <= list.count; ++i) {
        const Move& m = list.moves[i];
        const int from = Current().pieceTable[m.slot].square;
        if (root) {
            MakeMove(from, m.to, PromotionArg(m));
            Perft(depth - 1);
            UnmakeMove();
            WriteRootLine(from, m, search::Thread().nodes - previous);
            previous = search::Thread().nodes;
        } else {
            MakePerftMove(from, m.to, PromotionArg(m));
            Perft(depth - 1);
            UnmakePerftMove();
        }
    }
}

void PerftCommand(std::string_view line) {
    int32_t depth = 0;
    if (!ReadInt32(line.substr(line.find(PerftWord) + PerftWord.size()), depth)) depth = 0;
#ifdef TORVANELL_FUZZ
    depth = BoundPerftForFuzzing(depth);
#endif
    // A tree deeper than the per-ply stack could not be walked.
    if (depth <= 0 || depth > position::StackPlies - position::Current().ply) {
        platform::WriteLine("Profondeur perft incorrecte!");
        return;
    }
    search::Thread().nodes = 0;
    const uint64_t start = platform::ClockMs();
    hash::SearchGeneration = position::Current().ply;
    position::TouchPly(position::Current().ply + depth + 1);
    Perft(depth);
    platform::WriteLine(PerftSummary(search::Thread().nodes, platform::ClockMs() - start));
}

}  // namespace uci
