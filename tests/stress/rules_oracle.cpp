#include "rules_oracle.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace stress {

namespace {

constexpr int OracleTimeoutMs = 30000;

// Tells perft lines such as "e2e4: 1" from other "name: value" lines; a fifth letter must be a
// promotion piece, as in e7e8q.
bool LooksLikeMove(const std::string& text) {
    if (text.size() != 4 && text.size() != 5) return false;
    auto file = [](char c) { return c >= 'a' && c <= 'h'; };
    auto rank = [](char c) { return c >= '1' && c <= '8'; };
    if (!file(text[0]) || !rank(text[1]) || !file(text[2]) || !rank(text[3])) return false;
    return text.size() == 4 || std::string("qrbn").find(text[4]) != std::string::npos;
}

bool DeadDraw(const std::string& placement) {
    int minors = 0;
    for (char c : placement) {
        switch (c) {
            case 'p': case 'P': case 'r': case 'R': case 'q': case 'Q': return false;
            case 'n': case 'N': case 'b': case 'B': ++minors; break;
            default: break;
        }
    }
    // King and bishop against king counts 1 and is dead; a knight on each side counts 2 and is
    // not, since a mate can still arise.
    return minors <= 1;
}

}  // namespace

bool PositionFacts::IsLegal(const std::string& move) const {
    return std::find(legal.begin(), legal.end(), move) != legal.end();
}

bool RulesOracle::Start() {
    if (!peer_.Start(program_, true)) return false;
    peer_.Send("uci");
    std::string line;
    while (peer_.NextLine(line, OracleTimeoutMs)) {
        if (line == "uciok") return true;
    }
    return false;
}

void RulesOracle::SetChess960(bool on) {
    peer_.Send(std::string("setoption name UCI_Chess960 value ") + (on ? "true" : "false"));
}

PositionFacts RulesOracle::Facts(const std::string& position) {
    PositionFacts facts;
    peer_.SendLines({position, "d", "go perft 1"});
    std::string line;
    long reported = -1;
    while (peer_.NextLine(line, OracleTimeoutMs)) {
        if (line.rfind("Fen: ", 0) == 0) {
            facts.fen = line.substr(5);
        } else if (line.rfind("Checkers:", 0) == 0) {
            // Index 9 is just past "Checkers:"; nothing but blanks after it means no check.
            facts.inCheck = line.find_first_not_of(' ', 9) != std::string::npos;
        } else if (line.rfind("Nodes searched: ", 0) == 0) {
            reported = std::stol(line.substr(16));
            break;
        } else {
            const size_t colon = line.find(": ");
            if (colon != std::string::npos && LooksLikeMove(line.substr(0, colon)))
                facts.legal.push_back(line.substr(0, colon));
        }
    }
    std::istringstream fields(facts.fen);
    std::string placement, side, castling, enPassant, halfmoves;
    fields >> placement >> side >> castling >> enPassant >> halfmoves;
    // The total must match the moves collected, or a line was lost or misread. ok then stays false
    // although fen, legal and inCheck may be filled, so callers must test ok first.
    if (reported < 0 || static_cast<size_t>(reported) != facts.legal.size() || halfmoves.empty()) return facts;
    facts.whiteToMove = side == "w";
    facts.halfmoveClock = std::stoi(halfmoves);
    facts.repetitionKey = placement + " " + side + " " + castling + " " + enPassant;
    facts.deadDraw = DeadDraw(placement);
    facts.ok = true;
    return facts;
}

}  // namespace stress
