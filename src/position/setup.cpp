#include "position/setup.h"

#include <cstring>

#include "position/attacks.h"
#include "position/castling.h"
#include "position/geometry.h"
#include "position/state.h"
#include "position/tables.h"

namespace position {

namespace {

struct InitialMan {
    int slot, square, kind;
};

// The initial array: slots in role order (pawns a..h, knights b/g, bishops c/f,
// rooks a/h, queen, king), White in 1..16, Black in 17..32.
constexpr InitialMan InitialArray[32] = {
    {1, A2, Pawn},    {2, B2, Pawn},    {3, C2, Pawn},    {4, D2, Pawn},
    {5, E2, Pawn},    {6, F2, Pawn},    {7, G2, Pawn},    {8, H2, Pawn},
    {9, B1, Knight},  {10, G1, Knight}, {11, C1, Bishop}, {12, F1, Bishop},
    {13, A1, Rook},   {14, H1, Rook},   {15, D1, Queen},  {16, E1, King},
    {17, A7, Pawn},   {18, B7, Pawn},   {19, C7, Pawn},   {20, D7, Pawn},
    {21, E7, Pawn},   {22, F7, Pawn},   {23, G7, Pawn},   {24, H7, Pawn},
    {25, B8, Knight}, {26, G8, Knight}, {27, C8, Bishop}, {28, F8, Bishop},
    {29, A8, Rook},   {30, H8, Rook},   {31, D8, Queen},  {32, E8, King},
};

void RebuildMasks() {
    std::memset(Current().now.colourMask, 0, sizeof(Current().now.colourMask));
    std::memset(Current().now.kindMask, 0, sizeof(Current().now.kindMask));
    for (int slot = 1; slot <= 32; ++slot) {
        const PieceRecord& r = Current().pieceTable[slot];
        if (r.square < 1) continue;
        Current().now.colourMask[SlotSide(slot)] |= SquareBit(r.square);
        Current().now.kindMask[r.kind] |= SquareBit(r.square);
    }
}

// How many of each letter, and of each side's pawn slots, a FEN text has used.
struct FenCounters {
    int letters[128];
    int pawnSlots[2];
};

int KindOfLetter(char c) {
    switch (c | 0x20) {
        case 'p': return Pawn;
        case 'n': return Knight;
        case 'b': return Bishop;
        case 'r': return Rook;
        case 'q': return Queen;
        case 'k': return King;
        default: return 0;
    }
}

// The slot a FEN letter takes: its role slot while those last, else the next pawn
// slot of its side. Returns 0 when the letter cannot be placed.
int SlotForLetter(char c, FenCounters& counters) {
    const int kind = KindOfLetter(c);
    const int side = (c >= 'a' && c <= 'z') ? 1 : 0;
    const int seen = counters.letters[static_cast<unsigned char>(c)]++;
    int role = 0;
    switch (kind) {
        case Knight: role = seen < 2 ? FirstKnightSlot + seen : 0; break;
        case Bishop: role = seen < 2 ? FirstBishopSlot + seen : 0; break;
        case Rook: role = seen < 2 ? FirstRookSlot + seen : 0; break;
        case Queen: role = seen < 1 ? QueenSlot : 0; break;
        case King: return seen < 1 ? RoleSlot(side, WhiteKingSlot) : 0;
        default: break;
    }
    if (role) return RoleSlot(side, role);
    if (counters.pawnSlots[side] >= 8) return 0;
    return RoleSlot(side, FirstPawnSlot + counters.pawnSlots[side]++);
}

bool PlaceMen(std::string_view text, size_t& space, bool& bothKings) {
    FenCounters counters{};
    int square = A8, rank = 1;  // FEN runs from a8, rank by rank downwards
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        const char c = text[i];
        if (c == '/') {
            ++rank;
            square = A8 - RankStep * (rank - 1);
            continue;
        }
        if (square < 0 || square > 64) return false;
        if (c >= '1' && c <= '8') {
            square += c - '0';
        } else if (KindOfLetter(c)) {
            const int slot = SlotForLetter(c, counters);
            // A rank that runs over must not land on a man already placed, and a pawn
            // can never stand on the first or last rank.
            if (slot == 0 || square < 1 || Current().board[square] != 0) return false;
            const int kind = KindOfLetter(c);
            if (kind == Pawn && (RankOfSquare[square] == 1 || RankOfSquare[square] == 8)) return false;
            Current().board[square] = slot;
            Current().pieceTable[slot] = PieceRecord{square, kind, PieceValue[kind]};
            ++square;
        } else if (c == ' ') {
            space = i;
            bothKings = counters.letters['K'] > 0 && counters.letters['k'] > 0;
            return true;
        }
    }
    return false;
}

// A rook of `side` stands on `square`.
bool RookOf(int side, int square) {
    const int slot = Current().board[square];
    return slot != 0 && SlotSide(slot) == side && Current().pieceTable[slot].kind == Rook;
}

// A castling right stays only with its king on e1/e8 and its rook on the corner.
uint32_t PlausibleRights(uint32_t rights) {
    const bool whiteKing = Current().pieceTable[WhiteKingSlot].square == E1;
    const bool blackKing = Current().pieceTable[BlackKingSlot].square == E8;
    if (!whiteKing || !RookOf(0, H1)) rights &= ~WhiteKingSideRight;
    if (!whiteKing || !RookOf(0, A1)) rights &= ~WhiteQueenSideRight;
    if (!blackKing || !RookOf(1, H8)) rights &= ~BlackKingSideRight;
    if (!blackKing || !RookOf(1, A8)) rights &= ~BlackQueenSideRight;
    return rights;
}

// The castling field "KQkq" from text[i] on, i left on the first other character;
// the rights that cannot hold are dropped.
uint32_t ReadStandardRights(std::string_view text, size_t& i) {
    SetStandardCastling();
    uint32_t rights = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == 'K') rights |= WhiteKingSideRight;
        else if (c == 'Q') rights |= WhiteQueenSideRight;
        else if (c == 'k') rights |= BlackKingSideRight;
        else if (c == 'q') rights |= BlackQueenSideRight;
        else break;
    }
    return PlausibleRights(rights);
}

