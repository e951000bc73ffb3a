#include "search/strength.h"

#include <cmath>

#include "search/scores.h"

namespace search {

namespace {

// From this strength on a mate in one is always seen.
constexpr int32_t SeesMateInOneFrom = 1400;

int32_t Clamped(int32_t elo) { return elo < WeakestElo ? WeakestElo : elo > StrongestLimitedElo ? StrongestLimitedElo : elo; }

// The scale the search figures below are written in, from the rating asked for.
// Fitted to matches at 10 s + 0.1 s against the reference, 200 games a point: on
// the search scale itself 1400 and 1600 played at 1263 and 1438; moved up by that,
// at 1438 and 1669; this line lands both where asked.
double SearchScale(int32_t elo) { return 1519.0 + (Clamped(elo) - 1400.0) * 0.9895; }

// splitmix64: small, fast, and the same sequence on every system.
uint64_t NextRandom(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The search scale's point where the tolerance for worse moves reaches its least.
constexpr double LeastTemperatureAt = 1750.0;

// Centipawns of loss that make a move e (2.718...) times less likely than the best.
double Temperature(int32_t elo) {
    const double below = LeastTemperatureAt - SearchScale(elo);
    return 10.0 + (below > 0 ? below * 0.1 : 0.0);
}

}  // namespace

int32_t StrengthNodes(int32_t elo) {
    // Doubling every 100 points of the search scale: about 46,000 nodes at 1200,
    // 180,000 at 1400, 720,000 at 1600.
    return static_cast<int32_t>(20000.0 * std::exp2((SearchScale(elo) - WeakestElo) / 100.0));
}

int32_t StrengthCandidates(int32_t elo) { return SearchScale(elo) < 1500 ? 5 : 4; }

int ChooseCandidate(const int16_t* scores, int count, int32_t elo, uint64_t& seed) {
    if (count <= 1) return 0;
    if (elo >= SeesMateInOneFrom && scores[0] == MateBound - 1) return 0;
    const double temperature = Temperature(elo);
    double weights[64];
    double total = 0;
    const int n = count < 64 ? count : 64;
    for (int i = 0; i < n; ++i) {
        const double loss = static_cast<double>(scores[0]) - scores[i];
        // A mate score's loss counts as a large one, not as tens of thousands.
        weights[i] = std::exp(-(loss > 1000 ? 1000 : loss) / temperature);
        total += weights[i];
    }
    double pick = static_cast<double>(NextRandom(seed) >> 11) * 0x1.0p-53 * total;
    for (int i = 0; i < n; ++i) {
        pick -= weights[i];
        if (pick < 0) return i;
    }
    return n - 1;
}

}  // namespace search
