// search/repetition.h — has the current position occurred before in the game line?
#pragma once

namespace search {

bool IsRepetition();

}  // namespace search
