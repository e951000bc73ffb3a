#include "fuzz_checks.h"

#include <cstdio>
#include <cstdlib>

#include "hash/trans_table.h"
#include "position/attacks.h"
#include "position/move_text.h"
#include "position/movegen.h"
#include "position/setup.h"
#include "position/tables.h"
#include "search/search_state.h"
#include "uci/game_record.h"

namespace fuzz {

using namespace position;

void StartEngine() {
    hash::AllocateHashTables();
    search::PlyLimit = search::PlyLimitDefault;
    InitBoardTables();
    uci::ResetGame();
}

void Fail(const char* target, const std::string& what) {
    std::fprintf(stderr, "%s: %s\n", target, what.c_str());
    std::abort();
}

std::string_view AsText(const uint8_t* data, size_t size) {
    return std::string_view(reinterpret_cast<const char*>(data), size);
}

PositionCopy CopyPosition() {
    PositionCopy c;
    c.records = Current();
    c.keys.assign(KeyHistory + 1, KeyHistory + Current().ply + 1);
    c.pawnKeys.assign(PawnKeyHistory + 1, PawnKeyHistory + Current().ply + 1);
    return c;
}

std::string FirstDifference(const PositionRecords& x, const PositionRecords& y, bool bySlots) {
    for (int side = 0; side < 2; ++side)
        if (x.now.colourMask[side] != y.now.colourMask[side]) return "colour mask " + std::to_string(side);
    for (int kind = 0; kind < 7; ++kind)
        if (x.now.kindMask[kind] != y.now.kindMask[kind]) return "kind mask " + std::to_string(kind);
    if (x.now.flags != y.now.flags) return "flags";
    if (x.now.enPassant != y.now.enPassant) return "en-passant square";
    if (x.now.halfmoveClock != y.now.halfmoveClock) return "half-move clock";
    if (x.now.material != y.now.material) return "material";
    if (x.now.whiteCount != y.now.whiteCount || x.now.blackCount != y.now.blackCount) return "piece counts";
    if (x.positionKey != y.positionKey) return "position key";
    if (x.pawnKey != y.pawnKey) return "pawn key";
    if (x.ply != y.ply) return "ply " + std::to_string(x.ply) + " against " + std::to_string(y.ply);
    if (!bySlots) return std::string();
    for (int sq = 1; sq <= 64; ++sq)
        if (x.board[sq] != y.board[sq]) return std::string("board at ") + SquareName[sq];
    for (int slot = 0; slot <= 32; ++slot) {
        const PieceRecord &p = x.pieceTable[slot], &q = y.pieceTable[slot];
        if (p.square != q.square || p.kind != q.kind || p.value != q.value)
            return "piece table slot " + std::to_string(slot);
    }
    return std::string();
}

std::string FirstDifference(const PositionCopy& a, const PositionCopy& b, bool bySlots) {
    const std::string records = FirstDifference(a.records, b.records, bySlots);
    if (!records.empty()) return records;
    if (a.keys != b.keys) return "key history";
    if (a.pawnKeys != b.pawnKeys) return "pawn key history";
    return std::string();
}

namespace {

char LetterOf(int slot) {
    constexpr char Letters[7] = {'?', 'p', 'n', 'b', 'r', 'q', 'k'};
    const int kind = Current().pieceTable[slot].kind;
    const char letter = kind >= Pawn && kind <= King ? Letters[kind] : '?';
    return SlotSide(slot) == 0 ? static_cast<char>(letter - 'a' + 'A') : letter;
}

bool ManOn(int square, int side, int kind) {
    const int slot = Current().board[square];
    return slot != 0 && SlotSide(slot) == side && Current().pieceTable[slot].kind == kind;
}

}  // namespace

std::string FenOf() {
    std::string fen;
    for (int rank = 8; rank >= 1; --rank) {
        int empty = 0;
        for (int file = 1; file <= 8; ++file) {
            const int slot = Current().board[file + 8 * (rank - 1)];
            if (slot == 0) {
                ++empty;
                continue;
            }
            if (empty) fen += static_cast<char>('0' + empty);
            empty = 0;
            fen += LetterOf(slot);
        }
        if (empty) fen += static_cast<char>('0' + empty);
        if (rank > 1) fen += '/';
    }
    fen += SideToMove() ? " b " : " w ";
    const size_t rightsAt = fen.size();
    if (Current().now.flags & WhiteKingSideRight) fen += 'K';
    if (Current().now.flags & WhiteQueenSideRight) fen += 'Q';
    if (Current().now.flags & BlackKingSideRight) fen += 'k';
    if (Current().now.flags & BlackQueenSideRight) fen += 'q';
    if (fen.size() == rightsAt) fen += '-';
    fen += ' ';
    fen += Current().now.enPassant >= 1 && Current().now.enPassant <= 64 ? SquareName[Current().now.enPassant] : "-";
    fen += ' ' + std::to_string(Current().now.halfmoveClock) + " 1";
    return fen;
}

std::string RuleBroken() {
    const bool whiteKingHome = ManOn(5, 0, King), blackKingHome = ManOn(61, 1, King);
    if ((Current().now.flags & WhiteKingSideRight) && !(whiteKingHome && ManOn(8, 0, Rook))) return "right K without e1 and h1";
    if ((Current().now.flags & WhiteQueenSideRight) && !(whiteKingHome && ManOn(1, 0, Rook))) return "right Q without e1 and a1";
    if ((Current().now.flags & BlackKingSideRight) && !(blackKingHome && ManOn(64, 1, Rook))) return "right k without e8 and h8";
    if ((Current().now.flags & BlackQueenSideRight) && !(blackKingHome && ManOn(57, 1, Rook))) return "right q without e8 and a8";
    if (Current().now.enPassant != NoSquare) {
        const int ep = Current().now.enPassant;
        if (ep < 1 || ep > 64) return "en-passant square off the board";
        const int mover = SideToMove() ^ 1;
        const int pawnSquare = mover == 0 ? ep + 8 : ep - 8;
        const int from = mover == 0 ? ep - 8 : ep + 8;
        if (RankOfSquare[ep] != (mover == 0 ? 3 : 6)) return "en-passant square on the wrong rank";
        if (!ManOn(pawnSquare, mover, Pawn) || Current().board[ep] != 0 || Current().board[from] != 0)
            return "en-passant square without the double step";
    }
    for (int file = 1; file <= 8; ++file)
        if (ManOn(file, 0, Pawn) || ManOn(file, 1, Pawn) || ManOn(file + 56, 0, Pawn) || ManOn(file + 56, 1, Pawn))
            return "pawn on the first or last rank";
    if (KingAttacked(SideToMove() ^ 1)) return "the side that has just moved stands in check";
    return std::string();
}

const char* const StartFens[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
    "8/8/8/K2pP2q/8/8/8/7k w - d6 0 1",
    "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1",
    "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1",
    "4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1",
    "4k3/8/8/8/8/8/NNNNNNNN/NN2K3 w - - 0 1",
    "4k3/1P6/8/8/8/8/6p1/4K2R b K - 0 1",
};
const int StartFenCount = sizeof StartFens / sizeof StartFens[0];

void SetUpStart(unsigned index) {
    // The position alone: a new game would also clear the search's tables, which
    // makes and unmakes never read.
    const char* fen = StartFens[index % StartFenCount];
    if (!ParseFen(fen)) Fail("fuzz_checks", std::string("a start position is refused: ") + fen);
}

int LegalMoveNamed(std::string_view word) {
    if (word.size() != 4 && word.size() != 5) return 0;
    std::string wanted(word);
    if (wanted.size() == 5 && wanted[4] >= 'A' && wanted[4] <= 'Z') wanted[4] = static_cast<char>(wanted[4] - 'A' + 'a');
    const MoveList& list = GenerateLegalMoves();
    for (int i = 1; i <= list.count; ++i) {
        const Move& m = list.moves[i];
        const int promo = m.promo == NoPromotion ? -1 : m.promo;
        if (MoveText(Current().pieceTable[m.slot].square, m.to, promo) == wanted) return i;
    }
    return 0;
}

}  // namespace fuzz
