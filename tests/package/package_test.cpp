// The Debian package (make deb), unpacked into a scratch root as dpkg would
// install it: its files, its control fields, and the portable engine it carries.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <regex>
#include <sstream>
#include <string>

#include "engine_process.h"

using testing_engine::EngineProcess;

namespace {

// Both paths are set by the build. An empty dpkg-deb path makes the test skip itself, whereas a
// missing package file fails it.
const std::string DpkgDeb = TORVANELL_DPKG_DEB;
const std::string Package = TORVANELL_PACKAGE;

// The exit code stays -1 if the command could not be started, so it cannot be taken for success.
struct CommandRun {
    int exitCode = -1;
    std::string output;
};

// Runs a shell command and collects its standard output; standard error is not captured. The
// parentheses make the empty input apply to a whole chain such as "cd ... && find ... | sort", so
// no part of it can wait for the terminal.
CommandRun RunCommand(const std::string& command) {
    CommandRun run;
    FILE* out = popen(("(" + command + ") </dev/null").c_str(), "r");
    if (!out) return run;
    char chunk[4096];
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, out)) > 0;) run.output.append(chunk, got);
    // The output is read to its end first, because pclose closes the pipe before it waits for the
    // command.
    const int status = pclose(out);
    // A command ended by a signal has no exit code and is reported as -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Asks for the execute bit of other users, since an installed program must run for more than its
// owner.
bool IsExecutableFile(const std::string& path) {
    struct stat s;
    return stat(path.c_str(), &s) == 0 && S_ISREG(s.st_mode) && (s.st_mode & S_IXOTH);
}

bool IsFile(const std::string& path) {
    struct stat s;
    return stat(path.c_str(), &s) == 0 && S_ISREG(s.st_mode);
}

// The node count of the bench's last line, "<nodes> nodes <speed> nps".
std::string BenchNodes(const std::string& output) {
    std::istringstream in(output);
    std::string line, last;
    while (std::getline(in, line))
        if (!line.empty()) last = line;
    // A last line "5000 nodes 900 nps" gives "5000". Without " nodes" the whole line comes back,
    // and empty output gives an empty string.
    return last.substr(0, last.find(" nodes"));
}

// A fresh directory that is removed again at the end of the test.
class ScratchRoot {
public:
    // The process id keeps parallel runs apart, and the removal clears what an earlier run with
    // the same id left behind. The directory itself is created by dpkg-deb when it unpacks.
    ScratchRoot() : path_(std::string(TORVANELL_WORK_DIR) + "/package-root-" + std::to_string(getpid())) {
        std::system(("rm -rf '" + path_ + "'").c_str());
    }
    // Also runs when a failed ASSERT leaves the test early.
    ~ScratchRoot() { std::system(("rm -rf '" + path_ + "'").c_str()); }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

}  // namespace

TEST(DebianPackage, InstallsIntoAScratchRootAndItsEngineAnswersUci) {
    if (DpkgDeb.empty()) GTEST_SKIP() << "Debian package not tested: dpkg-deb is not installed";
    ASSERT_TRUE(IsFile(Package)) << Package;

    const CommandRun fields =
        RunCommand("'" + DpkgDeb + "' --field '" + Package + "' Package Version Architecture Section");
    // Asked for several fields, dpkg-deb prints each with its name; asked for one, as with Depends
    // below, it prints the bare value.
    EXPECT_EQ(fields.output, "Package: torvanell\nVersion: 2.2.1\nArchitecture: amd64\nSection: games\n");
    // The C library alone: the C++ run time is linked in.
    const CommandRun depends = RunCommand("'" + DpkgDeb + "' --field '" + Package + "' Depends");
    EXPECT_TRUE(std::regex_match(depends.output, std::regex(R"(libc6 \(>= 2\.\d+\)\n)"))) << depends.output;

    ScratchRoot root;
    ASSERT_EQ(RunCommand("'" + DpkgDeb + "' -x '" + Package + "' '" + root.Path() + "'").exitCode, 0);
    const std::string engine = root.Path() + "/usr/games/torvanell";
    EXPECT_TRUE(IsExecutableFile(engine));
    EXPECT_TRUE(IsFile(root.Path() + "/usr/share/man/man6/torvanell.6.gz"));
    EXPECT_TRUE(IsFile(root.Path() + "/usr/share/doc/torvanell/README.md.gz"));
    // Nothing else: no stray build files.
    const CommandRun files = RunCommand("cd '" + root.Path() + "' && find . -type f | sort");
    EXPECT_EQ(files.output,
              "./usr/games/torvanell\n./usr/share/doc/torvanell/README.md.gz\n./usr/share/man/man6/torvanell.6.gz\n");

    const CommandRun manual = RunCommand("gzip -dc '" + root.Path() + "/usr/share/man/man6/torvanell.6.gz'");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(manual.output.rfind(".TH TORVANELL 6 ", 0), 0u) << manual.output.substr(0, 200);

    {
        EngineProcess process({engine});
        ASSERT_TRUE(process.Started());
        EXPECT_TRUE(process.Banner().starts_with("Torvanell v2.2.1_x64 ")) << process.Banner();
        process.SendLine("uci");
        EXPECT_TRUE(process.WaitForLine("id name Torvanell v2.2.1_x64"));
        EXPECT_TRUE(process.WaitForLine("uciok"));
        process.SendLine("quit");
        EXPECT_EQ(process.WaitExit(), 0);
    }

    const CommandRun version = RunCommand("'" + engine + "' --version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_NE(version.output.find("portable x86-64"), std::string::npos) << version.output;
    // The portable build searches exactly as the native one.
    const CommandRun portable = RunCommand("'" + engine + "' bench 2");
    const CommandRun native = RunCommand(std::string("'") + TORVANELL_BINARY + "' bench 2");
    EXPECT_EQ(portable.exitCode, 0);
    // Only node counts are compared, because the speed differs from run to run.
    EXPECT_EQ(BenchNodes(portable.output), BenchNodes(native.output));
    // Two failed runs would both give an empty count and pass the comparison above.
    EXPECT_FALSE(BenchNodes(native.output).empty());
}
