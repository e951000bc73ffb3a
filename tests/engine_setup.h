// tests/engine_setup.h — one-time engine initialisation shared by the unit tests.
#pragma once

#include "hash/trans_table.h"
#include "position/tables.h"
#include "search/search_state.h"
#include "uci/game_record.h"
#include "uci/input_pump.h"

// Allocates the hash tables and builds the geometry and keys once per test binary,
// as the engine does at start-up, then sets up the start position.
inline void EnsureEngineReady() {
    static const bool ready = [] {
        hash::AllocateHashTables();
        position::InitBoardTables();
        uci::ResetGame();
        search::PumpInput = uci::PumpDuringSearch;
        return true;
    }();
    (void)ready;
}
