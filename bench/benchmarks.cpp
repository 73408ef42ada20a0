// Times Tavrin beside its yardsticks in one run, and ends with the ratios that it is held to.

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

#include "declicker/streaming_declicker.h"
#include "plain_loops.h"
#include "platform/fft.h"
#include "plugin/builtin_methods.h"
#include "synthetic_music.h"

namespace tavrin::bench {
namespace {

using benchmark::State;

constexpr int sampleRate = 44100;
// Whole samples in a millisecond, 44100 / 1000 rounded down, which keeps the context lengths
// integral.
constexpr int samplesPerMs = 44;
constexpr int clickLength = 40;
constexpr int dropoutLength = 2000;
constexpr int fftOrder = 11;
constexpr int block = 1024;
constexpr int blocksPerStream = 430;  // ten seconds

// Collects one pointer per channel, `offset` samples in. The pointers hold only as long as the
// channel vectors are not resized.
std::vector<float*> channelList(Audio& audio, int offset = 0) {
    std::vector<float*> list;
    for (std::vector<float>& x : audio) list.push_back(&x[offset]);
    return list;
}

// ---- Repairs, in stereo ----

struct Damaged {
    // The damage begins right after the method's pre-context, and as much audio follows it as
    // precedes it, hence 2 * start + length samples. Both channels are damaged at the same place.
    explicit Damaged(int method)
        : start(builtinMethods[method].preContextMs * samplesPerMs),
          length(method == 1 ? clickLength : dropoutLength) {
        for (int c = 0; c < 2; ++c) {
            audio.push_back(examples::syntheticMusic(2 * start + length, sampleRate, c));
            examples::addClick(audio[c], start, length, 0.5);
        }
    }

    // Repairing again costs the same, so the damage need not be restored in between.
    void repair(int method) {
        runBuiltinMethod(method, {channelList(audio).data(), 2, sampleRate, start, length});
    }

    int start;
    int length;
    Audio audio;
};

// The audio is generated and damaged before the loop, so only the repair is timed.
void repair(State& state, int method) {
    Damaged damaged(method);
    for ([[maybe_unused]] auto _ : state) damaged.repair(method);
}

void plainClickRepair(State& state) {
    Damaged damaged(1);
    for ([[maybe_unused]] auto _ : state) {
        plainSmallClicks(damaged.audio, damaged.start, damaged.length);
    }
}

// Methods 3 and 4 search both sides of the damage, method 5 only the left and method 6 only the
// right, which is what the two comparisons pass on.
void plainWaveformSearch(State& state, int method) {
    Damaged damaged(method);
    int source = 0;
    for ([[maybe_unused]] auto _ : state) {
        source =
            plainSearch(damaged.audio, damaged.start, damaged.length, method != 6, method != 5);
    }
    // The search leaves the audio alone, so the library now repairs the same damage that was
    // searched. If it copied from `source`, the first 500 repaired samples equal those there
    // exactly. Otherwise the benchmark is marked as failed and its ratio prints as NaN.
    damaged.repair(method);
    const float* x = damaged.audio[0].data();
    if (!std::equal(x + source, x + source + 500, x + damaged.start)) {
        state.SkipWithError("the plain loop and the library chose different matches");
    }
}

// ---- A real transform of 2048 floats, out of place, to complex values ----

void ownFft(State& state) {
    const std::vector<float> signal = examples::syntheticMusic(1 << fftOrder, sampleRate);
    // A real transform of 2048 samples has 1025 distinct complex values, n / 2 + 1.
    std::vector<Complex<float>> spectrum(signal.size() / 2 + 1);
    RealFft<float> fft(fftOrder);
    for ([[maybe_unused]] auto _ : state) fft.forward(signal.data(), spectrum.data());
}

void fftw(State& state) {
    constexpr int n = 1 << fftOrder;
    alignas(64) float signal[n];
    alignas(64) fftwf_complex spectrum[n / 2 + 1];
    fftwf_plan plan = fftwf_plan_dft_r2c_1d(n, signal, spectrum, FFTW_MEASURE);
    // Filled only after planning, because FFTW_MEASURE overwrites both arrays while it tries out
    // plans.
    std::ranges::copy(examples::syntheticMusic(n, sampleRate), signal);
    for ([[maybe_unused]] auto _ : state) fftwf_execute(plan);
    fftwf_destroy_plan(plan);
}

// ---- Ten seconds of streaming, with ten clicks a second ----

Audio clickyStream(int channels, bool fadesThroughDenormals) {
    constexpr int length = block * blocksPerStream;
    Audio audio;
    for (int c = 0; c < channels; ++c) {
        std::vector<float> x = examples::syntheticMusic(length, sampleRate, c);
        // Click k starts at k * 4410, and 97 samples later in each further channel, so the
        // channels are not hit at the same instant. Lengths run from 4 to 33 samples. The last
        // click starts near 432180 of 440320 samples, so it fits.
        for (int k = 1; k < 99; ++k) {
            examples::addClick(x, k * sampleRate / 10 + 97 * c, 4 + k % 30, 0.3);
        }
        // The gain falls evenly in decibels from 1 towards 1e-47. It passes 1e-38, where normal
        // floats end, after about four fifths of the stream, and later samples shrink through the
        // denormals to zero. The power is taken in double because a float cannot hold 1e-47.
        for (int i = 0; i < length && fadesThroughDenormals; ++i) {
            x[i] = static_cast<float>(x[i] * std::pow(1e-47, static_cast<double>(i) / length));
        }
        audio.push_back(x);
    }
    return audio;
}

// A block's time is its best over all passes, which leaves out the scheduler's interruptions.
template <class Declicker>
void declick(State& state, int channels, bool fadesThroughDenormals) {
    using Clock = std::chrono::steady_clock;
    const Audio stream = clickyStream(channels, fadesThroughDenormals);
    Declicker declicker(channels, block);
    std::vector<double> blockSeconds(blocksPerStream, 1);
    for ([[maybe_unused]] auto _ : state) {
        // Processing works in place, so each pass needs a fresh copy of the stream and a reset
        // declicker to meet the same blocks again. Neither is timed.
        Audio audio = stream;
        declicker.reset();
        double total = 0;
        for (int b = 0; b < blocksPerStream; ++b) {
            std::vector<float*> list = channelList(audio, b * block);
            const Clock::time_point begin = Clock::now();
            declicker.process(list.data(), block);
            const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
            blockSeconds[b] = std::min(blockSeconds[b], seconds);
            total += seconds;
        }
        // Reports only the time spent in `process`. This takes effect through `UseManualTime`,
        // which `addDeclicker` sets on each registration.
        state.SetIterationTime(total);
    }
    state.counters["slowestBlock"] = std::ranges::max(blockSeconds);
}

// ---- The run ----

template <class... Arguments>
auto* add(const std::string& name, Arguments... arguments) {
    // The unit matters beyond the display: adjusted times come back in it, and
    // `RatioReporter::seconds` converts from microseconds.
    return benchmark::RegisterBenchmark(name.c_str(), arguments...)->Unit(benchmark::kMicrosecond);
}

// The reporter looks these runs up by name, so the suffixes must match those in `printDeclicker`.
template <class Declicker>
void addDeclicker(const std::string& name) {
    add(name, declick<Declicker>, 1, false)->UseManualTime();
    add(name + " fading", declick<Declicker>, 1, true)->UseManualTime();
    add(name + " 8 channels", declick<Declicker>, 8, false)->UseManualTime();
}

// The names double as keys for the reporter, which divides "method 3 plain" by "method 3", for
// example. Renaming one side alone turns its ratio into NaN.
void addAll() {
    add("method 1", repair, 1);
    add("method 1 plain", plainClickRepair);
    for (int method = 3; method <= 6; ++method) {
        add("method " + std::to_string(method), repair, method);
        add("method " + std::to_string(method) + " plain", plainWaveformSearch, method);
    }
    add("transform", ownFft);
    add("transform FFTW", fftw);
    addDeclicker<DiffDeclicker>("DiffDeclicker");
    addDeclicker<ArDeclicker>("ArDeclicker");
}

// Prints the usual console lines while it collects the runs by name, then works out the ratios
// once all of them are in.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_None) {}

