// The position command and the replay of move lists.
#include "uci/position_command.h"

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
    for (;;) {
        // The stack keeps room for a search above the last game ply.
        if (position::Current().ply >= position::MaxGamePlies) return;
        const std::string_view word = TakeWord(text);
        if (word.empty()) return;
        int from, to, promo;
        // Only a move the position really allows reaches MakeMove, whose contract
        // assumes a legal move.
        if (!ReadMoveWord(word, from, to, promo) || !position::IsLegalMove(from, to, promo)) return;
        position::MakeMove(from, to, promo);
        // The word as it came: a GUI that repeats its own text continues the game.
        GameMoves.append(word);
        GameMoves.push_back(' ');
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
