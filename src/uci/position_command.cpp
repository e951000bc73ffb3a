// The position command and the replay of move lists.
#include "uci/position_command.h"

#include <algorithm>

#include "hash/trans_table.h"
#include "platform/console.h"
#include "position/make_move.h"
#include "position/move_text.h"
#include "position/movegen.h"
#include "position/setup.h"
#include "position/state.h"
#include "uci/command_words.h"
#include "uci/game_record.h"

namespace uci {

namespace {

constexpr std::string_view FenWord = "fen ";
constexpr std::string_view MovesWord = "moves ";

// What separates the words of a move list: any run of these.
constexpr std::string_view Blanks = " \t";

// A whole word as a move: two squares, then for a promotion its letter, in either
// case (some GUIs write "e7e8Q"). False for anything else, so that a stray letter
// after a move never lets the move through as something it was not.
bool ReadMoveWord(std::string_view word, int& from, int& to, int& promo) {
    if (word.size() != 4 && word.size() != 5) return false;
    from = position::SquareFromText(word.substr(0, 2));
    to = position::SquareFromText(word.substr(2, 2));
    promo = -1;
    if (word.size() == 5) {
        const char letter = word[4];
        const bool capital = letter >= 'A' && letter <= 'Z';
        promo = position::PromotionOfLetter(capital ? static_cast<char>(letter - 'A' + 'a') : letter);
        if (promo == -1) return false;
    }
    return from != position::NoSquare && to != position::NoSquare;
}

// The rest of the line after the first occurrence of `word` (which it holds).
std::string_view After(std::string_view line, std::string_view word) {
    return line.substr(line.find(word) + word.size());
}

void FenForm(std::string_view line) {
    ResetGame();
    // Every FEN setup empties the tables, also one that fails.
    hash::ClearHashTables();
    // ParseFen reads what it needs from the front: the move list may follow.
    if (!position::ParseFen(After(line, FenWord))) {
        // ParseFen has put the start position back.
        platform::WriteLine("Erreur avec la chaine FEN.");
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
        ResetGame();
    }
    PlayMoveText(moves);
}

}  // namespace

void PlayMoveText(std::string_view text) {
    size_t at = 0;
    for (;;) {
        // The stack keeps room for a search above the last game ply.
        if (position::Ply >= position::MaxGamePlies) return;
        at = text.find_first_not_of(Blanks, at);
        if (at == std::string_view::npos) return;
        const size_t end = std::min(text.find_first_of(Blanks, at), text.size());
        const std::string_view word = text.substr(at, end - at);
        int from, to, promo;
        // Only a move the position really allows reaches MakeMove, whose contract
        // assumes a legal move.
        if (!ReadMoveWord(word, from, to, promo) || !position::IsLegalMove(from, to, promo)) return;
        position::MakeMove(from, to, promo);
        // The word as it came: a GUI that repeats its own text continues the game.
        GameMoves.append(word);
        GameMoves.push_back(' ');
        at = end;
    }
}

void PositionCommand(std::string_view line) {
    if (Holds(line, FenWord)) {
        FenForm(line);
    } else if (Holds(line, MovesWord)) {
        MoveListForm(line);
    } else if (Holds(line, "startpos")) {
        ResetGame();
    }
}

}  // namespace uci
