// Fuzz target: move text. The first byte chooses a position, the rest is a text.
// ReadMoveText must accept exactly the texts that begin with two squares, give
// those squares and the promotion of a fifth character that is a letter of one;
// what it reads is written back by MoveText as the same text and read again to the
// same move. Whether that move is legal must agree with the generated list, and a
// move found legal, once made, leaves its king safe and a consistent position, and
// unmade gives the position back exactly. Every move of the list, written as text,
// is read back to itself and found legal.
#include <cstdint>
#include <string>

#include "fuzz_checks.h"
#include "position/attacks.h"
#include "position/invariants.h"
#include "position/make_move.h"
#include "position/move_text.h"
#include "position/movegen.h"
#include "position/moves.h"

namespace {

constexpr const char* Target = "move_text_fuzz";

int ModelSquare(std::string_view text) {
    if (text[0] < 'a' || text[0] > 'h' || text[1] < '1' || text[1] > '8') return -1;
    return (text[0] - 'a' + 1) + 8 * (text[1] - '1');
}

int ModelPromotion(char letter) {
    switch (letter) {
        case 'n': return position::Knight;
        case 'b': return position::Bishop;
        case 'r': return position::Rook;
        case 'q': return position::Queen;
        default: return -1;
    }
}

bool InList(int from, int to, int promo) {
    const position::MoveList& list = position::GenerateLegalMoves();
    for (int i = 1; i <= list.count; ++i) {
        const position::Move& m = list.moves[i];
        if (position::Current().pieceTable[m.slot].square == from && m.to == to && position::PromotionArg(m) == promo) return true;
    }
    return false;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    fuzz::SetUpStart(data[0]);
    const std::string_view text = fuzz::AsText(data + 1, size - 1);

    int from, to, promo;
    const bool read = position::ReadMoveText(text, from, to, promo);
    const int modelFrom = text.size() >= 2 ? ModelSquare(text.substr(0, 2)) : -1;
    const int modelTo = text.size() >= 4 ? ModelSquare(text.substr(2, 2)) : -1;
    const bool modelRead = modelFrom != -1 && modelTo != -1;
    if (read != modelRead) fuzz::Fail(Target, "accepted " + std::to_string(read) + " for " + Quoted(text));
    if (read) {
        const int modelPromo = text.size() >= 5 && text[4] != ' ' ? ModelPromotion(text[4]) : -1;
        if (from != modelFrom || to != modelTo || promo != modelPromo) fuzz::Fail(Target, "misread " + Quoted(text));
        const std::string written = position::MoveText(from, to, promo);
        const std::string expected = std::string(text.substr(0, 4)) + (promo == -1 ? "" : std::string(1, text[4]));
        if (written != expected) fuzz::Fail(Target, "written back as " + Quoted(written) + " for " + Quoted(text));
        int from2, to2, promo2;
        if (!position::ReadMoveText(written, from2, to2, promo2) || from2 != from || to2 != to || promo2 != promo)
            fuzz::Fail(Target, "the text written back reads otherwise: " + Quoted(written));

        const bool legal = position::IsLegalMove(from, to, promo);
        if (legal != InList(from, to, promo)) fuzz::Fail(Target, "legality against the list differs for " + Quoted(text));
        if (legal) {
            const fuzz::PositionCopy before = fuzz::CopyPosition();
            const int mover = position::SideToMove();
            position::MakeMove(from, to, promo);
            if (!position::PositionOk()) fuzz::Fail(Target, "inconsistent after " + Quoted(written));
            if (position::KingAttacked(mover)) fuzz::Fail(Target, "a legal move leaves its king attacked: " + written);
            position::UnmakeMove();
            const std::string differs = fuzz::FirstDifference(fuzz::CopyPosition(), before);
            if (!differs.empty()) fuzz::Fail(Target, "unmaking " + written + " leaves a different " + differs);
        }
    }

    const position::MoveList list = position::GenerateLegalMoves();
    for (int i = 1; i <= list.count; ++i) {
        const position::Move& m = list.moves[i];
        const int mFrom = position::Current().pieceTable[m.slot].square, mPromo = position::PromotionArg(m);
        const std::string t = position::MoveText(mFrom, m.to, mPromo);
        int f, d, p;
        if (!position::ReadMoveText(t, f, d, p) || f != mFrom || d != m.to || p != mPromo)
            fuzz::Fail(Target, "a listed move reads otherwise from its text " + Quoted(t));
        if (!position::IsLegalMove(f, d, p)) fuzz::Fail(Target, "a listed move is not legal: " + t);
    }
    return 0;
}
