#include "self_test.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <vector>

#include "elo.h"
#include "match_player.h"
#include "openings.h"
#include "rules_oracle.h"

namespace stress {

bool RunSelfTest(const std::string& oracleProgram) {
    bool ok = EloSelfTest();
    RulesOracle oracle(oracleProgram);
    if (!oracle.Start()) {
        std::printf("self-test: cannot start the rule program %s\n", oracleProgram.c_str());
        return false;
    }
    std::vector<std::string> seenLines;
    for (const char* opening : Openings) {
        std::istringstream line(opening);
        std::vector<std::string> moves;
        for (std::string move; line >> move;) {
            const PositionFacts facts = oracle.Facts(Join("position startpos", moves));
            if (!facts.ok || !facts.IsLegal(move)) {
                std::printf("self-test: illegal move %s in opening: %s\n", move.c_str(), opening);
                ok = false;
                break;
            }
            moves.push_back(move);
        }
        if (std::find(seenLines.begin(), seenLines.end(), opening) != seenLines.end()) {
            std::printf("self-test: opening listed twice: %s\n", opening);
            ok = false;
        }
        seenLines.push_back(opening);
    }
    if (ok) std::printf("self-test: elo arithmetic and %d openings ok\n", OpeningCount);
    else std::printf("self-test: failed\n");
    return ok;
}

}  // namespace stress
