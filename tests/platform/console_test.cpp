// Reading and writing lines through the real binary over pipes: line ends, partial
// and very long lines, the end of input and the ways out.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine_process.h"
#include "sanitized.h"
#include "uci/version.h"

using testing_engine::EngineProcess;

namespace {

const std::vector<std::string> Identification = {
    std::string("id name ") + uci::EngineName, "id author Veldrane",
    "option name Hash type spin default 128 min 16 max 4096", "option name Ponder type check default true"};

// The lines that follow the banner until the engine's output ends.
std::vector<std::string> AllAfterBanner(EngineProcess& engine) {
    std::vector<std::string> lines = engine.Lines();
    if (!lines.empty()) lines.erase(lines.begin());
    return lines;
}

}  // namespace

TEST(Console, EndsWithExitCodeZeroOnQuitOrTheEndOfInput) {
    const struct { const char* input; bool closeInput; std::vector<std::string> output; } cases[] = {
        {"isready\nquit\n", false, {"readyok"}},
        {"isready\nquit  \n", false, {"readyok"}},
        {"isready\nq\n", false, {"readyok"}},
        {"isready\n\t q \r\n", false, {"readyok"}},
        {"quit\nisready\n", false, {}},                   // nothing after quit is read
        {"isready\n", true, {"readyok"}},                 // end of input acts as quit
        {"isready", true, {"readyok"}},                   // a last line without its end still counts
        {"isready\r", true, {"readyok"}},
        {"", true, {}},
    };
    for (const auto& c : cases) {
        EngineProcess engine;
        ASSERT_TRUE(engine.Started());
        engine.Send(c.input);
        if (c.closeInput) engine.CloseInput();
        EXPECT_EQ(engine.WaitExit(), 0) << testing::PrintToString(c.input);
        EXPECT_EQ(AllAfterBanner(engine), c.output) << testing::PrintToString(c.input);
    }
}

TEST(Console, LinesEndAtCarriageReturnsAndLineFeedsAlike) {
    EngineProcess engine;
    engine.Send("isready\r\nisready\risready\n\n\r\r\nisready");
    EXPECT_TRUE(engine.WaitForLine("readyok"));
    EXPECT_TRUE(engine.WaitForLine("readyok"));
    EXPECT_TRUE(engine.WaitForLine("readyok"));
    engine.Send("\r\n");
    EXPECT_TRUE(engine.WaitForLine("readyok"));
    // A line is cut at a NUL byte.
    engine.Send(std::string("isready\0 and more\n", 18));
    EXPECT_TRUE(engine.WaitForLine("readyok"));
    // The empty lines between them are ignored, and each line is answered once.
    const std::vector<std::string> after = engine.Sync();
    EXPECT_TRUE(after.empty()) << testing::PrintToString(after);
    EXPECT_EQ(engine.Lines().size(), 1u + 6u);
    // Every line the engine writes ends with a single line feed.
    EXPECT_EQ(engine.RawOutput().find('\r'), std::string::npos);
    EXPECT_TRUE(engine.RawOutput().ends_with("readyok\n"));
}

TEST(Console, APartialLineWaitsForItsEnd) {
    EngineProcess engine;
    engine.Send("isre");
    EXPECT_FALSE(engine.WaitForLine("readyok", 150));
    engine.Send("ady");
    EXPECT_FALSE(engine.WaitForLine("readyok", 150));
    engine.Send("\nuci\n");
    EXPECT_TRUE(engine.WaitForLine("readyok"));
    EXPECT_TRUE(engine.WaitForLine("uciok"));
    EXPECT_EQ(engine.Lines()[1], "readyok");
    EXPECT_EQ(std::vector<std::string>(engine.Lines().begin() + 2, engine.Lines().begin() + 6), Identification);
}

TEST(Console, ReadsAVeryLongLineWhole) {
    EngineProcess engine;
    // Blanks around a command are trimmed however many there are.
    engine.Send(std::string(50000, ' ') + "uci" + std::string(100000, ' ') + "\n");
    EXPECT_TRUE(engine.WaitForLine("uciok"));
    // A long option value and a long move list are read in one piece too.
    const std::string about = "setoption name UCI_EngineAbout value " + std::string(100000, 'x');
    EXPECT_TRUE(engine.Exchange({about}).empty());
    std::string moves;
    for (int i = 0; i < 5000; ++i) moves += "g1f3 g8f6 f3g1 f6g8 ";  // 100 kB, past the longest game
    const auto lines = engine.Exchange({"position startpos moves " + moves, "perft 1"});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("Nombre de noeuds : ")) << lines[0];
}

TEST(Console, LongGamesArePlayedAndContinued) {
    std::string game;
    for (int i = 0; i < 500; ++i) game += "g1f3 g8f6 f3g1 f6g8 ";  // 2000 plies, back at the start
    EngineProcess engine;
    auto summary = [&](const std::vector<std::string>& commands) {
        const auto lines = engine.Exchange(commands);
        return lines.empty() ? std::string() : lines.back();
    };
    EXPECT_TRUE(summary({"position startpos moves " + game, "perft 3"}).starts_with("Nombre de noeuds : 8902 "));
    // The next command of the same game plays only the new move.
    EXPECT_TRUE(summary({"position startpos moves " + game + "e2e4", "perft 1"})
                    .starts_with("Nombre de noeuds : 20 "));
    // A search at the end of the long game still answers with a move.
    engine.SendLine("go depth 2");
    EXPECT_TRUE(engine.WaitForRegex("^bestmove [a-h][1-8][a-h][1-8]"));
}

TEST(Console, RandomBytesNeverCrashOrHangTheEngine) {
    std::mt19937 random(20261222);
    const int rounds = testing_engine::Sanitized() ? 3 : 10;
    for (int round = 0; round < rounds; ++round) {
        EngineProcess engine;
        std::string noise;
        for (int i = 0; i < 20000; ++i) {
            const unsigned byte = random() % 256;
            // Keep whole lines from spelling "q" or "quit": those would end the engine.
            noise.push_back(byte == 'q' ? 'x' : static_cast<char>(byte));
        }
        engine.Send(noise);
        engine.Send("\nisready\n");
        EXPECT_TRUE(engine.WaitForLine("readyok")) << "round " << round;
        engine.SendLine("quit");
        EXPECT_EQ(engine.WaitExit(), 0) << "round " << round;
    }
}
