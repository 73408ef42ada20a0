#pragma once

#include <array>

#include "tavrin/tavrin.h"

namespace tavrin {

/// The records of the built-in methods, by index.
extern const std::array<MethodDescription, TAVRIN_BUILTIN_METHOD_COUNT> builtinMethods;

/// The audio of one call of `process`, as the host handed it over and not yet checked.
struct Selection {
    float** channels;
    int channelCount;
    int sampleRate;
    int start;
    int length;
};

struct Outcome {
    int status;    ///< for the host
    int fade = 0;  ///< the length of the crossfade on each side
};

/// Checks the request and runs the built-in method of that index. It has all its memory before it
/// changes the first sample, so the audio is either repaired or untouched.
Outcome runBuiltinMethod(int method, const Selection& selection);

}  // namespace tavrin
