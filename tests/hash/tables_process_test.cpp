// The tables as the real binary keeps them: emptied by a FEN set-up exactly as new
// ones would be, their pages supplied before the first search and kept after.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "engine_process.h"
#include "hash/trans_table.h"
#include "uci_replies.h"

using testing_engine::EngineProcess;

namespace {

const std::string Middlegame = "position fen r1bq1rk1/pp2ppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/R3KB1R w KQ - 3 9";
const std::string Ending = "position fen 8/5pk1/6p1/8/4Q3/6P1/1q3PK1/8 w - - 0 1";

// What a search printed that does not depend on the clock: its variations (their
// time and speed taken out) and its best move. The periodic lines come by the clock.
std::vector<std::string> SearchLines(EngineProcess& engine, const std::string& go) {
    engine.TakeNewLines();
    engine.SendLine(go);
    engine.WaitFor(testing_engine::IsBestMove);
    static const std::regex clock(" (time|nps) \\d+");
    std::vector<std::string> lines;
    for (const std::string& line : engine.TakeNewLines()) {
        if (line.find(" pv ") != std::string::npos || testing_engine::IsBestMove(line))
            lines.push_back(std::regex_replace(line, clock, ""));
    }
    return lines;
}

// Resident memory of the process, in megabytes.
long ResidentMegabytes(const EngineProcess& engine) {
    const std::string path = "/proc/" + std::to_string(engine.Pid()) + "/statm";
    FILE* statm = std::fopen(path.c_str(), "r");
    long pages = 0, resident = 0;
    if (!statm) return -1;
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = -1;
    std::fclose(statm);
    return resident < 0 ? -1 : resident * sysconf(_SC_PAGESIZE) / (1 << 20);
}

}  // namespace

TEST(TablesProcess, AFenSetUpEmptiesTheTablesAsNewlyAllocatedOnes) {
    constexpr const char* Go = "go depth 7";
    // The same first search in each engine leaves the same filled tables and the
    // same state besides; then the tables are emptied three ways.
    EngineProcess byFen, byEpochTurn, byNewTables;
    for (EngineProcess* engine : {&byFen, &byEpochTurn, &byNewTables}) {
        ASSERT_TRUE(engine->Started());
        engine->Exchange({Ending});
        ASSERT_FALSE(SearchLines(*engine, Go).empty());
    }
    byFen.Exchange({Middlegame});
    // A full turn of the emptyings' epoch brings back the epoch of the records the
    // first search wrote.
    std::string setUps;
    for (uint32_t i = 0; i < hash::EpochCount; ++i) setUps += Middlegame + "\n";
    byEpochTurn.Send(setUps);
    byEpochTurn.Sync(120000);
    byNewTables.Exchange({"setoption name Hash value 64", "setoption name Hash value 128", Middlegame});

    const std::vector<std::string> reference = SearchLines(byNewTables, Go);
    ASSERT_GT(reference.size(), 3u);
    EXPECT_EQ(SearchLines(byFen, Go), reference);
    EXPECT_EQ(SearchLines(byEpochTurn, Go), reference);
}

TEST(TablesProcess, PagesAreSuppliedBeforeTheFirstSearchAndKept) {
    EngineProcess engine;
    ASSERT_TRUE(engine.Started());
    const long atBanner = ResidentMegabytes(engine);
    ASSERT_GT(atBanner, 0);
    // The default tables take about 126 MB; start-up and "uci" leave them be.
    engine.SendLine("uci");
    ASSERT_TRUE(engine.WaitForLine("uciok"));
    EXPECT_LT(ResidentMegabytes(engine), atBanner + 60);
    engine.Sync();
    EXPECT_GT(ResidentMegabytes(engine), atBanner + 110) << "the first \"isready\" supplies the tables";

    // A new size is supplied at once (about 240 MB for 256), the old tables given back.
    engine.Exchange({"setoption name Hash value 256"});
    const long resized = ResidentMegabytes(engine);
    EXPECT_GT(resized, atBanner + 220);
    EXPECT_LT(resized, atBanner + 300);

    // Searches and FEN set-ups keep every page.
    for (const std::string& position : {Middlegame, Ending, Middlegame}) {
        engine.Exchange({position});
        SearchLines(engine, "go depth 5");
        engine.Exchange({position});
        EXPECT_GE(ResidentMegabytes(engine), resized) << position;
    }
}
