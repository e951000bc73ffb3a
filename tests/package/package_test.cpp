// The Debian package (make deb), unpacked into a scratch root as dpkg would
// install it: its files, its control fields, what lintian says of it, and the
// portable engine it carries, which must run on any x86-64 Linux with a C library
// as old as glibc 2.17, or none at all.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine_process.h"
#include "uci/version.h"

using testing_engine::EngineProcess;

namespace {

const std::string DpkgDeb = TORVANELL_DPKG_DEB;
const std::string Lintian = TORVANELL_LINTIAN;
const std::string Readelf = TORVANELL_READELF;
const std::string Unshare = TORVANELL_UNSHARE;
const std::string Package = TORVANELL_PACKAGE;
const std::string Portable = TORVANELL_PORTABLE_BINARY;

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

// The lines of a text that start with a prefix.
std::string LinesStartingWith(const std::string& text, const std::string& prefix) {
    std::istringstream in(text);
    std::string line, found;
    while (std::getline(in, line))
        if (line.starts_with(prefix)) found += line + "\n";
    return found;
}

// Every "GLIBC_x.y" version that a readelf listing names, as (x, y).
std::vector<std::pair<int, int>> GlibcVersions(const std::string& listing) {
    std::vector<std::pair<int, int>> versions;
    for (size_t at = listing.find("GLIBC_"); at != std::string::npos; at = listing.find("GLIBC_", at + 1)) {
        int major = 0, minor = 0;
        if (std::sscanf(listing.c_str() + at, "GLIBC_%d.%d", &major, &minor) == 2) versions.emplace_back(major, minor);
    }
    return versions;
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
    EXPECT_EQ(fields.output, std::string("Package: torvanell\nVersion: ") + uci::Version +
                                 "\nArchitecture: amd64\nSection: games\n");
    // The binary is static: it depends on nothing.
    const CommandRun depends = RunCommand("'" + DpkgDeb + "' --field '" + Package + "' Depends Pre-Depends");
    EXPECT_EQ(depends.output, "") << depends.output;
    // A maintainer with an address; a one-line summary, then a longer text.
    const CommandRun maintainer = RunCommand("'" + DpkgDeb + "' --field '" + Package + "' Maintainer");
    EXPECT_TRUE(maintainer.output.find(" <") != std::string::npos && maintainer.output.find("@") != std::string::npos &&
                maintainer.output.ends_with(">\n"))
        << maintainer.output;
    const CommandRun description = RunCommand("'" + DpkgDeb + "' --field '" + Package + "' Description");
    EXPECT_TRUE(description.output.starts_with("UCI chess engine\n ")) << description.output;
    EXPECT_GE(LinesStartingWith(description.output, " ").size(), 200u) << description.output;

    ScratchRoot root;
    ASSERT_EQ(RunCommand("'" + DpkgDeb + "' -x '" + Package + "' '" + root.Path() + "'").exitCode, 0);
    const std::string engine = root.Path() + "/usr/games/torvanell";
    EXPECT_TRUE(IsExecutableFile(engine));
    EXPECT_TRUE(IsFile(root.Path() + "/usr/share/man/man6/torvanell.6.gz"));
    EXPECT_TRUE(IsFile(root.Path() + "/usr/share/doc/torvanell/README.md.gz"));
    // Nothing else: no stray build files.
    const CommandRun files = RunCommand("cd '" + root.Path() + "' && find . -type f | sort");
    EXPECT_EQ(files.output,
              "./usr/games/torvanell\n"
              "./usr/share/doc/torvanell/README.md.gz\n"
              "./usr/share/doc/torvanell/changelog.gz\n"
              "./usr/share/doc/torvanell/copyright\n"
              "./usr/share/lintian/overrides/torvanell\n"
              "./usr/share/man/man6/torvanell.6.gz\n");
    const CommandRun copyright = RunCommand("cat '" + root.Path() + "/usr/share/doc/torvanell/copyright'");
    EXPECT_NE(copyright.output.find("Copyright 2026 Veldrane"), std::string::npos) << copyright.output;
    // The changelog's first entry is this version's.
    const CommandRun changelog = RunCommand("gzip -dc '" + root.Path() + "/usr/share/doc/torvanell/changelog.gz'");
    EXPECT_TRUE(changelog.output.starts_with(std::string("torvanell (") + uci::Version + ") ")) << changelog.output;
    if (!Readelf.empty()) {
        // Stripped: no symbol table left.
        const CommandRun sections = RunCommand("'" + Readelf + "' -SW '" + engine + "'");
        EXPECT_EQ(sections.exitCode, 0);
        EXPECT_NE(sections.output.find(".text"), std::string::npos) << sections.output;
        EXPECT_EQ(sections.output.find(".symtab"), std::string::npos) << sections.output;
    }

    const CommandRun manual = RunCommand("gzip -dc '" + root.Path() + "/usr/share/man/man6/torvanell.6.gz'");
    EXPECT_EQ(manual.output.rfind(".TH TORVANELL 6 ", 0), 0u) << manual.output.substr(0, 200);
    const std::string title = manual.output.substr(0, manual.output.find('\n'));
    EXPECT_TRUE(title.ends_with(std::string(" \"Torvanell ") + uci::Version + "\" \"Games\"")) << title;

    {
        EngineProcess process({engine});
        ASSERT_TRUE(process.Started());
        EXPECT_TRUE(process.Banner().starts_with(std::string(uci::EngineName) + " ")) << process.Banner();
        process.SendLine("uci");
        EXPECT_TRUE(process.WaitForLine(std::string("id name ") + uci::EngineName));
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
    EXPECT_EQ(BenchNodes(portable.output), BenchNodes(native.output));
    EXPECT_FALSE(BenchNodes(native.output).empty());
}

TEST(DebianPackage, LintianReportsNoError) {
    if (Lintian.empty()) GTEST_SKIP() << "lintian not run: it is not installed";
    ASSERT_TRUE(IsFile(Package)) << Package;
    // Its "running with root privileges" note goes to standard error, left out here.
    const CommandRun report = RunCommand("'" + Lintian + "' --pedantic '" + Package + "' 2>/dev/null");
    EXPECT_EQ(LinesStartingWith(report.output, "E:"), "") << report.output;
    EXPECT_EQ(report.exitCode, 0) << report.output;
}

TEST(PortableBinary, NeedsNoLibraryAndNoGlibcNewerThan217) {
    if (Readelf.empty()) GTEST_SKIP() << "portable binary not inspected: readelf is not installed";
    ASSERT_TRUE(IsExecutableFile(Portable)) << Portable;
    const CommandRun dynamic = RunCommand("'" + Readelf + "' -dW '" + Portable + "'");
    EXPECT_EQ(dynamic.exitCode, 0);
    EXPECT_EQ(dynamic.output.find("(NEEDED)"), std::string::npos) << dynamic.output;
    const CommandRun headers = RunCommand("'" + Readelf + "' -lW '" + Portable + "'");
    EXPECT_EQ(headers.exitCode, 0);
    EXPECT_NE(headers.output.find("LOAD"), std::string::npos) << headers.output;
    EXPECT_EQ(headers.output.find("INTERP"), std::string::npos) << headers.output;
    // Whatever it asks of a C library, glibc 2.17 must have it.
    const CommandRun symbols = RunCommand("'" + Readelf + "' -W --version-info --dyn-syms '" + Portable + "'");
    EXPECT_EQ(symbols.exitCode, 0);
    for (const auto& [major, minor] : GlibcVersions(symbols.output))
        EXPECT_TRUE(major < 2 || (major == 2 && minor <= 17)) << "GLIBC_" << major << "." << minor;
}

// A root that holds the engine and nothing else: no loader, no C library, as on a
// system whose libraries are all older than the build machine's.
TEST(PortableBinary, SearchesInARootWithoutAnyLibrary) {
    if (Unshare.empty()) GTEST_SKIP() << "not run: unshare is not installed";
    if (RunCommand("'" + Unshare + "' -r chroot / true").exitCode != 0)
        GTEST_SKIP() << "not run: this system lets no user namespace change its root";
    ASSERT_TRUE(IsExecutableFile(Portable)) << Portable;
    ScratchRoot root;
    ASSERT_EQ(RunCommand("mkdir -p '" + root.Path() + "' && cp '" + Portable + "' '" + root.Path() + "/torvanell'")
                  .exitCode,
              0);
    const CommandRun alone = RunCommand("'" + Unshare + "' -r chroot '" + root.Path() + "' /torvanell bench 2");
    EXPECT_EQ(alone.exitCode, 0) << alone.output;
    const CommandRun native = RunCommand(std::string("'") + TORVANELL_BINARY + "' bench 2");
    EXPECT_FALSE(BenchNodes(native.output).empty());
    EXPECT_EQ(BenchNodes(alone.output), BenchNodes(native.output));
}
