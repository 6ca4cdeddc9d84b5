// OpenAL is opened by its first call (openal_later.cpp): whether it could be, and why not.
#pragma once

#include <string>

namespace hotel {

// True when OpenAL's library is open (the browser's always is); else false, with the reason in `why`.
bool openalOpened(std::string& why);

}  // namespace hotel
