// The Windows build under Wine: torvanell.exe started as a Windows GUI starts it
// (anonymous pipes, by a driver built for Windows), with a POSIX pipe as its input
// (how Linux users run Windows engines), and reading a console; the same session
// must give what the Linux build of the same source gives.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "piped_engine.h"
#include "uci_replies.h"
#include "terminal.h"
#include "uci/version.h"

using testing_engine::Joined;
using testing_engine::PlaySession;
using uci_script::Transcript;

namespace {

constexpr int DriverTimeoutMs = 300000;
const std::string WindowsDir = TORVANELL_WINDOWS_DIR;
const std::string Wine = TORVANELL_WINE;
const std::string Engine = WindowsDir + "/torvanell.exe";
const std::string Driver = WindowsDir + "/windows_driver.exe";

// Why the Windows build cannot be tested here; empty when it can.
std::string MissingTool() {
    if (WindowsDir.empty()) return "MinGW-w64 (x86_64-w64-mingw32-g++-posix) is not installed";
    if (Wine.empty()) return "Wine (wine64) is not installed";
    return "";
}

#define SKIP_WITHOUT_WINDOWS_TOOLS()                                                 \
    do {                                                                             \
        const std::string missing = MissingTool();                                   \
        if (!missing.empty()) GTEST_SKIP() << "Windows build not tested: " << missing; \
        UseTestPrefix();                                                             \
    } while (false)

// The prefix that the wine_prefix test set up; no window, no debug chatter. The
// set-up runs again (at once when the Wine session still runs) so that no Wine
// background process starts inside a test and holds its output open.
void UseTestPrefix() {
    setenv("WINEPREFIX", TORVANELL_WINE_PREFIX, 1);
    setenv("WINEDEBUG", "-all", 1);
    setenv("WINEDLLOVERRIDES", "mscoree,mshtml=", 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    std::system(("sh '" TORVANELL_WINE_SETUP "' '" + Wine + "' '" TORVANELL_WINE_PREFIX "' >/dev/null").c_str());
}

// Wine shows the Unix root as drive Z:.
std::string WindowsPath(std::string path) {
    for (char& c : path)
        if (c == '/') c = '\\';
    return "Z:" + path;
}

// The Linux build of this source: what every Windows run must reproduce.
const Transcript& LinuxGame() {
    static const Transcript game = PlaySession({TORVANELL_BINARY}, uci_script::PlayGame);
    return game;
}

void ExpectCleanRun(const std::string& name, const Transcript& t) {
    EXPECT_TRUE(t.failures.empty()) << name << ":\n" << Joined(t.failures);
}

// Huge numbers and unusual move lists read as the Linux build reads them.
void ExpectSameUnusualInput(const std::string& name, const Transcript& t) {
    static const Transcript linux = PlaySession({TORVANELL_BINARY}, uci_script::PlayUnusualInput);
    ExpectCleanRun(name, t);
    ASSERT_TRUE(linux.failures.empty()) << "Linux build:\n" << Joined(linux.failures);
    EXPECT_EQ(t.perft, linux.perft) << name;
    EXPECT_FALSE(t.perft.empty()) << name;
}

void ExpectSameGame(const std::string& name, const Transcript& t) {
    ExpectCleanRun(name, t);
    ASSERT_TRUE(LinuxGame().failures.empty()) << "Linux build:\n" << Joined(LinuxGame().failures);
    EXPECT_EQ(t.perft, LinuxGame().perft) << name;
    EXPECT_EQ(t.search, LinuxGame().search) << name;
    EXPECT_FALSE(t.search.empty()) << name;
}

// The sessions a driver run recorded, by name.
std::map<std::string, Transcript> ReadResults(const std::string& file) {
    std::map<std::string, Transcript> runs;
    std::ifstream in(file);
    Transcript* current = nullptr;
    for (std::string line; std::getline(in, line);) {
        const size_t colon = line.find(": ");
        if (colon == std::string::npos) continue;
        const std::string kind = line.substr(0, colon), text = line.substr(colon + 2);
        if (kind == "run") current = &runs[text];
        if (!current) continue;
        if (kind == "failure") current->failures.push_back(text);
        if (kind == "perft") current->perft.push_back(text);
        if (kind == "search") current->search.push_back(text);
    }
    return runs;
}

std::string ResultsFile(const std::string& name) {
    return std::string(TORVANELL_WORK_DIR) + "/" + name + "-results-" + std::to_string(getpid()) + ".txt";
}

// Runs a command without input and returns its exit code and standard output.
struct CommandRun {
    int exitCode = -1;
    std::string output;
};
CommandRun RunCommand(const std::string& command) {
    CommandRun run;
    FILE* out = popen(("(" + command + ") </dev/null 2>/dev/null").c_str(), "r");
    if (!out) return run;
    char chunk[4096];
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, out)) > 0;) run.output.append(chunk, got);
    const int status = pclose(out);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The node count of the bench's last line, "<nodes> nodes <speed> nps".
