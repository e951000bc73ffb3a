#include "uci_script.h"

#include <string_view>

#include "uci/version.h"

namespace uci_script {

// Starts at the strict limit; a caller that needs more must raise it before playing.
int StopReplyLimitMs = StopReplyMs;

namespace {

const std::vector<std::string> IdentificationLines = {
    std::string("id name ") + uci::EngineName,
    "id author Veldrane",
    "option name Hash type spin default 128 min 16 max 4096",
    "option name Ponder type check default true",
};
// The options beyond the three above, after them and before uciok.
const std::vector<std::string> AddedOptionLines = {
    "option name Threads type spin default 1 min 1 max 64",
    "option name MultiPV type spin default 1 min 1 max 256",
    "option name UCI_LimitStrength type check default false",
    "option name UCI_Elo type spin default 1500 min 1200 max 1800",
    "option name UCI_Chess960 type check default false",
};

// Black's replies to e2e4: 8 pawns with 2 moves each and 2 knights with 2 each make 20.
constexpr size_t StartMoveCount = 20;

// Plain parsing: the pattern library would cost the sanitized build a long compile.
bool IsDigits(std::string_view text) {
    // Without this, RootCount would pass an empty string to std::stoll, which throws.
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
    // The size test above comes first, so text[4] exists whenever it is read.
    if (text.size() == 5 && std::string_view("nbrq").find(text[4]) == std::string_view::npos) return false;
    return IsSquare(text.substr(0, 2)) && IsSquare(text.substr(2, 2));
}

// Cuts `prefix` off the front of `text`; false when it is not there.
bool Consume(std::string_view& text, std::string_view prefix) {
    // substr stops at the end of the text, so a text shorter than the prefix simply compares
    // unequal and is left uncut.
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
    // The time is padded: in "Temps :   0.012s" the prefix takes one blank and this loop the other
    // two.
    while (Consume(line, " ")) {
    }
    // Each call cuts what it read off the line, so the order matters: "0", ".", "012", "s".
    // Exactly three decimals are required.
    const bool timeRead = !Number(line).empty() && Consume(line, ".") && Number(line).size() == 3 && Consume(line, "s");
    if (!timeRead || !Consume(line, " ; vitesse : ") || Number(line).empty() || line != " nps") return "";
    return std::string(total);
}

// The text with the number after every `key` (" time ") replaced, or cut together
// with the key when `replacement` is empty.
std::string ReplaceNumberAfter(std::string text, std::string_view key, std::string_view replacement) {
    // With " nps " and no replacement, "nodes 900 nps 29032 hashfull" becomes "nodes 900
    // hashfull". The search resumes one past the match, so a key that was kept is not found again.
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
        size_t end = at + key.size();
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
        // No digits follow the key, so this spot stays as it is.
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

    // Records the failure itself for both a timeout and an ended output, so callers only have to
    // stop when they get nullopt.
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
        for (const std::string& expected : AddedOptionLines) Expect(expected);
        Expect("uciok");
    }

    // Expect takes the very next line, so this also proves that the commands before it left no
    // output behind.
    void Ready() {
        Send("isready");
        Expect("readyok");
    }

    // The lines up to and including the best move; empty when none came.
    std::vector<std::string> UntilBestMove(int timeoutMs = ReplyTimeoutMs) {
        std::vector<std::string> lines;
        // The timeout applies to each line, not to the whole search.
        while (auto line = Next(timeoutMs)) {
            lines.push_back(*line);
            if (line->rfind("bestmove ", 0) == 0) return lines;
        }
        return {};
    }

