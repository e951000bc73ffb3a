// position/invariants.h — the consistency of the position's redundant records.
#pragma once

namespace position {

// True when board, piece table, occupancy masks, piece counts, material and the key
// history of the current ply all agree, and both kings stand on the board.
bool PositionOk();

// True when board, piece table and occupancy masks agree and both kings stand on
// the board: what the perft make keeps.
bool MenOk();

// Builds that define TORVANELL_CHECK_INVARIANTS (the sanitizer build) check the
// position after every make and unmake and stop at the first inconsistency; the
// release build compiles the check away.
void CheckPositionOk(const char* after);
void CheckMenOk(const char* after);

// Stops with `what` when `holds` is false.
void CheckCondition(bool holds, const char* what);

#ifdef TORVANELL_CHECK_INVARIANTS
#define TORVANELL_CHECK_POSITION(after) ::position::CheckPositionOk(after)
#define TORVANELL_CHECK_MEN(after) ::position::CheckMenOk(after)
#define TORVANELL_CHECK(condition, what) ::position::CheckCondition((condition), (what))
#else
#define TORVANELL_CHECK_POSITION(after) ((void)0)
#define TORVANELL_CHECK_MEN(after) ((void)0)
#define TORVANELL_CHECK(condition, what) ((void)0)
#endif

}  // namespace position
