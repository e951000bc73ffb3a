// tests/position/position_fixture.h — helpers shared by the position tests.
#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "engine_setup.h"
#include "position/attacks.h"
#include "position/make_move.h"
#include "position/movegen.h"
#include "position/moves.h"
#include "position/setup.h"
#include "position/state.h"

namespace testing_support {

inline bool SetUpFen(const std::string& fen) {
    EnsureEngineReady();
    position::ResetPosition();
    return position::ParseFen(fen);
}

// A position no game reaches, where the side that has just moved stands in check:
// ParseFen refuses it, so the FEN is read with the other side to move and the move
// is handed over afterwards. For tests of the generators' own guards only.
inline bool SetUpUnreachable(std::string fen) {
    const size_t side = fen.find(" w ") != std::string::npos ? fen.find(" w ") : fen.find(" b ");
    if (side == std::string::npos) return false;
    fen[side + 1] = fen[side + 1] == 'w' ? 'b' : 'w';
    if (!SetUpFen(fen)) return false;
    position::Current().now.flags ^= position::BlackToMove;
    return true;
}

// Generates the legal moves of the current position, flag set as the engine does.
inline std::vector<position::Move> LegalMoves() {
    using namespace position;
    GenerateLegalMoves();
    return std::vector<Move>(MoveLists[position::PlyRow()].moves + 1, MoveLists[position::PlyRow()].moves + 1 + MoveLists[position::PlyRow()].count);
}

inline std::string Text(const position::Move& m) {
    static const char* promo = "??nbrq";
    const int from = position::Current().pieceTable[m.slot].square;
    std::string s = {char('a' + (from - 1) % 8), char('1' + (from - 1) / 8), char('a' + (m.to - 1) % 8),
                     char('1' + (m.to - 1) / 8)};
    if (m.promo != position::NoPromotion) s += promo[m.promo];
    return s;
}

inline std::string Texts(const std::vector<position::Move>& moves) {
    std::string out;
    for (const auto& m : moves) {
        if (!out.empty()) out += ' ';
        out += Text(m);
    }
    return out;
}

// Everything a make may change, for comparing before and after.
struct Snapshot {
    int32_t board[65];
    position::PieceRecord pieces[33];
    uint32_t flags;
    int32_t ep, clock, material, white, black, ply;
    uint64_t key, pawnKey, colour[2], kind[7];

    static Snapshot Take() {
        using namespace position;
        Snapshot s;
        std::memcpy(s.board, Current().board, sizeof(Current().board));
        std::memcpy(s.pieces, Current().pieceTable, sizeof(Current().pieceTable));
        s.flags = Current().now.flags;
        s.ep = Current().now.enPassant;
        s.clock = Current().now.halfmoveClock;
        s.material = Current().now.material;
        s.white = Current().now.whiteCount;
        s.black = Current().now.blackCount;
        s.ply = Current().ply;
        s.key = Current().positionKey;
        s.pawnKey = Current().pawnKey;
        std::memcpy(s.colour, Current().now.colourMask, sizeof(Current().now.colourMask));
        std::memcpy(s.kind, Current().now.kindMask, sizeof(Current().now.kindMask));
        return s;
    }
    bool operator==(const Snapshot& o) const {
        return std::memcmp(board, o.board, sizeof(board)) == 0 && std::memcmp(pieces, o.pieces, sizeof(pieces)) == 0 &&
               flags == o.flags && ep == o.ep && clock == o.clock && material == o.material && white == o.white &&
               black == o.black && ply == o.ply && key == o.key && pawnKey == o.pawnKey &&
               std::memcmp(colour, o.colour, sizeof(colour)) == 0 && std::memcmp(kind, o.kind, sizeof(kind)) == 0;
    }
};

// Plays a move given as coordinate text; the move must be legal here.
inline bool Play(const std::string& text) {
    for (const auto& m : LegalMoves()) {
        if (Text(m) == text) {
            position::MakeMove(position::Current().pieceTable[m.slot].square, m.to, position::PromotionArg(m));
            return true;
        }
    }
    return false;
}

}  // namespace testing_support