    void ReportRuns(const std::vector<Run>& reports) override {
        ConsoleReporter::ReportRuns(reports);
        for (const Run& run : reports) {
            // The function name lacks additions such as "/manual_time", so it equals the name
            // given to `add`. With repetitions, a later run of the same name replaces the earlier
            // one.
            if (!run.error_occurred) runs[run.run_name.function_name] = run;
        }
    }

    void Finalize() override {
        std::printf("\nWith the %s kernels:\n", widestVectorUnit().name);
        for (const char* method : {"1", "3", "4", "5", "6"}) {
            const std::string name = std::string("method ") + method;
            std::printf("  %-14s %6.1f times as fast as plain loops (at least %d)\n", name.c_str(),
                        seconds(name + " plain") / seconds(name), *method == '1' ? 2 : 40);
        }
        std::printf("  %-14s %6.2f times as long as FFTW (at most 3, aiming for 1.5)\n",
                    "transform", seconds("transform") / seconds("transform FFTW"));
        printDeclicker("DiffDeclicker", 300);
        printDeclicker("ArDeclicker", 200);
    }

private:
    /// NaN for a benchmark that failed or was filtered out.
    double seconds(const std::string& name) const {
        const auto run = runs.find(name);
        return run == runs.end() ? std::nan("") : run->second.GetAdjustedRealTime() * 1e-6;
    }

    // The stream lasts 430 * 1024 / 44100, or about 9.98 seconds. A pass of 20 ms would therefore
    // count as 499 times real time.
    void printDeclicker(const std::string& name, int aim) {
        constexpr double blockSeconds = static_cast<double>(block) / sampleRate;
        std::printf(
            "  %-14s %6.0f times real time (aiming for %d); 8 channels cost %.1f times one\n",
            name.c_str(), blocksPerStream * blockSeconds / seconds(name), aim,
            seconds(name + " 8 channels") / seconds(name));
        // Indexing adds an empty run for a missing name, so the slowest block then prints as 0,
        // not NaN. This is also why the method is not const.
        std::printf(
            "  %-14s slowest block of %.0f ms: %.0f us, or %.0f us fading through denormals\n", "",
            1e3 * blockSeconds, 1e6 * runs[name].counters["slowestBlock"],
            1e6 * runs[name + " fading"].counters["slowestBlock"]);
    }

    std::map<std::string, Run> runs;
};

}  // namespace
}  // namespace tavrin::bench

// `Initialize` takes the library's own flags, such as a filter, out of the arguments. The
// benchmarks must be registered before the run starts.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    tavrin::bench::addAll();
    tavrin::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
}
