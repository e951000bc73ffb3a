// The lines a client parses, through the real binary: one blank between words and
// none at the end, and a ponder move whenever the last variation shown had a reply.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine_process.h"
#include "test_positions.h"
#include "uci_replies.h"

using namespace testing_engine;

namespace {

// "e2e4 e7e5 g1f3" -> {"e2e4", "e7e5", "g1f3"}.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find(' ', at);
        words.push_back(text.substr(at, end - at));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return words;
}

bool WellSpaced(const std::string& line) {
    return !line.empty() && line.find("  ") == std::string::npos && line.front() != ' ' && line.back() != ' ';
}

}  // namespace

TEST(LineForm, InfoAndBestMoveLinesHaveSingleBlanksAndTheShownReplyIsThePonderMove) {
    using namespace test_positions;
    const struct {
        const char* name;
        std::string position;
        const char* go;
        int runs;  // timed searches end at a different node each time
    } cases[] = {
        {"timed, after e2e4 e7e5", "position startpos moves e2e4 e7e5", "go movetime 100", 6},
        {"clocks", "position startpos", "go wtime 3000 btime 3000 winc 20 binc 20", 2},
        {"fixed depth, rook ending", std::string("position fen ") + Position3, "go depth 7", 1},
        {"fixed depth, middlegame", std::string("position fen ") + Middlegame, "go depth 6", 1},
        {"mate in one", "position fen 6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", "go depth 5", 1},
        {"mate in two", std::string("position fen ") + MateInTwo, "go depth 6", 1},
        {"promotion", std::string("position fen ") + PawnToPromote, "go depth 5", 1},
        {"no legal move", std::string("position fen ") + Checkmated, "go depth 3", 1},
        {"one legal move", std::string("position fen ") + OneLegalMove, "go depth 4", 1},
        {"stalemate", std::string("position fen ") + Stalemated, "go depth 3", 1},
    };
    EngineProcess engine;
    ASSERT_TRUE(engine.Started());
    for (const auto& c : cases) {
        for (int run = 0; run < c.runs; ++run) {
            engine.Exchange({c.position});
            engine.SendLine(c.go);
            const std::optional<std::string> best = engine.WaitFor(IsBestMove);
            ASSERT_TRUE(best.has_value()) << c.name;
            std::string lastPv;
            for (const std::string& line : engine.TakeNewLines()) {
                if (!line.starts_with("info") && !IsBestMove(line)) continue;
                EXPECT_TRUE(WellSpaced(line)) << c.name << ": [" << line << "]";
                const size_t pv = line.find(" pv ");
                if (pv != std::string::npos) lastPv = line.substr(pv + 4);
            }
            if (*best == "bestmove 0000") {
                EXPECT_TRUE(c.position.ends_with(Checkmated) || c.position.ends_with(Stalemated)) << c.name;
                continue;
            }
            const std::optional<BestMoveReply> reply = ParseBestMove(*best);
            ASSERT_TRUE(reply.has_value()) << c.name << ": " << *best;
            const std::vector<std::string> shown = Words(lastPv);
            ASSERT_FALSE(shown.empty()) << c.name;
            EXPECT_EQ(shown[0], reply->move) << c.name;
            if (shown.size() >= 2) {
                EXPECT_EQ(reply->ponder, shown[1]) << c.name << ": " << *best;
            }
            if (!reply->ponder.empty()) {
                // The reply can be played after the move.
                engine.Exchange({c.position + (c.position.find(" moves ") == std::string::npos ? " moves " : " ") +
                                 reply->move});
                const std::set<std::string> replies = RootMoves(engine);
                EXPECT_TRUE(replies.count(reply->ponder)) << c.name << ": " << *best;
            }
        }
    }
}
