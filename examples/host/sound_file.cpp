#include "host/sound_file.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace tavrin::examples {
namespace {

namespace fs = std::filesystem;

constexpr std::int64_t framesPerBlock = 65536;

sf_count_t readInto(SNDFILE* file, int* samples, sf_count_t n) {
    return sf_read_int(file, samples, n);
}
sf_count_t readInto(SNDFILE* file, float* samples, sf_count_t n) {
    return sf_read_float(file, samples, n);
}
sf_count_t readInto(SNDFILE* file, double* samples, sf_count_t n) {
    return sf_read_double(file, samples, n);
}
sf_count_t writeFrom(SNDFILE* file, const int* samples, sf_count_t n) {
    return sf_write_int(file, samples, n);
}
sf_count_t writeFrom(SNDFILE* file, const float* samples, sf_count_t n) {
    return sf_write_float(file, samples, n);
}
sf_count_t writeFrom(SNDFILE* file, const double* samples, sf_count_t n) {
    return sf_write_double(file, samples, n);
}

/// The word length of a PCM encoding, or 0 for any other.
int pcmBits(int encoding) {
    switch (encoding) {
        case SF_FORMAT_PCM_S8:
        case SF_FORMAT_PCM_U8:
            return 8;
        case SF_FORMAT_PCM_16:
            return 16;
        case SF_FORMAT_PCM_24:
            return 24;
        case SF_FORMAT_PCM_32:
            return 32;
        default:
            return 0;
    }
}

/// A repaired sample as the file holds it: clipped, unless the file is floating-point.
template <class Sample>
Sample encode(float value, int encoding) {
    if (encoding == SF_FORMAT_FLOAT || encoding == SF_FORMAT_DOUBLE) {
        return static_cast<Sample>(value);
    }
    const int bits = std::is_integral_v<Sample> ? pcmBits(encoding) : 16;
    const double fullScale = std::ldexp(1, bits - 1);
    const double steps = std::isnan(value) ? 0 : std::round(value * fullScale);
    const double clipped = std::clamp(steps, -fullScale, fullScale - 1) / fullScale;
    // libsndfile aligns an integer sample of any word length to the top of 32 bits.
    return static_cast<Sample>(std::is_integral_v<Sample> ? std::ldexp(clipped, 31) : clipped);
}

bool sameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

/// Carries over the speaker layout and the text tags.
void copyDescription(SNDFILE* from, SNDFILE* to, int channels) {
    std::vector<int> speakers(channels);
    const int size = static_cast<int>(speakers.size() * sizeof(int));
    if (sf_command(from, SFC_GET_CHANNEL_MAP_INFO, speakers.data(), size)) {
        sf_command(to, SFC_SET_CHANNEL_MAP_INFO, speakers.data(), size);
    }
    for (int tag = SF_STR_FIRST; tag <= SF_STR_LAST; ++tag) {
        if (const char* text = sf_get_string(from, tag)) sf_set_string(to, tag, text);
    }
}

/// The little-endian number of `size` bytes at that offset, or 0 beyond the end of the file.
std::uint64_t numberAt(std::istream& file, std::uint64_t offset, int size) {
    file.seekg(static_cast<std::streamoff>(offset));
    std::uint64_t number = 0;
    for (int i = 0; i < size; ++i) number |= static_cast<std::uint64_t>(file.get()) << 8 * i;
    return file ? number : 0;
}

/// Whether a W64 file has the extensible kind of header, with an encoding other than PCM.
/// libsndfile takes every such file for PCM, and so reads floats as loud noise.
bool extendsBeyondPcm(const std::string& w64Path) {
    // A chunk is a 16-byte name, an 8-byte size that includes both, and a body padded to 8 bytes.
    constexpr std::uint64_t firstChunk = 40;
    constexpr std::uint64_t sizeOffset = 16;
    constexpr std::uint64_t bodyOffset = 24;
    constexpr std::uint64_t encodingOffset = bodyOffset + 24;
    constexpr std::uint64_t formatName = 0x20746D66;  // "fmt "
    constexpr std::uint64_t extensible = 0xFFFE;
    constexpr std::uint64_t pcm = 1;

    std::ifstream file(w64Path, std::ios::binary);
    std::uint64_t chunk = firstChunk;
    while (numberAt(file, chunk, 4) != formatName) {
        const std::uint64_t next = (chunk + numberAt(file, chunk + sizeOffset, 8) + 7) / 8 * 8;
        if (next <= chunk) throw std::runtime_error("cannot read " + w64Path + ": it is damaged");
        chunk = next;
    }
    return numberAt(file, chunk + bodyOffset, 2) == extensible &&
           numberAt(file, chunk + encodingOffset, 4) != pcm;
}

}  // namespace

