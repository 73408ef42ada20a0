#pragma once

#include <cstdlib>

namespace tavrin {

/// Ends the process with status 1, and no message, unless the caller has kept its side of a
/// contract. This is for a programmer's mistake, never for bad audio.
///
/// Nothing that an export of the plug-in can reach may call it; a test holds the built library
/// to that.
inline void require(bool precondition) {
    if (!precondition) std::exit(1);
}

}  // namespace tavrin
