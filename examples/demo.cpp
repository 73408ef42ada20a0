// tavrin-demo HOST FOLDER: damages generated music, has the stand-in host repair it with each
// built-in method, and prints the errors. The sound files stay in FOLDER.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sndfile.hh>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/repair_library.h"
#include "host/sound_file.h"
#include "synthetic_music.h"

namespace tavrin::examples {
namespace {

using Stereo = std::vector<std::vector<float>>;

constexpr int sampleRate = 44100;
constexpr int frames = 8 * sampleRate;
// Sample 185400, about 4.2 seconds into the file.
constexpr int damageStart = 4 * sampleRate + 9000;

/// Measured on each side of the damage as well, so that the crossfades count.
constexpr int longestFade = 500;

// A dropout is silenced, while the other kinds have a click added on top of the music. Lengths are
// in samples.
struct Damage {
    const char* name;
    int length;
    bool isDropout;
};

constexpr Damage tick{"tick", 4, false};
constexpr Damage click{"click", 40, false};
constexpr Damage scratch{"scratch", 120, false};
constexpr Damage dropout{"dropout", 2200, true};
// Indexed by method, so its order must follow the library's: methods 0 to 2 get ever longer
// clicks, and 3 to 6 share the dropout.
constexpr Damage damageFor[TAVRIN_BUILTIN_METHOD_COUNT] = {tick,    click,   scratch, dropout,
                                                           dropout, dropout, dropout};

// Takes the music by value, so the caller's clean copy serves for the next method too.
Stereo damaged(Stereo audio, const Damage& damage) {
    for (std::vector<float>& channel : audio) {
        if (damage.isDropout) {
            std::fill_n(channel.begin() + damageStart, damage.length, 0.0F);
        } else {
            addClick(channel, damageStart, damage.length, 0.5);
        }
    }
    return audio;
}

// Interleaves the two channels. `writef` counts frames, not single samples, so a full write
// returns `frames`.
void save(const std::string& path, const Stereo& audio) {
    std::vector<float> samples;
    for (int i = 0; i < frames; ++i) samples.insert(samples.end(), {audio[0][i], audio[1][i]});
    SndfileHandle file(path, SFM_WRITE, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, sampleRate);
    if (file.writef(samples.data(), frames) != frames) {
        throw std::runtime_error("cannot write " + path);
    }
}

// Takes the words by value because argv needs writable strings. The vector has one element more
// than there are words, and it stays null to end the list. The first word must be a path, since
// `posix_spawn` does not search PATH. Both a non-zero exit and death by a signal leave a status
// other than 0.
void runProgram(std::vector<std::string> words) {
    std::vector<char*> argv(words.size() + 1);
    std::ranges::transform(words, argv.begin(), [](std::string& word) { return word.data(); });
    pid_t child = 0;
    int status = 0;
    if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0 ||
        waitpid(child, &status, 0) != child || status != 0) {
        throw std::runtime_error(words[0] + " failed");
    }
}

/// The error in and around the damage, against the music that belongs in the damaged stretch.
double errorDb(const std::string& path, const std::string& cleanPath, int length) {
    // For a click of 40 samples the error is summed over 1040, but the music only over the 40
    // themselves. An error with a hundredth of the music's energy gives -20 dB, and an unrepaired
    // dropout gives 0 dB, since its error is the missing music itself.
    const int span = length + 2 * longestFade;
    const Stereo actual = SoundFile(path).read(damageStart - longestFade, span).channels;
    const Stereo clean = SoundFile(cleanPath).read(damageStart - longestFade, span).channels;
    double error = 0;
    double music = 0;
    for (int c = 0; c < 2; ++c) {
        for (int i = 0; i < span; ++i) error += std::pow(actual[c][i] - clean[c][i], 2);
        for (int i = 0; i < length; ++i) music += std::pow(clean[c][longestFade + i], 2);
    }
    return 10 * std::log10(error / music);
}

void run(const std::string& host, const std::string& folder) {
    std::filesystem::create_directories(folder);
    const Stereo music{syntheticMusic(frames, sampleRate, 0),
                       syntheticMusic(frames, sampleRate, 1)};
    // Saved and later read back, so that the reference has gone through the same 16-bit rounding
    // as the files compared with it.
    const std::string clean = folder + "/clean.wav";
    save(clean, music);

    // Loaded here only for the methods' names; the repairs themselves go through the host program.
    const RepairLibrary library;
    std::printf("%-30s %-22s %12s %12s\n", "method", "damage", "error before", "after");
    for (int method = 0; method < TAVRIN_BUILTIN_METHOD_COUNT; ++method) {
        const Damage& damage = damageFor[method];
        const std::string input = folder + "/" + damage.name + ".wav";
        const std::string output =
            folder + "/" + damage.name + "-method" + std::to_string(method) + ".wav";
        // Methods 3 to 6 use the same input name, and each writes the same content to it again.
        save(input, damaged(music, damage));
        runProgram({host, "repair", input, output, std::to_string(method),
                    std::to_string(damageStart), std::to_string(damage.length)});

        const double before = errorDb(input, clean, damage.length);
        const double after = errorDb(output, clean, damage.length);
        std::printf("%d  %-27s %-8s %5d samples %9.1f dB %9.1f dB\n", method,
                    library.describe(method).value().name, damage.name, damage.length, before,
                    after);
        // Written as a negation so that a NaN counts as a failure too. An exact repair gives minus
        // infinity, which passes.
        if (!(after < before)) throw std::runtime_error("that repair is no improvement");
    }
    std::printf("\nThe damage is at %.1f s in the files in %s/\n",
                static_cast<double>(damageStart) / sampleRate, folder.c_str());
}

}  // namespace
}  // namespace tavrin::examples

// An exception from any step ends the demo with status 1, so a script can use it as a test.
int main(int argc, char** argv) {
    try {
        if (argc != 3) throw std::runtime_error("usage: tavrin-demo HOST FOLDER");
        tavrin::examples::run(argv[1], argv[2]);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tavrin-demo: %s\n", error.what());
        return 1;
    }
}
