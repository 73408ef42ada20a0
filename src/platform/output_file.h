#pragma once

#include <cstddef>
#include <initializer_list>
#include <span>

namespace tavrin {

/// Creates the file, or empties it, and writes the pieces one after another; each must be shorter
/// than 2 GiB. Returns whether every byte was written and the file was closed without error.
bool writeFile(const char* path, std::initializer_list<std::span<const std::byte>> pieces);

}  // namespace tavrin