// The rook a Chess960 castling letter names for `side`, its king on `king`: K and Q
// the outermost rook on that wing, a file letter the rook on that file. NoSquare
// when there is none.
int CastlingRookOf(char letter, int side, int king) {
    const int backRank = BackRankSquare(side, A1) - 1;  // the square before the rank's a-file
    if (letter == 'k' || letter == 'q') {
        const bool kingSide = letter == 'k';
        const int step = kingSide ? -1 : 1;
        for (int sq = backRank + (kingSide ? 8 : 1); sq != king; sq += step)
            if (RookOf(side, sq)) return sq;
        return NoSquare;
    }
    const int square = backRank + (letter - 'a' + 1);
    return square != king && RookOf(side, square) ? square : NoSquare;
}

// The castling field in X-FEN (KQkq: the outermost rook on that wing) or
// Shredder-FEN (HAha: the rook's file, upper case for White) from text[i] on, i left
// on the first other character. Each right granted fixes its castling's squares; a
// right whose king is off its back rank or whose rook is missing is dropped.
uint32_t ReadChess960Rights(std::string_view text, size_t& i) {
    ClearCastlingRules();
    uint32_t rights = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        const bool white = c >= 'A' && c <= 'Z';
        const char letter = static_cast<char>(c | 0x20);
        if (!(letter == 'k' || letter == 'q' || (letter >= 'a' && letter <= 'h'))) break;
        const int side = white ? 0 : 1;
        const int king = KingSquare(side);
        if (king < 1 || RankOfSquare[king] != (side == 0 ? 1 : 8)) continue;
        const int rook = CastlingRookOf(letter, side, king);
        if (rook == NoSquare) continue;
        const Wing wing = rook > king ? KingSide : QueenSide;
        if (rights & CastlingRight(side, wing)) continue;  // the first letter for a wing holds
        SetCastlingRook(side, wing, king, rook);
        rights |= CastlingRight(side, wing);
    }
    return rights;
}

// An en-passant square counts only where a double step really just happened.
int PlausibleEnPassant(int square) {
    if (square < 1) return NoSquare;
    const int us = SideToMove(), mover = us ^ 1;
    const int wantedRank = us ? 3 : 6;
    if (RankOfSquare[square] != wantedRank) return NoSquare;
    // The pawn that stepped stands in front of the square; the one it left, behind.
    const int pawnSquare = EnPassantVictim(us, square);
    const int behind = EnPassantVictim(mover, square);
    const int pawn = Current().board[pawnSquare];
    if (pawn == 0 || SlotSide(pawn) != mover || Current().pieceTable[pawn].kind != Pawn) return NoSquare;
    if (Current().board[square] != 0 || Current().board[behind] != 0) return NoSquare;
    return square;
}

