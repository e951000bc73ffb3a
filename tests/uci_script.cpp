#include "uci_script.h"

#include <string_view>

#include "uci/version.h"

namespace uci_script {

int StopReplyLimitMs = StopReplyMs;

namespace {

const std::vector<std::string> IdentificationLines = {
    std::string("id name ") + uci::EngineName,
    "id author Veldrane",
    "option name Hash type spin default 128 min 16 max 4096",
    "option name Ponder type check default true",
};

constexpr size_t StartMoveCount = 20;

// Plain parsing: the pattern library would cost the sanitized build a long compile.
bool IsDigits(std::string_view text) {
    if (text.empty()) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

bool IsSquare(std::string_view text) {
    return text.size() == 2 && text[0] >= 'a' && text[0] <= 'h' && text[1] >= '1' && text[1] <= '8';
}

bool IsMoveText(std::string_view text) {
    if (text.size() != 4 && text.size() != 5) return false;
    if (text.size() == 5 && std::string_view("nbrq").find(text[4]) == std::string_view::npos) return false;
    return IsSquare(text.substr(0, 2)) && IsSquare(text.substr(2, 2));
}

// Cuts `prefix` off the front of `text`; false when it is not there.
bool Consume(std::string_view& text, std::string_view prefix) {
    if (text.substr(0, prefix.size()) != prefix) return false;
    text.remove_prefix(prefix.size());
    return true;
}

// Cuts the leading digits off `text` and returns them (empty when there are none).
std::string_view Number(std::string_view& text) {
    size_t end = 0;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    const std::string_view digits = text.substr(0, end);
    text.remove_prefix(end);
    return digits;
}

// "e2e4 : 13160" gives 13160; anything else -1.
int64_t RootCount(std::string_view line) {
    const size_t separator = line.find(" : ");
    if (separator == std::string_view::npos || !IsMoveText(line.substr(0, separator))) return -1;
    const std::string_view count = line.substr(separator + 3);
    return IsDigits(count) ? std::stoll(std::string(count)) : -1;
}

// "Nombre de noeuds : 197281 ; Temps :   0.012s ; vitesse : 16440083 nps" gives
// "197281"; anything else nothing.
std::string SummaryTotal(std::string_view line) {
    if (!Consume(line, "Nombre de noeuds : ")) return "";
    const std::string_view total = Number(line);
    if (total.empty() || !Consume(line, " ; Temps : ")) return "";
    while (Consume(line, " ")) {
    }
    const bool timeRead = !Number(line).empty() && Consume(line, ".") && Number(line).size() == 3 && Consume(line, "s");
    if (!timeRead || !Consume(line, " ; vitesse : ") || Number(line).empty() || line != " nps") return "";
    return std::string(total);
}

// The text with the number after every `key` (" time ") replaced, or cut together
// with the key when `replacement` is empty.
std::string ReplaceNumberAfter(std::string text, std::string_view key, std::string_view replacement) {
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
        size_t end = at + key.size();
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
        if (end == at + key.size()) continue;
        const std::string with = replacement.empty() ? std::string() : std::string(key) + std::string(replacement);
        text.replace(at, end - at, with);
    }
    return text;
}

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
        if (line && !line->starts_with(std::string(uci::EngineName) + " ")) Fail("banner \"" + *line + "\"");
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
        Send("perft " + std::to_string(depth));
        int64_t sum = 0;
        for (size_t i = 0; i < rootMoves; ++i) {
            const auto line = Next();
            if (!line) return;
            const int64_t count = RootCount(*line);
            if (count < 0) {
                Fail("perft root line \"" + *line + "\"");
                continue;
            }
            sum += count;
            transcript_.perft.push_back(*line);
        }
        const auto last = Next();
        if (!last) return;
        const std::string total = SummaryTotal(*last);
        if (total.empty()) {
            Fail("perft summary \"" + *last + "\"");
            return;
        }
        if (std::stoll(total) != sum) Fail("perft total " + total + " is not the sum of its root lines");
        transcript_.perft.push_back("Nombre de noeuds : " + total);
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
        if (took > static_cast<uint64_t>(StopReplyLimitMs)) Fail("bestmove came " + std::to_string(took) + " ms after stop");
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
    if (line.rfind("info ", 0) == 0 && line.find(" pv ") == std::string::npos) return std::string();
    return ReplaceNumberAfter(ReplaceNumberAfter(line, " time ", "T"), " nps ", "");
}

}  // namespace uci_script