std::string BenchNodes(const std::string& output) {
    std::istringstream in(output);
    std::string line, last;
    while (std::getline(in, line))
        if (!line.empty()) last = line;
    return last.substr(0, last.find(" nodes"));
}

}  // namespace

TEST(WindowsBuild, PlaysOverAnonymousPipesAsTheLinuxBuild) {
    SKIP_WITHOUT_WINDOWS_TOOLS();
    const std::string results = ResultsFile("pipes");
    const int code = std::system(("'" + Wine + "' '" + Driver + "' pipes '" + WindowsPath(Engine) + "' '" +
                                  WindowsPath(results) + "' </dev/null")
                                     .c_str());
    const auto runs = ReadResults(results);
    std::remove(results.c_str());
    EXPECT_EQ(code, 0);
    ASSERT_EQ(runs.size(), 4u);
    ExpectSameGame("game", runs.at("game"));
    ExpectCleanRun("input ends", runs.at("input ends"));
    ExpectCleanRun("awkward lines", runs.at("awkward lines"));
    ExpectSameUnusualInput("unusual input", runs.at("unusual input"));
}

// Wine cannot peek at a POSIX pipe: the engine reads it on a thread of its own.
TEST(WindowsBuild, PlaysWithAPosixPipeAsInputAsTheLinuxBuild) {
    SKIP_WITHOUT_WINDOWS_TOOLS();
    ExpectSameGame("game", PlaySession({Wine, Engine}, uci_script::PlayGame));
    ExpectCleanRun("input ends", PlaySession({Wine, Engine}, uci_script::PlayUntilInputEnds));
    ExpectCleanRun("awkward lines", PlaySession({Wine, Engine}, uci_script::PlayAwkwardLines));
    ExpectCleanRun("stray ponderhits", PlaySession({Wine, Engine}, uci_script::PlayStrayPonderHits));
    ExpectCleanRun("threads", PlaySession({Wine, Engine}, uci_script::PlayThreadedSearches));
    ExpectSameUnusualInput("unusual input", PlaySession({Wine, Engine}, uci_script::PlayUnusualInput));
}

// On a terminal Wine gives the driver a console; the engine inherits its input and
// the driver types into it, as a user would.
TEST(WindowsBuild, ReadsLinesTypedIntoAConsole) {
    SKIP_WITHOUT_WINDOWS_TOOLS();
    const std::string results = ResultsFile("console");
    const terminal::Outcome outcome =
        terminal::Run({Wine, Driver, "console", WindowsPath(Engine), WindowsPath(results)}, DriverTimeoutMs);
    const auto runs = ReadResults(results);
    std::remove(results.c_str());
    EXPECT_EQ(outcome.exitCode, 0);
    ASSERT_EQ(runs.size(), 2u) << "terminal:\n" << outcome.screen;
    ExpectSameGame("console game", runs.at("game"));
    ExpectCleanRun("console input ends", runs.at("input ends"));
}

