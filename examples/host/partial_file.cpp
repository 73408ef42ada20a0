/*
 * Writes a sound file under a provisional name and moves it into place when it is complete.
 * libsndfile reaches the descriptor through callbacks, and the first write error is remembered for
 * `checkWrites`. The order is to open, write, close the libsndfile handle and then publish.
 */
#include "host/partial_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace tavrin::examples {

// `path` is declared first and so is ready when the descriptor is opened. O_EXCL refuses a name
// already in use. Sharing the final file's folder lets `rename` work, as it cannot cross file
// systems.
PartialFile::PartialFile(const std::string& finalPath)
    : path(finalPath + ".partial-" + std::to_string(getpid())),
      finalPath(finalPath),
      descriptor(::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL, 0666)) {
    if (descriptor < 0) throw std::runtime_error(std::strerror(errno));
}

// After publishing, the provisional name is gone and `unlink` finds nothing to remove.
PartialFile::~PartialFile() {
    close(descriptor);
    unlink(path.c_str());
}

SNDFILE* PartialFile::open(SF_INFO format) {
    SF_VIRTUAL_IO io{};
    io.get_filelen = [](void* self) -> sf_count_t {
        struct stat status {};
        return fstat(from(self).descriptor, &status) == 0 ? status.st_size : -1;
    };
    io.seek = [](sf_count_t offset, int whence, void* self) -> sf_count_t {
        return lseek(from(self).descriptor, offset, whence);
    };
    io.tell = [](void* self) -> sf_count_t { return lseek(from(self).descriptor, 0, SEEK_CUR); };
    io.read = [](void* bytes, sf_count_t count, void* self) -> sf_count_t {
        return read(from(self).descriptor, bytes, count);
    };
    io.write = [](const void* bytes, sf_count_t count, void* self) {
        return from(self).write(static_cast<const char*>(bytes), count);
    };

    SNDFILE* file = sf_open_virtual(&io, SFM_WRITE, &format, this);
    if (!file) throw std::runtime_error(sf_strerror(nullptr));
    return file;
}

// Continues after a short write. A result of 0 becomes EIO, which prevents an endless loop.
sf_count_t PartialFile::write(const char* bytes, sf_count_t count) {
    sf_count_t done = 0;
    while (done < count && writeError == 0) {
        const ssize_t written = ::write(descriptor, bytes + done, count - done);
        if (written > 0) {
            done += written;
        } else {
            writeError = written < 0 ? errno : EIO;
        }
    }
    return done;
}

void PartialFile::checkWrites() const {
    if (writeError != 0) throw std::runtime_error(std::strerror(writeError));
}

void PartialFile::publish() const {
    checkWrites();
    // Syncing first keeps an incomplete file from taking the final name.
    if (fsync(descriptor) != 0 || rename(path.c_str(), finalPath.c_str()) != 0) {
        throw std::runtime_error(std::strerror(errno));
    }
}

}  // namespace tavrin::examples