bool ParseOnReset(std::string_view text) {
    if (text.size() < 12) text = StartFen;
    for (int sq = 1; sq <= 64; ++sq) Current().board[sq] = 0;
    for (int slot = 1; slot <= 32; ++slot) Current().pieceTable[slot] = PieceRecord{NoSquare, -1, -1};

    size_t space = 0;
    bool bothKings = false;
    if (!PlaceMen(text, space, bothKings)) return false;
    if (!bothKings || text.size() - (space + 1) < 4) return false;
    const char sideLetter = text[space + 1];
    if (sideLetter == 'w') Current().now.flags &= ~BlackToMove;
    else if (sideLetter == 'b') Current().now.flags |= BlackToMove;
    else return false;

    size_t i = space + 3;
    const uint32_t rights = Chess960Castling ? ReadChess960Rights(text, i) : ReadStandardRights(text, i);
    Current().now.flags = (Current().now.flags & ~(WhiteKingSideRight | WhiteQueenSideRight | BlackKingSideRight |
                                       BlackQueenSideRight)) |
                    rights;

    // The en-passant field is the next word after the castling field.
    while (i < text.size() && text[i] != ' ') ++i;
    Current().now.enPassant = NoSquare;
    if (i + 1 < text.size()) {
        const char file = text[i + 1];
        const char rank = i + 2 < text.size() ? text[i + 2] : '\0';
        if (file >= 'a' && file <= 'h' && rank >= '1' && rank <= '8')
            Current().now.enPassant = PlausibleEnPassant((file - 'a' + 1) + 8 * (rank - '1'));
    }

    Current().now.material = 0;
    Current().now.whiteCount = Current().now.blackCount = 0;
    for (int slot = 1; slot <= 32; ++slot) {
        const PieceRecord& r = Current().pieceTable[slot];
        if (r.square == NoSquare) continue;
        if (SlotSide(slot) == 0) {
            Current().now.material += r.value;
            ++Current().now.whiteCount;
        } else {
            Current().now.material -= r.value;
            ++Current().now.blackCount;
        }
    }
    RebuildMasks();
    // The side that has just moved cannot stand in check: no game reaches such a
    // position, and the search, which learns of checks from the move that gave
    // them, would go wrong in it.
    return !KingAttacked(SideToMove() ^ 1);
}

}  // namespace

int ResetPosition() {
    // The game just ended reached at most its last ply plus a search above it.
    TouchPly(Current().ply + SearchMargin + 1);
    Current().pieceTable[0] = PieceRecord{0, 0, 0};
    for (int sq = 1; sq <= 64; ++sq) Current().board[sq] = 0;
    for (const InitialMan& man : InitialArray) {
        Current().pieceTable[man.slot] = PieceRecord{man.square, man.kind, PieceValue[man.kind]};
        Current().board[man.square] = man.slot;
    }
    Current().now.flags = ResetFlags;
    SetStandardCastling();
    Current().ply = 1;
    Current().row = 1;
    Current().now.whiteCount = Current().now.blackCount = 16;
    Current().now.halfmoveClock = 0;
    Current().now.enPassant = NoSquare;
    Current().now.material = 0;

    Current().positionKey = 0;
    Current().pawnKey = 0;
    for (const InitialMan& man : InitialArray) {
        Current().positionKey ^= PieceKeys[man.slot][man.square];
        if (man.kind == Pawn) Current().pawnKey ^= PieceKeys[man.slot][man.square];
    }
    KeyHistory[1] = Current().positionKey;
    PawnKeyHistory[1] = Current().pawnKey;
    RebuildMasks();

    const int highest = StackHighWater < StackPlies + 1 ? StackHighWater : StackPlies + 1;
    for (int ply = 0; ply <= highest; ++ply) InCheckAtPly[ply] = 0;
    StackHighWater = SearchMargin + 1;
    return highest;
}

bool ParseFen(std::string_view text) {
    if (ParseOnReset(text)) return true;
    // Never leave a half-built position behind a failed setup.
    ResetPosition();
    return false;
}

}  // namespace position