    // Adds up the root counts and checks them against the printed total. The transcript gets the
    // total without time and speed, which differ from run to run.
    void Perft(int depth, size_t rootMoves) {
        Send("perft " + std::to_string(depth));
        int64_t sum = 0;
        for (size_t i = 0; i < rootMoves; ++i) {
            const auto line = Next();
            if (!line) return;
            const int64_t count = RootCount(*line);
            if (count < 0) {
                Fail("perft root line \"" + *line + "\"");
                // The bad line still uses up one of the expected root lines, which keeps the
                // reading in step with the summary.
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

    // perft's root lines and its total, without the time and speed; empty when the
    // reply is not root lines followed by the summary.
    std::vector<std::string> PerftReply(int depth) {
        Send("perft " + std::to_string(depth));
        std::vector<std::string> lines;
        while (const auto line = Next()) {
            const std::string total = SummaryTotal(*line);
            if (!total.empty()) {
                lines.push_back("Nombre de noeuds : " + total);
                return lines;
            }
            if (RootCount(*line) < 0) {
                Fail("perft root line \"" + *line + "\"");
                return {};
            }
            lines.push_back(*line);
        }
        return {};
    }

    // A search that must outgrow `nodes` before any bestmove; then stopped.
    void SearchPast(const std::string& go, int64_t nodes) {
        Send("position startpos");
        Send(go);
        while (const auto line = Next()) {
            if (line->rfind("bestmove", 0) == 0) {
                Fail("\"" + go + "\" ended by itself: \"" + *line + "\"");
                return;
            }
            const size_t at = line->find(" nodes ");
            if (line->rfind("info ", 0) != 0 || at == std::string::npos) continue;
            std::string_view rest = std::string_view(*line).substr(at + 7);
            const std::string_view count = Number(rest);
            if (!count.empty() && std::stoll(std::string(count)) > nodes) break;
        }
        Send("stop");
        UntilBestMove();
    }

    void SearchToDepth(int depth) {
        Send("go depth " + std::to_string(depth));
        const std::vector<std::string> lines = UntilBestMove();
        if (lines.empty()) return;
        for (const std::string& line : lines) {
            const std::string kept = WithoutTimes(line);
            // Progress lines come back empty and are dropped, since their number depends on the
            // clock.
            if (!kept.empty()) transcript_.search.push_back(kept);
        }
    }

    // Starts `go`, a search that must not end by itself, and has isready answered
    // while it runs; false when it ended instead.
    bool ReadyWhileSearching(const std::string& go) {
        Send(go);
        Send("isready");
        while (auto line = Next()) {
            if (*line == "readyok") return true;
            if (line->rfind("bestmove", 0) == 0) {
                Fail("\"" + go + "\" ended by itself: \"" + *line + "\"");
                return false;
            }
        }
        return false;
    }

    // go infinite, isready answered while it runs, stop answered within a second.
    void InfiniteThenStop() {
        if (!ReadyWhileSearching("go infinite")) return;
        const uint64_t sent = engine_.NowMs();
        Send("stop");
        if (UntilBestMove().empty()) return;
        const uint64_t took = engine_.NowMs() - sent;
        if (took > static_cast<uint64_t>(StopReplyLimitMs)) Fail("bestmove came " + std::to_string(took) + " ms after stop");
    }

    // Sends `lines` in one write and waits for the best move: how long it took (ms),
    // or -1 when none came.
    int64_t TimedAnswer(const std::string& lines) {
        const uint64_t sent = engine_.NowMs();
        SendRaw(lines, "\"" + lines + "\"");
        if (UntilBestMove().empty()) return -1;
        return static_cast<int64_t>(engine_.NowMs() - sent);
    }

    // One search of `position`, answered with one of its legal moves (the root lines
    // of its perft 2). A search held until `release` must answer isready meanwhile.
    void LegalAnswer(const std::string& position, const std::string& go, const std::string& release = "") {
        Send(position);
        const std::vector<std::string> root = PerftReply(2);
        if (release.empty()) {
            Send(go);
        } else {
            if (!ReadyWhileSearching(go)) return;
            Send(release);
        }
        const std::vector<std::string> lines = UntilBestMove();
        if (lines.empty()) return;
        std::string_view answer = std::string_view(lines.back()).substr(9);
        answer = answer.substr(0, answer.find(' '));
        bool legal = false;
        for (const std::string& line : root) legal = legal || line.rfind(std::string(answer) + " : ", 0) == 0;
        if (!legal) Fail("\"" + go + "\" answered the move \"" + std::string(answer) + "\", not a legal one");
    }

    void ExitsWithZero() {
        // An engine still running gives -1 and so fails here as well.
        const int code = engine_.WaitExit(ReplyTimeoutMs);
        if (code != 0) Fail("exit code " + std::to_string(code));
    }

    // Adds no line feed, which lets a caller send part of a line. The name stands in for bytes too
    // long to print in a message.
    void SendRaw(const std::string& bytes, const std::string& name) {
        last_ = name;
        if (!engine_.Send(bytes)) Fail("could not send " + name);
    }

    // Nothing may come within `ms`; a wait that ends by itself, not a synchronisation.
    void Silence(int ms) {
        // Asks the engine directly, because Next would record the wanted silence as a failure.
        if (const auto line = engine_.NextLine(ms)) Fail("after " + last_ + ": unexpected \"" + *line + "\"");
    }

    // Reads for `ms`: a running search may report, but not answer.
    void NoAnswerFor(int ms) {
        const uint64_t until = engine_.NowMs() + static_cast<uint64_t>(ms);
        for (uint64_t now = engine_.NowMs(); now < until; now = engine_.NowMs()) {
            const auto line = engine_.NextLine(static_cast<int>(until - now));
            if (line && line->rfind("bestmove", 0) == 0) Fail("after " + last_ + ": unexpected \"" + *line + "\"");
        }
    }

    // Belongs after the exit check, since RawOutput holds only what has been read so far.
    void LineEndsAreSingleLineFeeds() {
        const std::string raw = engine_.RawOutput();
        if (raw.find('\r') != std::string::npos) Fail("a carriage return in the output");
        if (raw.empty() || raw.back() != '\n') Fail("the output does not end with a line feed");
    }

    void Keep(const std::vector<std::string>& perft) {
        transcript_.perft.insert(transcript_.perft.end(), perft.begin(), perft.end());
    }

    // Moves the transcript out, so it must be the last call on the session.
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
    // Must follow "go infinite", so that the end of input, not a "stop", is what ends the search.
    engine.CloseInput();
    // The lines are not needed; a missing best move is already recorded by Next.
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
    // Sends 200000 blanks on each side of the command, and the CR before the line feed must not
    // spoil it.
    session.SendRaw(std::string(LongLine, ' ') + "isready" + std::string(LongLine, ' ') + "\r\n", "a long line");
    session.Expect("readyok");
    session.SendRaw("isre", "a partial line");
    // "isre" has no line feed yet, so any reply now means the engine acted on an unfinished line.
    session.Silence(QuietMs);
    session.SendRaw("ady\n", "its end");
    session.Expect("readyok");
    session.Send("quit");
    session.ExitsWithZero();
    session.LineEndsAreSingleLineFeeds();
    return session.Result();
}

Transcript PlayStrayPonderHits(Engine& engine) {
    Session session(engine);
    session.Banner();
    session.Ready();
    session.Send("position startpos moves e2e4 e7e5");
    // Between searches a ponderhit is a stray line: nothing answers it.
    session.Send("ponderhit");
    session.Ready();
    // During a clock search it changes nothing: the answer keeps to the 1 s clock.
    const int64_t timed = session.TimedAnswer("go wtime 1000 btime 1000\nponderhit\n");
    if (timed < 0 || timed > StopReplyLimitMs)
        session.Fail("a stray ponderhit: bestmove after " + std::to_string(timed) + " ms on a 1000 ms clock");
    // A real ponder search turns timed once: after 1.5 s of pondering half of it is
    // credited, the budget (about 750 ms) is spent, and the move comes at once; the
    // two repeats add nothing.
    session.Send("position startpos moves e2e4 e7e5");
    session.Send("go ponder wtime 1000 btime 1000");
    session.NoAnswerFor(1500);
    const int64_t hit = session.TimedAnswer("ponderhit\nponderhit\nponderhit\n");
    if (hit < 0 || hit > StopReplyLimitMs / 2)
        session.Fail("three ponderhits: bestmove " + std::to_string(hit) + " ms after them");
    session.Ready();  // the repeats were read and ignored: no second answer
    session.Send("quit");
    session.ExitsWithZero();
    return session.Result();
}

Transcript PlayThreadedSearches(Engine& engine) {
    const std::string opening = "position startpos moves e2e4 c7c5 g1f3 d7d6";
    Session session(engine);
    session.Banner();
    session.Identification();
    session.Send("setoption name Threads value 4");
    session.Ready();
    session.LegalAnswer(opening, "go depth 8");
    session.LegalAnswer(opening, "go movetime 300");
    session.LegalAnswer(opening, "go wtime 2000 btime 2000 winc 20 binc 20");
    session.LegalAnswer(opening, "go nodes 200000");
    session.LegalAnswer(opening, "go infinite", "stop");
    session.LegalAnswer(opening, "go ponder wtime 2000 btime 2000", "ponderhit");
    session.Send("setoption name Threads value 2");
    session.Ready();
    session.LegalAnswer(opening, "go depth 7");
    session.Send("go infinite");
    session.Send("quit");
    session.ExitsWithZero();
    session.LineEndsAreSingleLineFeeds();
    return session.Result();
}

Transcript PlayUnusualInput(Engine& engine) {
    // Far more than the 1000 ms placeholder clock, a depth-1 search or the default
    // node budget ever reach from the start position.
    constexpr int64_t ManyNodes = 200000;
    Session session(engine);
    session.Banner();
    for (const char* go : {"go wtime 4000000000 btime 4000000000", "go movetime 2147483648",
                           "go nodes 5000000000", "go depth 4000000000"})
        session.SearchPast(go, ManyNodes);
    // 2^32 + 1 read modulo 2^32 would be depth 1.
    session.Send("perft 4294967297");
    session.Expect("Profondeur perft incorrecte!");
    session.Ready();

    // Each list and the plain list it stands for; a word is a move only whole.
    const std::string rook = "position fen 8/8/8/4k3/8/8/8/4K2R w K - 0 1";
    const std::string pawn = "position fen 8/4P3/8/8/8/8/k7/4K3 w - - 0 1";
    const struct { std::string line, plain; } lists[] = {
        {rook + " moves h1h2Q", rook},                 // a promotion letter on a plain move
        {rook + " moves h1h2q e5e4", rook},
        {rook + " moves h1h2 e5e4", rook + " moves h1h2 e5e4"},
        {"position startpos moves e2e4e", "position startpos"},
        {"position startpos moves e2e4  e7e5", "position startpos moves e2e4 e7e5"},
        {"position startpos moves e2e4\te7e5 \t g1f3  ", "position startpos moves e2e4 e7e5 g1f3"},
        {"position startpos moves e2e4 e7e5e g1f3", "position startpos moves e2e4"},
        {"position startpos moves e2e4 e7e5 g1f3x b8c6", "position startpos moves e2e4 e7e5"},
        {pawn + " moves e7e8Q", pawn + " moves e7e8q"},
        {pawn + " moves e7e8N a2b2", pawn + " moves e7e8n a2b2"},
        {pawn + " moves e7e8Qq", pawn},
        {pawn + " moves e7e8 a2b2", pawn},
    };
    for (const auto& list : lists) {
        session.Send(list.line);
        const std::vector<std::string> got = session.PerftReply(2);
        session.Send(list.plain);
        if (got != session.PerftReply(2)) session.Fail("\"" + list.line + "\" is not \"" + list.plain + "\"");
        session.Keep(got);
    }
    session.Send("quit");
    session.ExitsWithZero();
    return session.Result();
}

std::string WithoutTimes(const std::string& line) {
    if (line.rfind("info ", 0) == 0 && line.find(" pv ") == std::string::npos) return std::string();
    // The time leaves a T, so its presence is still compared; nps goes entirely, because a line
    // may come without it.
    return ReplaceNumberAfter(ReplaceNumberAfter(line, " time ", "T"), " nps ", "");
}

}  // namespace uci_script
