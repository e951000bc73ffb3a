// The command interpreter through the real binary: which lines are commands, and
// what the commands that need no search answer.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "engine_process.h"
#include "test_positions.h"
#include "uci_replies.h"
#include "uci/version.h"

using namespace testing_engine;
using test_positions::BareKings;
using test_positions::PawnToPromote;

namespace {

const std::vector<std::string> Identification = {
    std::string("id name ") + uci::EngineName,
    "id author Veldrane",
    "option name Hash type spin default 128 min 16 max 4096",
    "option name Ponder type check default true",
    "option name UCI_EngineAbout type string default .+",
    "option name Threads type spin default 1 min 1 max 64",
    "option name MultiPV type spin default 1 min 1 max 256",
    "option name UCI_LimitStrength type check default false",
    "option name UCI_Elo type spin default 1500 min 1200 max 1800",
    "option name UCI_Chess960 type check default false",
    "uciok",
};

// The leaf count of depth 1, which tells the positions of these tests apart.
int64_t MovesOfPosition(EngineProcess& engine) { return PerftTotal(engine, 1); }

}  // namespace

TEST(Interpreter, AnswersOnlyTheLinesItsMatchingTableNames) {
    const struct { const char* line; std::vector<std::string> reply; } cases[] = {
        {"uci", Identification},
        {"UCI", Identification},
        {"   uci  \t", Identification},
        {"Uci", {}},
        {"uci x", {}},
        {"isready", {"readyok"}},
        {"ISREADY", {"readyok"}},
        {"IsReady", {}},
        {"ucinewgame", {}},
        {"UCINEWGAME", {}},
        {"setoption name Ponder value false", {}},
        {"setoption name UCI_EngineAbout value hello", {}},
        {"setoption name Hash value 32", {}},
        {"SETOPTION name Hash value 32", {}},
        {"position startpos", {}},
        {"Position startpos", {}},
        {"ponderhit", {}},
        {"stop", {}},
        {"stopped", {}},
        {"quitter", {}},
        {"Quit", {}},
        {"QUIT", {}},
        {"q x", {}},
        {"GO depth 1", {}},
        {"PERFT 1", {}},
        {"perft", {}},
        {"perft 1", {"Nombre de noeuds : 20 ; Temps : [ \\d]{2}\\d\\.\\d{3}s ; vitesse : -?\\d+ nps"}},
        {"debug on", {}},
        {"register later", {}},
        {"", {}},
        {"\x01\x02", {}},
    };
    EngineProcess engine;
    ASSERT_TRUE(engine.Started());
    EXPECT_TRUE(engine.Banner().starts_with(std::string(uci::EngineName) + " ")) << engine.Banner();
    for (const auto& c : cases) {
        const std::vector<std::string> reply = engine.Exchange({c.line});
        ASSERT_EQ(reply.size(), c.reply.size()) << '"' << c.line << '"';
        for (size_t i = 0; i < reply.size(); ++i)
            EXPECT_TRUE(std::regex_match(reply[i], std::regex(c.reply[i]))) << c.line << ": " << reply[i];
    }
    EXPECT_EQ(engine.RawOutput().find('\r'), std::string::npos);
}

TEST(Interpreter, NewGameResetsThePositionAndOtherCommandsLeaveIt) {
    const std::string kiwipete = std::string("position fen ") + test_positions::Kiwipete;
    const struct { const char* line; int moves; } cases[] = {
        {"ucinewgame", 20},
        {"UCINEWGAME", 20},
        {"setoption name Hash value 16", 48},
        {"POSITION startpos", 48},
        {"Ucinewgame", 48},
        {"stop", 48},
        {"ponderhit", 48},
    };
    EngineProcess engine;
    EXPECT_EQ(MovesOfPosition(engine), 20);  // the start position is there from the start
    for (const auto& c : cases) {
        engine.Exchange({kiwipete});
        ASSERT_EQ(MovesOfPosition(engine), 48);
        engine.Exchange({c.line});
        EXPECT_EQ(MovesOfPosition(engine), c.moves) << c.line;
    }
}

