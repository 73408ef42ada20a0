#pragma once

#include <optional>
#include <string>

namespace tavrin {

/// Asks the user where to save a file of the kind that `pattern` describes ("*.mat"), and asks
/// again before an existing file is chosen. Blocks until it has an answer; nothing means Cancel.
///
/// On Windows this is the system's dialog. Elsewhere the questions go to standard error and the
/// answers come from standard input, where an empty line or the end of input cancels.
std::optional<std::string> askForSavePath(const std::string& pattern);

}  // namespace tavrin
