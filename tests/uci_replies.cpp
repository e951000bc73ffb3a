#include "uci_replies.h"

#include <regex>
#include <vector>

namespace testing_engine {

// Tests the prefix alone, so a line that ParseBestMove rejects still counts here.
bool IsBestMove(const std::string& line) { return line.starts_with("bestmove"); }

int CountBestMoves(const std::vector<std::string>& lines) {
    int count = 0;
    for (const auto& line : lines) count += IsBestMove(line);
    return count;
}

std::optional<BestMoveReply> ParseBestMove(const std::string& line) {
    static const std::regex bestMove(
        "bestmove ([a-h][1-8][a-h][1-8][nbrq]?)( ponder ([a-h][1-8][a-h][1-8][nbrq]?))?");
    std::smatch m;
    if (!std::regex_match(line, m, bestMove)) return std::nullopt;
    return BestMoveReply{m[1].str(), m[3].str()};
}

int HashFullAfter(EngineProcess& engine, const std::string& go) {
    static const std::regex field(R"( hashfull (\d+))");
    engine.SendLine("position startpos");
    engine.SendLine(go);
    int fill = -1;
    engine.WaitFor([&](const std::string& line) {
        std::smatch m;
        if (std::regex_search(line, m, field)) fill = std::stoi(m[1]);
        return IsBestMove(line);
    });
    return fill;
}

int64_t PerftTotal(EngineProcess& engine, int depth) {
    static const std::regex rootLine(R"([a-h][1-8][a-h][1-8][nbrq]? : \d+)");
    static const std::regex summary(R"(Nombre de noeuds : (\d+) ; .*)");
    const std::vector<std::string> lines = engine.Exchange({"perft " + std::to_string(depth)});
    std::smatch m;
    if (lines.empty() || !std::regex_match(lines.back(), m, summary)) return -1;
    // Stops before the last line, already matched as the summary.
    for (size_t i = 0; i + 1 < lines.size(); ++i)
        if (!std::regex_match(lines[i], rootLine)) return -1;
    return std::stoll(m[1].str());
}

std::vector<std::string> RootMoveList(EngineProcess& engine) {
    static const std::regex rootLine("([a-h][1-8][a-h][1-8][nbrq]?) : \\d+");
    std::vector<std::string> moves;
    std::smatch m;
    for (const std::string& line : engine.Exchange({"perft 2"}))
        if (std::regex_match(line, m, rootLine)) moves.push_back(m[1].str());
    return moves;
}

// The set drops generation order and any duplicates.
std::set<std::string> RootMoves(EngineProcess& engine) {
    const std::vector<std::string> list = RootMoveList(engine);
    return std::set<std::string>(list.begin(), list.end());
}

}  // namespace testing_engine
