// Fuzz target: make and unmake. The first byte chooses a start position, each
// further byte a step: most bytes play a legal move (the byte indexes the generated
// list), a few play a capture or promotion with the lighter make of quiescence
// (indexing the capture list), the highest hands the move over while not in check.
// After every make the position is consistent (the build checks it after every make
// and unmake), the mover's king is safe and the key is the one the child-key
// functions promised; after every unmake the position
// is exactly what it was before that make, records and key history included, and
// after the last unmake it is the start again.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_checks.h"
#include "position/attacks.h"
#include "position/invariants.h"
#include "position/make_move.h"
#include "position/movegen.h"
#include "position/move_effect.h"
#include "position/moves.h"

namespace {

constexpr const char* Target = "make_unmake_fuzz";
constexpr uint8_t FirstCaptureStep = 240, NullStep = 255;
// Enough plies for any input the campaign makes, far below the stack's room.
constexpr size_t MostSteps = 4096;

// What a make may change: the records and the key history of the ply reached (an
// unmake writes no history, so the plies below are left as they were).
struct Snapshot {
    position::PositionRecords records;
    uint64_t key, pawnKey;
};
Snapshot Take() {
    using namespace position;
    return Snapshot{Current(), KeyHistory[position::PlyRow()], PawnKeyHistory[position::PlyRow()]};
}
std::string FirstDifference(const Snapshot& a, const Snapshot& b) {
    const std::string records = fuzz::FirstDifference(a.records, b.records);
    if (!records.empty()) return records;
    if (a.key != b.key || a.pawnKey != b.pawnKey) return "key history";
    return std::string();
}

std::vector<Snapshot> Before;

// The child key is exact but for the second man of castling and en passant, and,
// after the lighter make of captures, which keeps every right, for a capture from
// or onto a square whose right still stands (the child key drops it): those only
// cost a wasted load.
bool KeyMayDiffer(const position::Move& m, bool capture) {
    using namespace position;
    const int kind = Current().pieceTable[m.slot].kind;
    const int from = Current().pieceTable[m.slot].square;
    if (kind == King) return true;
    if (kind == Pawn && m.to == Current().now.enPassant) return true;
    return capture && (RightsLost(from, m.to) & Current().now.flags) != 0;
}

std::string Step(size_t i, const char* what) { return "step " + std::to_string(i) + " (" + what + ")"; }

// Makes `m` (the lighter make of captures when `capture`), the position kept for
// the unmakes, and checks the key the child key promised where it is exact.
void MakeChecked(const position::Move& m, bool capture, const std::string& step) {
    const uint64_t key = position::ChildKey(m);
    const bool approximate = KeyMayDiffer(m, capture);
    Before.push_back(Take());
    const int from = position::Current().pieceTable[m.slot].square;
    if (capture) {
        position::MakeCapture(from, m.to, position::PromotionArg(m));
    } else {
        position::MakeMove(from, m.to, position::PromotionArg(m));
    }
    if (!approximate && position::Current().positionKey != key) fuzz::Fail(Target, step + ": the key is not the one promised");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartEngine();
    Before.reserve(MostSteps + 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > MostSteps) return 0;
    fuzz::SetUpStart(data[0]);
    Before.clear();
    const Snapshot start = Take();

    // The lighter make keeps castling rights that its captures may have made
    // wrong, so, as in quiescence, only captures and promotions follow it.
    bool quiescence = false;
    for (size_t i = 1; i < size; ++i) {
        const uint8_t b = data[i];
        const int mover = position::SideToMove();
        const position::MoveList& moves = position::GenerateLegalMoves();
        const bool inCheck = position::InCheckAtPly[position::PlyRow()] != 0;
        if (moves.count == 0) break;
        const char* what = "move";
        if (quiescence || (b >= FirstCaptureStep && b != NullStep)) {
            const position::MoveList& captures = position::GenerateCaptures();
            if (captures.count == 0) {
                if (quiescence) break;
                continue;
            }
            what = "capture";
            quiescence = true;
            MakeChecked(captures.moves[1 + b % captures.count], true, Step(i, what));
        } else if (b == NullStep && !inCheck) {
            what = "null move";
            Before.push_back(Take());
            position::MakeNullMove();
            if (position::SideToMove() == mover) fuzz::Fail(Target, Step(i, what) + ": the side to move stays");
        } else {
            MakeChecked(moves.moves[1 + b % moves.count], false, Step(i, what));
        }
        if (position::KingAttacked(mover)) fuzz::Fail(Target, Step(i, what) + ": the mover's king stands attacked");
    }

    while (!Before.empty()) {
        position::UnmakeMove();
        const std::string differs = FirstDifference(Take(), Before.back());
        if (!differs.empty())
            fuzz::Fail(Target, "unmaking step " + std::to_string(Before.size()) + " leaves a different " + differs);
        Before.pop_back();
    }
    const std::string differs = FirstDifference(Take(), start);
    if (!differs.empty()) fuzz::Fail(Target, "after the last unmake the start differs in " + differs);
    return 0;
}
