#pragma once

#include <string>

namespace tavrin::test {

/// Makes the next save dialog answer with this path, or with Cancel for an empty one.
void answerNextDialog(const std::string& path);

/// A path at which every write fails for want of space.
extern const char* const fullDisk;

}  // namespace tavrin::test
