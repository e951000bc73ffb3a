// The command line: --help and --version (or -h and -v) answer and end, anything
// unknown is a usage error, and no argument at all starts the engine as before.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "engine_process.h"
#include "uci/version.h"

namespace {

// A status of -1 means that the program could not be run or did not exit normally.
struct ProgramRun {
    int status = -1;
    std::string output;  // standard output
    std::string errors;  // standard error
};

// The arguments go into the shell command unquoted, so the shell splits them: "bench 2 3" arrives
// as three arguments and "''" as a single empty one. popen returns standard output alone, which is
// why standard error takes the way through a temporary file, with the process id in its name to
// keep parallel test processes apart. With /dev/null as input, a program that starts reading
// commands meets the end of input at once instead of hanging the test.
ProgramRun RunWith(const std::string& arguments) {
    ProgramRun run;
    const std::string errorFile = testing::TempDir() + "torvanell-arguments-" + std::to_string(getpid());
    const std::string command =
        std::string("'") + TORVANELL_BINARY + "' " + arguments + " </dev/null 2>'" + errorFile + "'";
    FILE* out = popen(command.c_str(), "r");
    if (!out) return run;
    char chunk[4096];
    // Reads to the end before pclose, so the program cannot block on a full pipe while it is being
    // waited for.
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, out)) > 0;) run.output.append(chunk, got);
    const int status = pclose(out);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (FILE* errors = std::fopen(errorFile.c_str(), "r")) {
        for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, errors)) > 0;) run.errors.append(chunk, got);
        std::fclose(errors);
    }
    std::remove(errorFile.c_str());
    return run;
}

}  // namespace

TEST(Arguments, HelpAndVersionPrintOneTextAndEnd) {
    const ProgramRun help = RunWith("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.output.starts_with("Usage: torvanell [bench [N] | -h | --help | -v | --version]\n"))
        << help.output;
    EXPECT_NE(help.output.find("bench [N]"), std::string::npos);
    EXPECT_TRUE(help.errors.empty()) << help.errors;

    const ProgramRun version = RunWith("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.output.starts_with(std::string("Torvanell ") + uci::Version + " (")) << version.output;
    // One line, which says which kind of build this is.
    EXPECT_EQ(version.output.find('\n'), version.output.size() - 1) << version.output;
    EXPECT_TRUE(version.output.find("tuned for the build machine") != std::string::npos ||
                version.output.find("portable x86-64") != std::string::npos)
        << version.output;
}

TEST(Arguments, ShortFormsAnswerAsTheLongOnes) {
    const struct {
        const char* shortForm;
        const char* longForm;
    } pairs[] = {{"-h", "--help"}, {"-v", "--version"}};
    for (const auto& pair : pairs) {
        const ProgramRun shortRun = RunWith(pair.shortForm);
        const ProgramRun longRun = RunWith(pair.longForm);
        EXPECT_EQ(shortRun.status, 0) << pair.shortForm;
        EXPECT_FALSE(shortRun.output.empty()) << pair.shortForm;
        EXPECT_EQ(shortRun.output, longRun.output) << pair.shortForm;
        EXPECT_TRUE(shortRun.errors.empty()) << pair.shortForm << ": " << shortRun.errors;
    }
}

TEST(Arguments, AnythingElseIsAUsageError) {
    const char* wrong[] = {"--verbose", "-H", "-V", "-hv", "-h -v", "--h", "-help", "help", "uci", "bench x",
                           "bench 2 3", "bench -1", "--help --version", "--version 1", "-v 1", "''"};
    for (const char* arguments : wrong) {
        const ProgramRun run = RunWith(arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        // The usage goes to standard error; standard output stays free for UCI.
        EXPECT_TRUE(run.output.empty()) << arguments << ": " << run.output;
        EXPECT_NE(run.errors.find("Usage: torvanell"), std::string::npos) << arguments << ": " << run.errors;
    }
}

TEST(Arguments, WithoutAnyTheEngineReadsCommands) {
    testing_engine::EngineProcess engine;
    ASSERT_TRUE(engine.Started());
    EXPECT_TRUE(engine.Banner().starts_with(std::string(uci::EngineName) + " ")) << engine.Banner();
    EXPECT_EQ(engine.Exchange({"isready"}), std::vector<std::string>{"readyok"});
    engine.SendLine("quit");
    EXPECT_EQ(engine.WaitExit(), 0);
}
