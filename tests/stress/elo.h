// tests/stress/elo.h — the Elo difference a match result shows, with its 95 % error
// bar from the normal approximation: over the game scores (1, ½, 0: the trinomial
// variance), or over the scores of pairs of games on one opening (pentanomial).
#pragma once
#include <string>

namespace stress {

struct EloEstimate {
    int games = 0;
    double score = 0.5;  // points per game of the side whose wins are counted
    double elo = 0;      // ± infinity after a clean sweep
    double margin = 0;   // half the width of the 95 % interval; infinity when it reaches 0 or 1
};

// The Elo difference that makes `score` (points per game) the expected score.
double EloFromScore(double score);

EloEstimate EstimateElo(int wins, int draws, int losses);

// The same from pairs of games on one opening, colours swapped: pairs[k] counts the
// pairs in which the side scored k half points (0 to 4). What the opening decides
// drops out of the variance, so the bar is usually narrower than from single games.
EloEstimate EstimateEloFromPairs(const int (&pairs)[5]);

// "+147.2 +- 66.0", with "inf" where a bound is unbounded.
std::string FormatElo(const EloEstimate& estimate);

// Known results against figures worked out by hand; prints each failure, true when
// all hold.
bool EloSelfTest();

}  // namespace stress
