#pragma once

// Sound files by way of libsndfile. Every failure throws `std::runtime_error`, with one line that
// can be shown to the user.

#include <sndfile.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/partial_file.h"

namespace tavrin::examples {

/// A stretch of a recording, one buffer per channel, with full scale at 1.
struct Excerpt {
    std::int64_t firstFrame = 0;
    std::vector<std::vector<float>> channels;
};

class SoundFile {
public:
    /// Opens the file for reading. Refuses a W64 file whose encoding libsndfile would mistake.
    explicit SoundFile(const std::string& path);

    std::int64_t frames() const { return info.frames; }
    int sampleRate() const { return info.samplerate; }

    /// Whatever lies beyond the file's ends reads as silence.
    Excerpt read(std::int64_t firstFrame, int length);

    /// Writes a copy in the same format, taking from `edited` the samples in which it differs from
    /// `original`, an excerpt of this file. In a PCM or floating-point file all others are copied
    /// bit for bit. The copy appears complete or not at all, and never in place of this file.
    void saveEdited(const std::string& copyPath, const Excerpt& original, const Excerpt& edited);

private:
    using Handle = std::unique_ptr<SNDFILE, int (*)(SNDFILE*)>;

    template <class Sample>
    std::vector<Sample> readFrames(std::int64_t first, std::int64_t count);
    template <class Sample>
    bool copyFrames(SNDFILE* copy, const Excerpt& original, const Excerpt& edited);
    void writeCopy(PartialFile& partial, const Excerpt& original, const Excerpt& edited);

    std::string path;
    SF_INFO info{};
    Handle file;
    std::int64_t position = 0;
};

}  // namespace tavrin::examples
