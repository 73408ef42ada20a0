#pragma once

// The repairs as one would first write them, summing one lag at a time. They give the same audio as
// the library, and are what its speed is measured against.

#include <vector>

namespace tavrin::bench {

using Audio = std::vector<std::vector<float>>;

/// The search of methods 3 to 6; returns the position that the selection would be copied from.
int plainSearch(const Audio& audio, int start, int length, bool left, bool right);

/// Method 1. Only the autocorrelation differs from the library's.
void plainSmallClicks(Audio& audio, int start, int length);

}  // namespace tavrin::bench
