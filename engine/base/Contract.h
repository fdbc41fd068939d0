// Checks of what callers promise the engine. A broken promise (adding a node that
// already has a parent, a negative duration, a listener added twice ...) is a bug in
// the caller: it is logged as "contract broken: <what> (<file>:<line>)" and aborts in
// debug and sanitizer builds; release builds log it and carry on as the engine always
// did (the call is ignored or the value clamped).
//
//   if (!ENG_EXPECT(child->getParent() == nullptr, "node %s already has a parent", name)) return;
#pragma once

#include "engine/base/Log.h"

namespace eng {

#if !defined(NDEBUG) || defined(REEF_SANITIZE_BUILD)
inline constexpr bool kContractsAbort = true;
#else
inline constexpr bool kContractsAbort = false;
#endif

// Logs the broken contract, then aborts when kContractsAbort.
void contractBroken(const char* file, int line, const char* format, ...) ENG_PRINTF(3, 4);

}  // namespace eng

// True when `condition` holds; otherwise reports and (release builds) yields false.
#define ENG_EXPECT(condition, ...) \
    (static_cast<bool>(condition) ? true : (::eng::contractBroken(__FILE__, __LINE__, __VA_ARGS__), false))
