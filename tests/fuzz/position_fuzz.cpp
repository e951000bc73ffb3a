// Fuzz target: the position command with its move list. Each line of the input is
// one "position ..." command, the lines one after the other as a GUI sends them (a
// later one may continue the kept game). After each, a model of the command plays
// the game again from its start, knowing nothing of the engine's move reader: the
// list split on runs of blanks and tabs, each word played only when it names,
// whole, a move of the generated legal list (its promotion letter in either case),
// the first other word ending the list. The model must reach exactly the engine's
// position, key history included, and keep the same move text: no illegal or
// misread move is ever played, and none that should be is left out.
#include <cstdint>
#include <string>

#include "fuzz_checks.h"
#include "platform/line_buffer.h"
#include "position/invariants.h"
#include "position/make_move.h"
#include "position/moves.h"
#include "position/setup.h"
#include "uci/game_record.h"
#include "uci/position_command.h"
#include "uci/startup_state.h"

namespace {

constexpr const char* Target = "position_fuzz";

// The game as the model keeps it.
struct ModelGame {
    bool fromStartPosition = true;
    std::string fen;    // the text after "fen " that set it up, when not the start
    std::string moves;  // the words played, each with one blank after it
};

std::string_view After(std::string_view line, std::string_view word) {
    return line.substr(line.find(word) + word.size());
}
bool Holds(std::string_view line, std::string_view word) { return line.find(word) != std::string_view::npos; }

// Plays the leading words of `text` that name legal moves; `record` gets each.
void PlayWords(std::string_view text, std::string* record) {
    size_t at = 0;
    while (position::Current().ply < position::MaxGamePlies) {
        at = text.find_first_not_of(" \t", at);
        if (at == std::string_view::npos) return;
        size_t end = text.find_first_of(" \t", at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view word = text.substr(at, end - at);
        const int index = fuzz::LegalMoveNamed(word);
        if (index == 0) return;
        const position::Move m = position::MoveLists[position::PlyRow()].moves[index];
        position::MakeMove(position::Current().pieceTable[m.slot].square, m.to, position::PromotionArg(m));
        if (record) record->append(word).push_back(' ');
        at = end;
    }
}

// The model's game so far on the board.
void SetUpModel(const ModelGame& game) {
    position::ResetPosition();
    if (!game.fromStartPosition && !position::ParseFen(game.fen)) fuzz::Fail(Target, "a kept FEN is refused again");
    PlayWords(game.moves, nullptr);
}

void ModelPositionCommand(std::string_view line, ModelGame& game) {
    if (Holds(line, "fen ")) {
        game = ModelGame{};
        position::ResetPosition();
        if (!position::ParseFen(After(line, "fen "))) return;
        game.fromStartPosition = false;
        game.fen = std::string(After(line, "fen "));
        if (Holds(line, "moves ")) PlayWords(After(line, "moves "), &game.moves);
    } else if (Holds(line, "moves ")) {
        std::string_view moves = After(line, "moves ");
        const bool fromStart = Holds(line, "startpos ");
        const bool continues = !game.moves.empty() && moves.starts_with(game.moves) &&
                               (!fromStart || game.fromStartPosition);
        if (continues) moves.remove_prefix(game.moves.size());
        else if (fromStart) game = ModelGame{};
        SetUpModel(game);
        PlayWords(moves, &game.moves);
    } else if (Holds(line, "startpos")) {
        game = ModelGame{};
        SetUpModel(game);
    } else {
        SetUpModel(game);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uci::RestoreStartupState();
    ModelGame game;
    const std::string_view input = fuzz::AsText(data, size);
    size_t start = 0;
    while (start <= input.size()) {
        size_t end = input.find('\n', start);
        if (end == std::string_view::npos) end = input.size();
        std::string_view piece = input.substr(start, end - start);
        start = end + 1;
        // As the command loop hands a line over: cut at a NUL, trimmed.
        piece = piece.substr(0, piece.find('\0'));
        const std::string line(platform::TrimControls("position " + std::string(piece)));
        if (!line.starts_with("position ")) continue;

        uci::PositionCommand(line);
        if (!position::PositionOk()) fuzz::Fail(Target, "inconsistent position after: " + line);
        const fuzz::PositionCopy engine = fuzz::CopyPosition();

        ModelPositionCommand(line, game);
        const std::string differs = fuzz::FirstDifference(fuzz::CopyPosition(), engine);
        if (!differs.empty()) fuzz::Fail(Target, "the engine's position differs from the model's in " + differs + " after: " + line);
        if (uci::GameMoves != game.moves)
            fuzz::Fail(Target, "kept moves \"" + uci::GameMoves + "\", the model's \"" + game.moves + "\" after: " + line);
        if (uci::GameFromStartPosition != game.fromStartPosition)
            fuzz::Fail(Target, "the game's start differs from the model's after: " + line);
    }
    return 0;
}
