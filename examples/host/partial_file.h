#pragma once

#include <sndfile.h>

#include <string>

namespace tavrin::examples {

/// A sound file under a provisional name, which is removed again unless it is given its final one.
/// Every failure throws `std::runtime_error`.
///
/// libsndfile does not report a write that fails while it closes a file, and some encoders write
/// much of their output then. So it writes through this class, which misses none.
class PartialFile {
public:
    explicit PartialFile(const std::string& finalPath);
    ~PartialFile();
    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;

    /// The caller closes the result before it publishes.
    SNDFILE* open(SF_INFO format);

    /// Throws if any write has failed so far.
    void checkWrites() const;

    /// Puts the file on the disk under its final name.
    void publish() const;

    const std::string path;

private:
    static PartialFile& from(void* self) { return *static_cast<PartialFile*>(self); }
    sf_count_t write(const char* bytes, sf_count_t count);

    std::string finalPath;
    int descriptor;
    int writeError = 0;
};

}  // namespace tavrin::examples