// By its full path, or libsndfile would take "-" for standard input, which might be the output.
SoundFile::SoundFile(const std::string& path)
    : path(path), file(sf_open((fs::current_path() / path).c_str(), SFM_READ, &info), sf_close) {
    if (!file) throw std::runtime_error("cannot read " + path + ": " + sf_strerror(nullptr));

    // A pipe cannot be opened twice, and is turned down at the first seek in any case.
    const bool isW64File = (info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_W64 && info.seekable;
    if (isW64File && extendsBeyondPcm(path)) {
        throw std::runtime_error("cannot read " + path + ": W64 with an extensible header is " +
                                 "supported only for integer PCM; convert it to WAV");
    }
}

template <class Sample>
std::vector<Sample> SoundFile::readFrames(std::int64_t first, std::int64_t count) {
    std::vector<Sample> samples(count * info.channels);
    const bool inPlace = first == position || sf_seek(file.get(), first, SEEK_SET) == first;
    if (!inPlace ||
        readInto(file.get(), samples.data(), std::ssize(samples)) < std::ssize(samples)) {
        throw std::runtime_error("cannot read " + path + ": it is damaged, or allows no seeking");
    }
    position = first + count;
    return samples;
}

Excerpt SoundFile::read(std::int64_t firstFrame, int length) {
    const std::int64_t begin = std::clamp<std::int64_t>(firstFrame, 0, frames());
    const std::int64_t end = std::clamp<std::int64_t>(firstFrame + length, begin, frames());
    const std::vector<float> samples = readFrames<float>(begin, end - begin);

    Excerpt excerpt{firstFrame, std::vector(info.channels, std::vector<float>(length))};
    for (std::int64_t frame = begin; frame < end; ++frame) {
        for (int c = 0; c < info.channels; ++c) {
            excerpt.channels[c][frame - firstFrame] = samples[(frame - begin) * info.channels + c];
        }
    }
    return excerpt;
}

template <class Sample>
bool SoundFile::copyFrames(SNDFILE* copy, const Excerpt& original, const Excerpt& edited) {
    const std::int64_t excerptEnd = original.firstFrame + std::ssize(original.channels.front());
    for (std::int64_t first = 0; first < frames(); first += framesPerBlock) {
        const std::int64_t count = std::min(framesPerBlock, frames() - first);
        std::vector<Sample> block = readFrames<Sample>(first, count);

        const std::int64_t end = std::min(first + count, excerptEnd);
        for (std::int64_t frame = std::max(first, original.firstFrame); frame < end; ++frame) {
            for (int c = 0; c < info.channels; ++c) {
                const float value = edited.channels[c][frame - original.firstFrame];
                if (sameBits(value, original.channels[c][frame - original.firstFrame])) continue;
                block[(frame - first) * info.channels + c] =
                    encode<Sample>(value, info.format & SF_FORMAT_SUBMASK);
            }
        }
        if (writeFrom(copy, block.data(), std::ssize(block)) < std::ssize(block)) return false;
    }
    return true;
}

void SoundFile::writeCopy(PartialFile& partial, const Excerpt& original, const Excerpt& edited) {
    Handle copy(partial.open(info), sf_close);
    copyDescription(file.get(), copy.get(), info.channels);

    // PCM and floating-point samples travel in the one type that holds them without loss.
    const int encoding = info.format & SF_FORMAT_SUBMASK;
    auto copyAll = &SoundFile::copyFrames<float>;
    if (pcmBits(encoding) > 0) copyAll = &SoundFile::copyFrames<int>;
    if (encoding == SF_FORMAT_DOUBLE) copyAll = &SoundFile::copyFrames<double>;
    const bool copied = (this->*copyAll)(copy.get(), original, edited);
    const bool closed = sf_close(copy.release()) == 0;
    partial.checkWrites();

    // An encoder can also lose its output in a temporary file of its own.
    if (!copied || !closed || SoundFile(partial.path).frames() < frames()) {
        throw std::runtime_error("the encoder failed");
    }
}

void SoundFile::saveEdited(const std::string& copyPath, const Excerpt& original,
                           const Excerpt& edited) {
    try {
        if (fs::exists(copyPath)) {
            if (fs::equivalent(copyPath, path)) throw std::runtime_error("it is the input");
            if (!fs::is_regular_file(copyPath)) throw std::runtime_error("it is no plain file");
        }
        PartialFile partial(copyPath);
        writeCopy(partial, original, edited);
        partial.publish();
    } catch (const std::runtime_error& error) {
        throw std::runtime_error("cannot write " + copyPath + ": " + error.what());
    }
}

}  // namespace tavrin::examples
