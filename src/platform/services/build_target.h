// What the build runs on, where the game must behave differently: the browser build is single-threaded
// (threads there need cross-origin isolation, which ad networks do not tolerate), so what a thread does
// on the desktop runs on the game thread there; and a page cannot close itself.
#pragma once

namespace hotel {

#ifdef __EMSCRIPTEN__
inline constexpr bool kInBrowser = true;
#else
inline constexpr bool kInBrowser = false;
#endif
inline constexpr bool kOwnThreads = !kInBrowser;

}  // namespace hotel
