#include "elo.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace stress {

namespace {

constexpr double Z95 = 1.959964;  // two-sided 95 % quantile of the normal distribution
constexpr double Infinity = std::numeric_limits<double>::infinity();

std::string Number(double value, bool sign) {
    if (std::isinf(value)) return value > 0 ? (sign ? "+inf" : "inf") : "-inf";
    if (value == 0) value = 0;  // no "-0.0"
    char text[32];
    std::snprintf(text, sizeof text, sign ? "%+.1f" : "%.1f", value);
    return text;
}

}  // namespace

double EloFromScore(double score) {
    if (score <= 0) return -Infinity;
    if (score >= 1) return Infinity;
    return -400.0 * std::log10(1.0 / score - 1.0);
}

namespace {

// Outcomes with the score per game each gives and how often each came: the mean,
// the Elo, and the 95 % bar from the spread of one outcome about the mean.
template <int N>
EloEstimate FromOutcomes(const double (&scores)[N], const int (&counts)[N], int gamesPerOutcome) {
    EloEstimate e;
    int outcomes = 0;
    double total = 0;
    for (int i = 0; i < N; ++i) {
        outcomes += counts[i];
        total += counts[i] * scores[i];
    }
    e.games = outcomes * gamesPerOutcome;
    if (outcomes == 0) {
        e.margin = Infinity;
        return e;
    }
    const double n = outcomes;
    const double s = total / n;
    double variance = 0;
    for (int i = 0; i < N; ++i) variance += counts[i] * (scores[i] - s) * (scores[i] - s);
    variance /= n;
    e.score = s;
    e.elo = EloFromScore(s);
    const double spread = Z95 * std::sqrt(variance / n);
    const double low = s - spread, high = s + spread;
    e.margin = low <= 0 || high >= 1 ? Infinity : (EloFromScore(high) - EloFromScore(low)) / 2;
    return e;
}

}  // namespace

EloEstimate EstimateElo(int wins, int draws, int losses) {
    constexpr double Scores[] = {1, 0.5, 0};
    const int counts[] = {wins, draws, losses};
    return FromOutcomes(Scores, counts, 1);
}

EloEstimate EstimateEloFromPairs(const int (&pairs)[5]) {
    constexpr double Scores[] = {0, 0.25, 0.5, 0.75, 1};
    return FromOutcomes(Scores, pairs, 2);
}

std::string FormatElo(const EloEstimate& estimate) {
    return Number(estimate.elo, true) + " +- " + Number(estimate.margin, false);
}

bool EloSelfTest() {
    struct Case {
        int wins, draws, losses;
        double elo, margin;  // from the formulas above, worked out independently
    };
    constexpr Case Cases[] = {
        {50, 0, 50, 0.0, 68.99},    {60, 20, 20, 147.19, 66.01}, {30, 40, 130, -190.85, 48.15},
        {123, 210, 67, 48.96, 23.47}, {0, 100, 0, 0.0, 0.0},      {1, 0, 1, 0.0, Infinity},
        {10, 0, 0, Infinity, Infinity}, {0, 0, 7, -Infinity, Infinity},
    };
    bool ok = true;
    auto close = [](double a, double b) { return std::isinf(b) ? a == b : std::fabs(a - b) < 0.01; };
    for (const Case& c : Cases) {
        const EloEstimate e = EstimateElo(c.wins, c.draws, c.losses);
        if (!close(e.elo, c.elo) || !close(e.margin, c.margin)) {
            std::printf("elo self-test: %d/%d/%d gave %s, expected %s\n", c.wins, c.draws, c.losses,
                        FormatElo(e).c_str(), FormatElo(EloEstimate{0, 0, c.elo, c.margin}).c_str());
            ok = false;
        }
    }
    struct PairCase {
        int pairs[5];
        double elo, margin;
    };
    constexpr PairCase PairCases[] = {
        {{5, 10, 20, 10, 5}, 0.0, 53.16}, {{2, 8, 20, 30, 10}, 96.73, 42.72},
        {{0, 0, 10, 0, 0}, 0.0, 0.0},     {{1, 3, 4, 1, 1}, -34.86, 122.07},
        {{0, 0, 0, 0, 3}, Infinity, Infinity},
    };
    for (const PairCase& c : PairCases) {
        const EloEstimate e = EstimateEloFromPairs(c.pairs);
        if (!close(e.elo, c.elo) || !close(e.margin, c.margin)) {
            std::printf("elo self-test: pairs %d/%d/%d/%d/%d gave %s, expected %s\n", c.pairs[0], c.pairs[1],
                        c.pairs[2], c.pairs[3], c.pairs[4], FormatElo(e).c_str(),
                        FormatElo(EloEstimate{0, 0, c.elo, c.margin}).c_str());
            ok = false;
        }
    }
    // The formatting a report line relies on.
    const std::string shown = FormatElo(EstimateElo(60, 20, 20));
    if (shown != "+147.2 +- 66.0") {
        std::printf("elo self-test: 60/20/20 shown as '%s'\n", shown.c_str());
        ok = false;
    }
    return ok;
}

}  // namespace stress
