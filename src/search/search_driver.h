// search/search_driver.h — iterative deepening from the current position.
#pragma once
#include <string>

namespace search {

// Runs the search with the limits set by the go command; returns the best-move
// text, sets PonderMove, and plays the move unless a stop or quit ended the search.
std::string SearchDriver();

}  // namespace search
