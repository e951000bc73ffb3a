#include "uci_script.h"

#include <regex>

namespace uci_script {

namespace {

const std::vector<std::string> IdentificationLines = {
    "id name Torvanell v2.2.1_x64",
    "id author Veldrane",
    "option name Hash type spin min 16 max 4096 default 128",
    "option name Ponder type check default true",
};

constexpr size_t StartMoveCount = 20;

class Session {
public:
    explicit Session(Engine& engine) : engine_(engine) {}

    void Fail(const std::string& what) { transcript_.failures.push_back(what); }

    std::optional<std::string> Next(int timeoutMs = ReplyTimeoutMs) {
        auto line = engine_.NextLine(timeoutMs);
        if (!line) Fail("no line within " + std::to_string(timeoutMs) + " ms (after " + last_ + ")");
        return line;
    }

    bool Send(const std::string& line) {
        last_ = line;
        if (engine_.Send(line + "\n")) return true;
        Fail("could not send \"" + line + "\"");
        return false;
    }

    // Sends `line` and expects exactly `reply` as the next line.
    void Expect(const std::string& reply) {
        const auto line = Next();
        if (line && *line != reply) Fail("after \"" + last_ + "\": \"" + *line + "\", expected \"" + reply + "\"");
    }

    void Banner() {
        const auto line = Next();
        if (line && line->rfind("Torvanell v2.2.1_x64 ", 0) != 0) Fail("banner \"" + *line + "\"");
    }

    void Identification() {
        Send("uci");
        for (const std::string& expected : IdentificationLines) Expect(expected);
        const auto about = Next();
        if (about && about->rfind("option name UCI_EngineAbout type string default ", 0) != 0)
            Fail("option line \"" + *about + "\"");
        Expect("uciok");
    }

    void Ready() {
        Send("isready");
        Expect("readyok");
    }

    // The lines up to and including the best move; empty when none came.
    std::vector<std::string> UntilBestMove(int timeoutMs = ReplyTimeoutMs) {
        std::vector<std::string> lines;
        while (auto line = Next(timeoutMs)) {
            lines.push_back(*line);
            if (line->rfind("bestmove ", 0) == 0) return lines;
        }
        return {};
    }

    void Perft(int depth, size_t rootMoves) {
        static const std::regex rootLine(R"(([a-h][1-8][a-h][1-8][nbrq]?) : (\d+))");
        static const std::regex summary(R"(Nombre de noeuds : (\d+) ; Temps : +\d+\.\d{3}s ; vitesse : \d+ nps)");
        Send("perft " + std::to_string(depth));
        int64_t sum = 0;
        for (size_t i = 0; i < rootMoves; ++i) {
            const auto line = Next();
            std::smatch m;
            if (!line) return;
            if (!std::regex_match(*line, m, rootLine)) {
                Fail("perft root line \"" + *line + "\"");
                continue;
            }
            sum += std::stoll(m[2].str());
            transcript_.perft.push_back(*line);
        }
        const auto last = Next();
        std::smatch m;
        if (!last) return;
        if (!std::regex_match(*last, m, summary)) {
            Fail("perft summary \"" + *last + "\"");
            return;
        }
        if (std::stoll(m[1].str()) != sum) Fail("perft total " + m[1].str() + " is not the sum of its root lines");
        transcript_.perft.push_back("Nombre de noeuds : " + m[1].str());
    }

    void SearchToDepth(int depth) {
        Send("go depth " + std::to_string(depth));
        const std::vector<std::string> lines = UntilBestMove();
        if (lines.empty()) return;
        for (const std::string& line : lines) {
            const std::string kept = WithoutTimes(line);
            if (!kept.empty()) transcript_.search.push_back(kept);
        }
    }

    // go infinite, isready answered while it runs, stop answered within a second.
    void InfiniteThenStop() {
        Send("go infinite");
        Send("isready");
        while (auto line = Next()) {
            if (*line == "readyok") break;
            if (line->rfind("bestmove", 0) == 0) {
                Fail("an infinite search ended by itself: \"" + *line + "\"");
                return;
            }
        }
        const uint64_t sent = engine_.NowMs();
        Send("stop");
        if (UntilBestMove().empty()) return;
        const uint64_t took = engine_.NowMs() - sent;
        if (took > StopReplyMs) Fail("bestmove came " + std::to_string(took) + " ms after stop");
    }

    void ExitsWithZero() {
        const int code = engine_.WaitExit(ReplyTimeoutMs);
        if (code != 0) Fail("exit code " + std::to_string(code));
    }

    void SendRaw(const std::string& bytes, const std::string& name) {
        last_ = name;
        if (!engine_.Send(bytes)) Fail("could not send " + name);
    }

    // Nothing may come within `ms`; a wait that ends by itself, not a synchronisation.
    void Silence(int ms) {
        if (const auto line = engine_.NextLine(ms)) Fail("after " + last_ + ": unexpected \"" + *line + "\"");
    }

    void LineEndsAreSingleLineFeeds() {
        const std::string raw = engine_.RawOutput();
        if (raw.find('\r') != std::string::npos) Fail("a carriage return in the output");
        if (raw.empty() || raw.back() != '\n') Fail("the output does not end with a line feed");
    }

    Transcript Result() { return std::move(transcript_); }

private:
    Engine& engine_;
    std::string last_ = "the start";
    Transcript transcript_;
};

}  // namespace

Transcript PlayGame(Engine& engine) {
    Session session(engine);
    session.Banner();
    session.Identification();
    session.Ready();
    session.Send("position startpos moves e2e4");
    session.Ready();  // nothing printed in between
    session.Perft(4, StartMoveCount);
    session.SearchToDepth(6);
    session.InfiniteThenStop();
    session.Send("quit");
    session.ExitsWithZero();
    session.LineEndsAreSingleLineFeeds();
    return session.Result();
}

Transcript PlayUntilInputEnds(Engine& engine) {
    Session session(engine);
    session.Banner();
    session.Identification();
    session.Ready();
    session.Send("go infinite");
    engine.CloseInput();
    session.UntilBestMove();
    session.ExitsWithZero();
    session.LineEndsAreSingleLineFeeds();
    return session.Result();
}

Transcript PlayAwkwardLines(Engine& engine) {
    constexpr size_t LongLine = 200000;
    constexpr int QuietMs = 200;
    Session session(engine);
    session.Banner();
    session.SendRaw(std::string(LongLine, ' ') + "isready" + std::string(LongLine, ' ') + "\r\n", "a long line");
    session.Expect("readyok");
    session.SendRaw("isre", "a partial line");
    session.Silence(QuietMs);
    session.SendRaw("ady\n", "its end");
    session.Expect("readyok");
    session.Send("quit");
    session.ExitsWithZero();
    session.LineEndsAreSingleLineFeeds();
    return session.Result();
}

std::string WithoutTimes(const std::string& line) {
    static const std::regex time(R"( time \d+)");
    static const std::regex speed(R"( nps \d+)");
    if (line.rfind("info ", 0) == 0 && line.find(" pv ") == std::string::npos) return std::string();
    return std::regex_replace(std::regex_replace(line, time, " time T"), speed, "");
}

}  // namespace uci_script
