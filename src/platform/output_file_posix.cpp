/*
 * Opens the target and writes the pieces in order, stopping at the first failure.
 */
#include "platform/output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace tavrin {
namespace {

bool writeAll(int file, std::span<const std::byte> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(file, bytes.data(), bytes.size());
        // A signal arrived before any byte was taken, so the same bytes go again.
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes = bytes.subspan(written);
    }
    return true;
}

}  // namespace

bool writeFile(const char* path, std::initializer_list<std::span<const std::byte>> pieces) {
    const int file = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (file < 0) return false;
    const bool written =
        std::ranges::all_of(pieces, [file](auto piece) { return writeAll(file, piece); });
    // Closing stands first so that a failed write cannot skip it.
    return close(file) == 0 && written;
}

}  // namespace tavrin