TEST(WindowsBuild, TableMemoryReadsZeroAndTheClockStepsByMilliseconds) {
    SKIP_WITHOUT_WINDOWS_TOOLS();
    const std::string results = ResultsFile("platform");
    const int code =
        std::system(("'" + Wine + "' '" + Driver + "' platform '" + WindowsPath(results) + "' </dev/null").c_str());
    const auto runs = ReadResults(results);
    std::remove(results.c_str());
    EXPECT_EQ(code, 0);
    ASSERT_EQ(runs.size(), 1u);
    ExpectCleanRun("platform", runs.at("platform"));
}

TEST(WindowsBuild, BenchAndArgumentsAsTheLinuxBuild) {
    SKIP_WITHOUT_WINDOWS_TOOLS();
    const CommandRun linux = RunCommand(std::string("'") + TORVANELL_BINARY + "' bench 2");
    const CommandRun windows = RunCommand("'" + Wine + "' '" + Engine + "' bench 2");
    ASSERT_EQ(linux.exitCode, 0);
    EXPECT_EQ(windows.exitCode, 0);
    EXPECT_EQ(BenchNodes(windows.output), BenchNodes(linux.output));
    EXPECT_EQ(windows.output.find('\r'), std::string::npos);

    const CommandRun version = RunCommand("'" + Wine + "' '" + Engine + "' --version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.output, std::string("Torvanell ") + uci::Version + " (Windows x64, portable x86-64)\n");
    EXPECT_EQ(RunCommand("'" + Wine + "' '" + Engine + "' --verbose").exitCode, 2);
}

// Short of memory the Windows build halves the Hash size as the Linux build does:
// its table memory fails through the same platform call. Wine itself takes some
// 1.7 GB of address space, so the size had is checked to be one of the halving,
// not a fixed one.
TEST(WindowsBuild, HashTakesTheLargestHalvingThatFitsWhenMemoryIsShort) {
    SKIP_WITHOUT_WINDOWS_TOOLS();
    testing_engine::EngineProcess engine({"/bin/sh", "-c", "ulimit -v 4194304 && exec \"$0\" \"$1\"", Wine, Engine});
    ASSERT_TRUE(engine.Started());
    const std::vector<std::string> reply = engine.Exchange({"setoption name Hash value 4096"});
    ASSERT_EQ(reply.size(), 1u) << Joined(reply);
    const std::string prefix = "info string Hash: not enough memory for 4096 MB, using ";
    ASSERT_TRUE(reply[0].starts_with(prefix) && reply[0].ends_with(" MB")) << reply[0];
    const int had = std::atoi(reply[0].c_str() + prefix.size());
    EXPECT_TRUE(had >= 16 && had < 4096 && (had & (had - 1)) == 0) << reply[0];
    // The size had is the size in use: asking for it again is no shortfall.
    EXPECT_EQ(engine.Exchange({"setoption name Hash value " + std::to_string(had)}), std::vector<std::string>{});
    engine.SendLine("position startpos");
    engine.SendLine("go depth 5");
    EXPECT_TRUE(engine.WaitFor(testing_engine::IsBestMove));
    engine.SendLine("quit");
    EXPECT_EQ(engine.WaitExit(), 0);
}

// Nothing but what every Windows has: no MinGW run-time DLL beside the .exe.
TEST(WindowsBuild, NeedsNoMinGWLibraries) {
    SKIP_WITHOUT_WINDOWS_TOOLS();
    std::ifstream in(Engine, std::ios::binary);
    const std::string image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(image.size(), 0u);
    for (const char* library : {"libstdc++-6.dll", "libwinpthread-1.dll", "libgcc_s_seh-1.dll"})
        EXPECT_EQ(image.find(library), std::string::npos) << library;
    EXPECT_NE(image.find("KERNEL32.dll"), std::string::npos);
}
