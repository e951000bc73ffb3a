#include "match_player.h"

#include <algorithm>
#include <sstream>

namespace stress {

bool Introduce(Player& p, int timeoutMs, Wait& outcome) {
    p.searching = p.pondering = false;
    p.readiesOut = 0;
    p.bestLine.clear();
    if (!p.peer.Start(p.program->command, false)) return false;
    p.peer.Send("uci");
    const uint64_t deadline = NowMs() + static_cast<uint64_t>(timeoutMs);
    for (std::string line;;) {
        const uint64_t now = NowMs();
        if (now >= deadline) {
            outcome = Wait::Hung;
            return true;
        }
        if (!p.peer.NextLine(line, static_cast<int>(deadline - now))) {
            if (p.peer.OutputEnded()) {
                outcome = Wait::Crashed;
                return true;
            }
            continue;
        }
        if (line == "uciok") break;
    }
    if (!p.program->options.empty()) p.peer.SendLines(p.program->OptionLines());
    outcome = Wait::Answered;
    return true;
}

void Drain(Player& p, const std::string& where) {
    std::string line;
    while (p.peer.TakeLine(line)) {
        if (line == "readyok") {
            --p.readiesOut;
        } else if (line.rfind("bestmove", 0) == 0) {
            if (!p.searching) {
                if (p.onUnasked) p.onUnasked(p, where, line);
                continue;
            }
            p.searching = false;
            p.bestLine = line;
            p.bestAt = NowMs();
        }
    }
}

Wait AwaitAnswer(Player& p, Player& other, uint64_t hangAt, uint64_t readyAt, uint64_t stopAt,
                 const std::string& where) {
    for (;;) {
        Drain(p, where);
        Drain(other, where);
        if (!p.searching && p.readiesOut <= 0) return Wait::Answered;
        if (p.peer.OutputEnded()) return Wait::Crashed;
        const uint64_t now = NowMs();
        if (now >= hangAt) return Wait::Hung;
        if (now >= readyAt) {
            p.peer.Send("isready");
            ++p.readiesOut;
            readyAt = UINT64_MAX;
        }
        if (now >= stopAt && p.searching) {
            p.peer.Send("stop");
            stopAt = UINT64_MAX;
        }
        const uint64_t next = std::min({hangAt, readyAt, p.searching ? stopAt : UINT64_MAX});
        Peer::Pump({&p.peer, &other.peer}, static_cast<int>(std::min<uint64_t>(next - now, 1000)));
    }
}

BestMove ParseBest(const std::string& line) {
    std::istringstream words(line);
    std::string word;
    BestMove best;
    words >> word >> best.move;
    while (words >> word) {
        if (word == "ponder") words >> best.ponder;
    }
    return best;
}

std::string Join(const std::string& base, const std::vector<std::string>& moves) {
    if (moves.empty()) return base;
    std::string line = base + " moves";
    for (const std::string& m : moves) line += " " + m;
    return line;
}

}  // namespace stress
