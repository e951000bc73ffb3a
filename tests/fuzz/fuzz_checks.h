// tests/fuzz/fuzz_checks.h — what the fuzz targets share: the engine's start-up, a
// copy of the whole position to compare against, a FEN writer and the report of a
// broken property.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "position/state.h"

namespace fuzz {

// The start-up of the engine's main(): tables, ply limit, the start position.
void StartEngine();

// Writes "<target>: <what>" and the input's text (when given) to stderr and stops,
// so that libFuzzer keeps the input that broke the property.
[[noreturn]] void Fail(const char* target, const std::string& what);

std::string_view AsText(const uint8_t* data, size_t size);

// Everything a make records and an unmake must put back: the position's records
// and the key history of the plies played.
struct PositionCopy {
    position::PositionRecords records;
    std::vector<uint64_t> keys, pawnKeys;  // plies 1..Ply
};
PositionCopy CopyPosition();
// The name of the first record in which `a` and `b` differ; empty when none does.
// Without `bySlots` only the men on each square count, not which slot holds them:
// a FEN whose men come in another order fills the slots otherwise.
std::string FirstDifference(const position::PositionRecords& a, const position::PositionRecords& b,
                            bool bySlots = true);
std::string FirstDifference(const PositionCopy& a, const PositionCopy& b, bool bySlots = true);

// The current position as FEN text: men, side, castling rights, en-passant square,
// half-move clock and a move number of 1.
std::string FenOf();

// The position's own rules on top of PositionOk: a castling right only with its king
// and rook at home, an en-passant square only behind a pawn that has just made a
// double step, no pawn on the first or last rank, the side that has just moved not
// in check. Empty when they hold, else what does not.
std::string RuleBroken();

// Start positions for the targets that play moves: the start, castling on both
// wings and through attacked squares, en passant (also the one that would expose
// the king), promotions with and without captures, men beyond the initial array.
extern const char* const StartFens[];
extern const int StartFenCount;
// Sets up StartFens[index % StartFenCount]; stops when it is refused.
void SetUpStart(unsigned index);

// The text of the legal move (generated list) that `word` names, whole, with a
// promotion letter in either case; index into MoveLists[Ply] or 0 when none.
int LegalMoveNamed(std::string_view word);

}  // namespace fuzz
