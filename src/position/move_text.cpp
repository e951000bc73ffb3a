/*
 * Turns squares, promotion kinds and whole moves into coordinate text such as e2e4 or e7e8q, and
 * reads them back.
 */
#include "position/move_text.h"

#include "position/state.h"

namespace position {

const char* const SquareName[65] = {
    "",
    "a1", "b1", "c1", "d1", "e1", "f1", "g1", "h1",
    "a2", "b2", "c2", "d2", "e2", "f2", "g2", "h2",
    "a3", "b3", "c3", "d3", "e3", "f3", "g3", "h3",
    "a4", "b4", "c4", "d4", "e4", "f4", "g4", "h4",
    "a5", "b5", "c5", "d5", "e5", "f5", "g5", "h5",
    "a6", "b6", "c6", "d6", "e6", "f6", "g6", "h6",
    "a7", "b7", "c7", "d7", "e7", "f7", "g7", "h7",
    "a8", "b8", "c8", "d8", "e8", "f8", "g8", "h8",
};

int SquareFromText(std::string_view text) {
    if (text.size() != 2) return NoSquare;
    const char file = text[0], rank = text[1];
    if (file < 'a' || file > 'h' || rank < '1' || rank > '8') return NoSquare;
    // Squares run from 1 along each rank: e4 is 5 + 8 * 3 = 29, its index in SquareName.
    return (file - 'a' + 1) + 8 * (rank - '1');
}

const char* PromotionLetter(int kind) {
    switch (kind) {
        case Knight: return "n";
        case Bishop: return "b";
        case Rook: return "r";
        case Queen: return "q";
        default: return "";
    }
}

int PromotionOfLetter(char letter) {
    switch (letter) {
        case 'q': return Queen;
        case 'r': return Rook;
        case 'b': return Bishop;
        case 'n': return Knight;
        // Outside Knight to Queen, so the makes take it as no promotion.
        default: return -1;
    }
}

std::string MoveText(int from, int to, int promo) {
    // A square outside 1 to 64, NoSquare included, adds no text instead of indexing past the
    // table.
    auto name = [](int square) { return square >= 1 && square <= 64 ? SquareName[square] : ""; };
    std::string text;
    text.reserve(5);
    text.append(name(from)).append(name(to)).append(PromotionLetter(promo));
    return text;
}

bool ReadMoveText(std::string_view text, int& from, int& to, int& promo) {
    from = text.size() >= 2 ? SquareFromText(text.substr(0, 2)) : NoSquare;
    to = text.size() >= 4 ? SquareFromText(text.substr(2, 2)) : NoSquare;
    // A space in fifth place ends the move, so more text may follow. The return value depends on
    // the squares alone; an unknown letter leaves promo at -1.
    promo = text.size() >= 5 && text[4] != ' ' ? PromotionOfLetter(text[4]) : -1;
    return from != NoSquare && to != NoSquare;
}

}  // namespace position
