// tests/position/reference_generator.h — the move generators written the slow,
// obvious way (ray walks and a trial test per move), as an oracle for the fast ones.
#pragma once
#include <vector>

#include "position/attacks.h"
#include "position/make_move.h"
#include "position/moves.h"
#include "position/state.h"
#include "position/tables.h"

namespace reference {

using namespace position;

// Slot 0 means an empty square and belongs to neither side, so it is ruled out before SlotSide is
// asked.
inline bool Enemy(int slot, int side) { return slot != 0 && SlotSide(slot) != side; }
inline int EnemyKingSlot(int side) { return side ? WhiteKingSlot : BlackKingSlot; }

inline std::vector<Move> Moves() {
    std::vector<Move> out;
    const int side = SideToMove();
    auto add = [&](int slot, int from, int to, int promo) {
        if (!LeavesKingAttacked(side, slot, from, to)) out.push_back(NewMove(slot, to, promo));
    };
    auto usable = [&](int to) { return Current().board[to] == 0 || (Enemy(Current().board[to], side) && Current().board[to] != EnemyKingSlot(side)); };
    auto slider = [&](int slot, int q, int d) {
        const Ray& ray = RayTable[q][d];
        for (int i = 0; i < ray.count; ++i) {
            const int to = ray.squares[i];
            if (Current().board[to] && !Enemy(Current().board[to], side)) break;
            if (Current().board[to] == EnemyKingSlot(side)) break;
            add(slot, q, to, -1);
            if (Current().board[to]) break;
        }
    };
    const int first = side ? 17 : 1;
    for (int slot = first; slot < first + 16; ++slot) {
        const int q = Current().pieceTable[slot].square;
        if (q < 1) continue;
        switch (Current().pieceTable[slot].kind) {
            case Pawn: {
                const int push = side ? -8 : 8;
                auto last = [&](int to) { return side ? to < 9 : to > 56; };
                auto promotions = [&](int to) { for (int p = 2; p <= 5; ++p) add(slot, q, to, p); };
                if (Current().board[q + push] == 0) {
                    if (last(q + push)) promotions(q + push);
                    else add(slot, q, q + push, -1);
                    const bool second = side ? q > 48 : q < 17;
                    if (second && Current().board[q + 2 * push] == 0) add(slot, q, q + 2 * push, -1);
                }
                const int a = side ? q - 9 : q + 7, h = side ? q - 7 : q + 9;
                if (FileOfSquare[q] > 1 && Enemy(Current().board[a], side) && Current().board[a] != EnemyKingSlot(side)) {
                    if (last(a)) promotions(a); else add(slot, q, a, -1);
                }
                if (FileOfSquare[q] < 8 && Enemy(Current().board[h], side) && Current().board[h] != EnemyKingSlot(side)) {
                    if (last(h)) promotions(h); else add(slot, q, h, -1);
                }
                const int ep = Current().now.enPassant;
                if (ep != -1 && RankOfSquare[ep] == (side ? 3 : 6)) {
                    const bool qualifies = side ? ((ep + 7 == q && FileOfSquare[ep] > 1) || (ep + 9 == q && FileOfSquare[ep] < 8))
                                                : ((ep - 9 == q && FileOfSquare[ep] > 1) || (ep - 7 == q && FileOfSquare[ep] < 8));
                    if (qualifies) {
                        MakeMove(q, ep, -1);
                        const bool attacked = KingAttacked(side);
                        UnmakeMove();
                        if (!attacked) out.push_back(NewMove(slot, ep, -1));
                    }
                }
                break;
            }
            case Knight:
                for (int i = 0; i < RayTable[q][9].count; ++i) {
                    const int to = RayTable[q][9].squares[i];
                    if (usable(to)) add(slot, q, to, -1);
                }
                break;
            case Bishop: for (int d : {8, 2, 4, 6}) slider(slot, q, d); break;
            case Rook: for (int d : {5, 1, 7, 3}) slider(slot, q, d); break;
            case Queen: for (int d = 1; d <= 8; ++d) slider(slot, q, d); break;
            case King: {
                for (int d = 1; d <= 8; ++d) {
                    if (RayTable[q][d].count == 0) continue;
                    const int to = RayTable[q][d].squares[0];
                    if (usable(to)) add(slot, q, to, -1);
                }
                if (InCheckAtPly[position::PlyRow()]) break;
                auto safe = [&](int to) { return !LeavesKingAttacked(side, slot, q, to); };
                const uint32_t f = Current().now.flags;
                if (!side) {
                    if ((f & WhiteKingSideRight) && !Current().board[6] && !Current().board[7] && safe(6) && safe(7)) out.push_back(NewMove(slot, 7, -1));
                    if ((f & WhiteQueenSideRight) && !Current().board[4] && !Current().board[3] && !Current().board[2] && safe(4) && safe(3)) out.push_back(NewMove(slot, 3, -1));
                } else {
                    if ((f & BlackKingSideRight) && !Current().board[62] && !Current().board[63] && safe(62) && safe(63)) out.push_back(NewMove(slot, 63, -1));
                    if ((f & BlackQueenSideRight) && !Current().board[60] && !Current().board[59] && !Current().board[58] && safe(60) && safe(59)) out.push_back(NewMove(slot, 59, -1));
                }
                break;
            }
        }
    }
    return out;
}

inline std::vector<Move> Captures() {
    std::vector<Move> out;
    const int side = SideToMove();
    auto capturable = [&](int to) { return Enemy(Current().board[to], side) && Current().pieceTable[Current().board[to]].value > 50; };
    auto add = [&](int slot, int from, int to, int promo) {
        if (!LeavesKingAttacked(side, slot, from, to)) out.push_back(NewMove(slot, to, promo));
    };
    auto slider = [&](int slot, int q, int d) {
        const Ray& ray = RayTable[q][d];
        for (int i = 0; i < ray.count; ++i) {
            const int to = ray.squares[i];
            if (Current().board[to] == 0) continue;
            if (capturable(to)) add(slot, q, to, -1);
            break;
        }
    };
    const int first = side ? 17 : 1;
    for (int slot = first + 15; slot >= first; --slot) {
        const int q = Current().pieceTable[slot].square;
        if (q < 1) continue;
        switch (Current().pieceTable[slot].kind) {
            case Rook: for (int d : {5, 1, 7, 3}) slider(slot, q, d); break;
            case Bishop: for (int d : {8, 2, 4, 6}) slider(slot, q, d); break;
            case Queen: for (int d : {5, 1, 7, 3, 8, 2, 4, 6}) slider(slot, q, d); break;
            case Knight:
                for (int i = 0; i < RayTable[q][9].count; ++i)
                    if (capturable(RayTable[q][9].squares[i])) add(slot, q, RayTable[q][9].squares[i], -1);
                break;
            case Pawn: {
                auto last = [&](int to) { return side ? to < 9 : to > 56; };
                const int one = side ? q - 8 : q + 8;
                if (last(one) && Current().board[one] == 0) for (int p = 2; p <= 5; ++p) add(slot, q, one, p);
                const int a = side ? q - 9 : q + 7, h = side ? q - 7 : q + 9;
                if (FileOfSquare[q] > 1 && capturable(a)) {
                    if (last(a)) for (int p = 2; p <= 5; ++p) add(slot, q, a, p); else add(slot, q, a, -1);
                }
                if (FileOfSquare[q] < 8 && capturable(h)) {
                    if (last(h)) for (int p = 2; p <= 5; ++p) add(slot, q, h, p); else add(slot, q, h, -1);
                }
                break;
            }
            default:
                for (int d = 1; d <= 8; ++d)
                    if (RayTable[q][d].count && capturable(RayTable[q][d].squares[0])) add(slot, q, RayTable[q][d].squares[0], -1);
                break;
        }
    }
    return out;
}

}  // namespace reference
