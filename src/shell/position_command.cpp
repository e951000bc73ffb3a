// The position command and the replay of move lists.
#include "shell/position_command.h"

#include "position/attacks.h"
#include "position/make_move.h"
#include "position/movegen.h"
#include "position/setup.h"
#include "position/state.h"
#include "shell/console.h"
#include "shell/game_record.h"

namespace shell {

namespace {

constexpr std::string_view FenWord = "fen ";
constexpr std::string_view MovesWord = "moves ";

bool Holds(std::string_view line, std::string_view word) {
    return line.find(word) != std::string_view::npos;
}

// The rest of the line after the first occurrence of `word` (which it holds).
std::string_view After(std::string_view line, std::string_view word) {
    return line.substr(line.find(word) + word.size());
}

int SquareAt(std::string_view text, size_t at) {
    if (at + 2 > text.size()) return position::NoSquare;
    return position::SquareFromText(text.substr(at, 2));
}

int PromotionOfLetter(char letter) {
    switch (letter) {
        case 'q': return position::Queen;
        case 'r': return position::Rook;
        case 'b': return position::Bishop;
        case 'n': return position::Knight;
        default: return -1;
    }
}

// Only a move the position really allows reaches MakeMove, whose contract assumes
// a legal move: same origin, destination and promotion as a generated one.
bool IsLegalMove(int from, int to, int promo) {
    using namespace position;
    InCheckAtPly[Ply] = KingAttacked(SideToMove());
    GenerateMoves();
    const uint8_t wanted = promo == -1 ? NoPromotion : static_cast<uint8_t>(promo);
    const MoveList& list = MoveLists[Ply];
    for (int i = 1; i <= list.count; ++i) {
        const Move& m = list.moves[i];
        if (m.to == to && m.promo == wanted && PieceTable[m.slot].square == from) return true;
    }
    return false;
}

void FenForm(std::string_view line) {
    position::ResetPosition();
    // ParseFen reads what it needs from the front: the move list may follow.
    if (!position::ParseFen(After(line, FenWord))) {
        // ParseFen has put the start position back, with the tables emptied.
        WriteLine("Erreur avec la chaine FEN.");
        return;
    }
    GameFromStartPosition = false;
    if (Holds(line, MovesWord)) PlayMoveText(After(line, MovesWord));
}

void MoveListForm(std::string_view line) {
    std::string_view moves = After(line, MovesWord);
    const bool fromStart = Holds(line, "startpos ");
    // A kept game that began at a FEN position is not the game of a startpos line.
    const bool continues = !GameMoves.empty() && moves.starts_with(GameMoves) &&
                           (!fromStart || GameFromStartPosition);
    if (continues) {
        moves.remove_prefix(GameMoves.size());
    } else if (fromStart) {
        position::ResetPosition();
    }
    PlayMoveText(moves);
}

}  // namespace

void PlayMoveText(std::string_view text) {
    size_t i = 0;
    for (;;) {
        // The stack keeps room for a search above the last game ply.
        if (position::Ply >= position::MaxGamePlies) return;
        const int from = SquareAt(text, i);
        const int to = SquareAt(text, i + 2);
        int promo = -1;
        if (i + 4 < text.size() && text[i + 4] != ' ') promo = PromotionOfLetter(text[i + 4]);
        if (from == position::NoSquare || to == position::NoSquare) return;
        if (!IsLegalMove(from, to, promo)) return;
        position::MakeMove(from, to, promo);
        GameMoves.append(text.substr(i, 4));
        if (promo != -1) {
            GameMoves.push_back(text[i + 4]);
            ++i;
        }
        GameMoves.push_back(' ');
        i += 5;
    }
}

void PositionCommand(std::string_view line) {
    if (Holds(line, FenWord)) {
        FenForm(line);
    } else if (Holds(line, MovesWord)) {
        MoveListForm(line);
    } else if (Holds(line, "startpos")) {
        position::ResetPosition();
    }
}

}  // namespace shell
