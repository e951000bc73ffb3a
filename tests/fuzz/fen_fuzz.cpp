// Fuzz target: the FEN reader. A text it accepts gives a consistent position that
// keeps the rules of the game (castling rights with king and rook at home, an
// en-passant square behind a double step, the side that has just moved not in
// check), and that position written back as FEN is accepted again, read to the
// same men on the same squares with the same side, rights, en-passant square and
// records, and written once more as the same text. A text it refuses leaves the
// start position.
#include <cstdint>
#include <string>

#include "fuzz_checks.h"
#include "position/invariants.h"
#include "position/setup.h"

namespace {

constexpr const char* Target = "fen_fuzz";

fuzz::PositionCopy StartCopy;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartEngine();
    position::ResetPosition();
    StartCopy = fuzz::CopyPosition();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::AsText(data, size);
    if (!position::ParseFen(text)) {
        const std::string moved = fuzz::FirstDifference(fuzz::CopyPosition(), StartCopy);
        if (!moved.empty()) fuzz::Fail(Target, "a refused FEN left more than the start position: " + moved);
        return 0;
    }
    if (!position::PositionOk()) fuzz::Fail(Target, "an accepted FEN gave an inconsistent position");
    const std::string broken = fuzz::RuleBroken();
    if (!broken.empty()) fuzz::Fail(Target, "an accepted FEN breaks a rule: " + broken);

    const fuzz::PositionCopy first = fuzz::CopyPosition();
    const std::string written = fuzz::FenOf();
    if (!position::ParseFen(written)) fuzz::Fail(Target, "the FEN written back is refused: " + written);
    const std::string differs = fuzz::FirstDifference(fuzz::CopyPosition(), first, false);
    if (!differs.empty()) fuzz::Fail(Target, "the FEN written back (" + written + ") reads otherwise: " + differs);
    // Men given out of board order fill the slots otherwise; written in board order
    // they read to the same slots every time.
    const std::string again = fuzz::FenOf();
    if (again != written) fuzz::Fail(Target, "the FEN written back (" + written + ") is written again as " + again);
    return 0;
}
