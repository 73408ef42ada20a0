/*
 * Writes each piece with a single call of the old _lcreat family, so a short count is a failure
 * and is not resumed.
 */
#include "platform/output_file.h"

#include <windows.h>

#include <algorithm>

namespace tavrin {
namespace {

bool writeAll(HFILE file, std::span<const std::byte> bytes) {
    // To this call a count of 0 means "cut the file off here".
    if (bytes.empty()) return true;
    // Below 2 GiB the cast loses nothing, and no count can equal HFILE_ERROR, which is all ones.
    const auto count = static_cast<UINT>(bytes.size());
    return _lwrite(file, reinterpret_cast<const char*>(bytes.data()), count) == count;
}

}  // namespace

bool writeFile(const char* path, std::initializer_list<std::span<const std::byte>> pieces) {
    constexpr int normalAttributes = 0;
    const HFILE file = _lcreat(path, normalAttributes);
    if (file == HFILE_ERROR) return false;
    const bool written =
        std::ranges::all_of(pieces, [file](auto piece) { return writeAll(file, piece); });
    return _lclose(file) != HFILE_ERROR && written;
}

}  // namespace tavrin
