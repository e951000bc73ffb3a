// search/gives_check.h — the quick check test made right after a move.
#pragma once

namespace search {

// After MakeMove outside check: is the side now to move attacked through `from` or
// `to`?
bool GivesCheck(int from, int to);

}  // namespace search
