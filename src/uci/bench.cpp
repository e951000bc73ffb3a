// The built-in benchmark. Each search starts from the start-up state, so its node
// count is the same whether it runs alone in a fresh process or after the others;
// the total is the signature that a test pins.
#include "uci/bench.h"

#include <string>

#include "hash/trans_table.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "search/search_state.h"
#include "uci/bench_positions.h"
#include "uci/interpreter.h"
#include "uci/startup_state.h"

namespace uci {

int RunBench(int shallower) {
    // The bench reads no input: nothing may stop or steer its searches.
    search::PumpInput = nullptr;
    constexpr int count = sizeof BenchPositions / sizeof BenchPositions[0];
    uint64_t nodes = 0;
    hash::MakeTablesResident();
    const uint64_t start = platform::ClockMs();
    for (int i = 0; i < count; ++i) {
        const BenchPosition& p = BenchPositions[i];
        const int depth = p.depth - shallower > 1 ? p.depth - shallower : 1;
        RestoreStartupState();
        platform::WriteLine("Position " + std::to_string(i + 1) + "/" + std::to_string(count) + ": " + p.position +
                  ", depth " + std::to_string(depth));
        InterpretCommand(std::string("position ") + p.position);
        InterpretCommand("go depth " + std::to_string(depth));
        nodes += search::Thread().nodes;
        platform::WriteLine("Nodes: " + std::to_string(search::Thread().nodes));
    }
    uint64_t elapsed = platform::ClockMs() - start;
    if (elapsed == 0) elapsed = 1;
    const uint64_t nps = nodes * 1000 / elapsed;
    platform::WriteLine("===========================");
    platform::WriteLine("Total time (ms) : " + std::to_string(elapsed));
    platform::WriteLine("Nodes searched  : " + std::to_string(nodes));
    platform::WriteLine("Nodes/second    : " + std::to_string(nps));
    platform::WriteLine(std::to_string(nodes) + " nodes " + std::to_string(nps) + " nps");
    return 0;
}

}  // namespace uci