TEST(Interpreter, PositionFormsSetUpTheGame) {
    const std::string bareKings = std::string("position fen ") + BareKings;
    const std::string promotion = std::string("position fen ") + PawnToPromote;
    const struct { std::string line; int moves; } cases[] = {
        {"position startpos moves e2e4 e7e5 g1f3", 29},
        {"position moves b8c6", 27},                       // played on the position as it stands
        {"position startpos", 20},
        {bareKings, 3},
        {bareKings + " moves a1b1 h1g1 b1c1", 5},
        {bareKings + " moves a1b1 h1h3 b1c1", 3},           // h1h3 ends the list
        {"position fen 7k/8/8/8/8/8/8/K7 w - - 0 1 moves a1a2", 3},
        {"position startpos moves e2e4 e7e5 e1e2 e8e7 e2e1", 23},
        {"position startpos moves e2e4 e7e5 e1e2 e8e7 e2e1 e7e8 e1e2", 29},
        {promotion + " moves e7e8q", 5},
        {promotion + " moves e7e8Q", 5},                    // the letter in either case
        {promotion + " moves e7e8k", 9},                    // not played
        {"position startpos fen " + std::string(test_positions::BareKingsBlackToMove), 3},  // fen wins
        {"position", 3},                                                   // ignored
        {"position foo", 3},
    };
    EngineProcess engine;
    for (const auto& c : cases) {
        EXPECT_TRUE(engine.Exchange({c.line}).empty()) << c.line;
        EXPECT_EQ(MovesOfPosition(engine), c.moves) << c.line;
    }
}

TEST(Interpreter, ABadFenIsReportedAndLeavesTheStartPosition) {
    const char* bad[] = {
        "8/8/8/8/8/8/8/8 w - - 0 1",                        // no kings
        test_positions::TwoWhiteKings,
        "8/8/8/8/8/8/8/K6k x - - 0 1",                      // no side to move
        "PPPPPPPP/PPPPPPPP/8/8/8/8/8/K6k w - - 0 1",        // pawns on the last rank
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNRR w KQkq - 0 1",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR",      // never reaches a blank
        "kkkkkkkk/8/8/8/8/8/8/K7 w - - 0 1",
        "88/8/8/8/8/8/8/K6k w - - 0 1",                      // runs off the board
        "qk1/pQK w e7 0 1",                                  // Black in check, White to move
        "8/8/8/8/8/8/8/Kk6 b - - 0 1",                       // kings side by side
    };
    EngineProcess engine;
    for (const char* fen : bad) {
        engine.Exchange({std::string("position fen ") + BareKings});
        const auto reply = engine.Exchange({std::string("position fen ") + fen + " moves e2e4"});
        EXPECT_EQ(reply, std::vector<std::string>{"Erreur avec la chaine FEN."}) << fen;
        EXPECT_EQ(MovesOfPosition(engine), 20) << fen;  // the start position, its moves not played
        // Nothing is kept of the failed game: a startpos list is played from scratch.
        engine.Exchange({"position startpos moves e2e4"});
        EXPECT_EQ(MovesOfPosition(engine), 20) << fen;
    }
    // A text too short to be a FEN stands for the start position.
    EXPECT_TRUE(engine.Exchange({"position fen short"}).empty());
    EXPECT_EQ(MovesOfPosition(engine), 20);
}

TEST(Interpreter, HashOptionResizesOnlyWhenTheTableSizeChanges) {
    // What the tables hold shows in the fill figure of a search's info lines.
    auto fillAfter = [](EngineProcess& engine, const char* go) {
        engine.SendLine("position startpos");
        engine.SendLine(go);
        int fill = -1;
        static const std::regex field(R"( hashfull (\d+))");
        engine.WaitFor([&](const std::string& line) {
            std::smatch m;
            if (std::regex_search(line, m, field)) fill = std::stoi(m[1]);
            return line.starts_with("bestmove");
        });
        EXPECT_GE(fill, 0) << go << ": no info line with the fill";
        return fill;
    };
    EngineProcess engine;
    engine.Exchange({"setoption name Hash value 16"});
    const int filled = fillAfter(engine, "go nodes 200000");
    ASSERT_GT(filled, 5);
    engine.Exchange({"setoption name Hash value 16"});
    EXPECT_GE(fillAfter(engine, "go depth 4"), filled);
    // Any other size is a new, empty table.
    engine.Exchange({"setoption name Hash value 17"});
    EXPECT_LT(fillAfter(engine, "go depth 4"), filled);
    // 15, a unit after the number and a value past the maximum all mean 128.
    for (const char* fallback : {"setoption name Hash value 15", "setoption name Hash value 64 MB",
                                 "setoption name Hash value 5000"}) {
        engine.Exchange({"setoption name Hash value 16"});
        fillAfter(engine, "go nodes 200000");
        engine.Exchange({fallback});
        EXPECT_LT(fillAfter(engine, "go depth 4"), filled) << fallback;
    }
    // The option name is matched in any case.
    for (const char* other : {"setoption name hash value 64", "setoption name HASH value 64"}) {
        engine.Exchange({"setoption name Hash value 16"});
        fillAfter(engine, "go nodes 200000");
        engine.Exchange({other});
        EXPECT_LT(fillAfter(engine, "go depth 4"), filled) << other;
    }
    // The largest size is taken without trouble (its pages are only reserved).
    engine.Exchange({"setoption name Hash value 4096"});
    EXPECT_EQ(engine.Exchange({"setoption name Hash value 128"}), std::vector<std::string>{});
}
