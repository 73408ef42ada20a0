// Separate work on separate threads. The preset `thread` runs this under ThreadSanitizer.

#include <latch>

#include "declicker/streaming_declicker.h"
#include "support/expectations.h"
#include "support/host.h"

namespace tavrin::test {
namespace {

/// Every thread starts its own dither, so all of them must get exactly what one gets alone.
template <class Work>
void expectSameResultOnEveryThread(Work work) {
    constexpr int threadCount = 4;
    std::vector<Channels<>> results(threadCount);
    {
        // Holds each thread until all four have arrived, so that their work can overlap instead of
        // running one after another.
        std::latch allStarted(threadCount);
        // Declared after the latch, so the threads are joined before it is destroyed. The end of
        // this block thus also guarantees that `results` is complete before it is read.
        std::vector<std::jthread> threads;
        for (Channels<>& result : results) {
            threads.emplace_back([&] {
                allStarted.arrive_and_wait();
                result = work();
            });
        }
    }
    Channels<> alone;
    // A new thread again, because the test's own thread may already have advanced its dither.
    onFreshThread([&] { alone = work(); });
    for (const Channels<>& result : results) EXPECT_TRUE(result == alone);
}

TEST(Threads, BuiltInMethodsRepairSeparateBuffersAtOnce) {
    const LoadedLibrary library(TAVRIN_LIBRARY);
    expectSameResultOnEveryThread([&] {
        Channels<> repaired;
        for (int method = 0; method < TAVRIN_BUILTIN_METHOD_COUNT; ++method) {
            // The rate scales the context around the gap of 8 samples: 1000 gives one sample per
            // millisecond in the record, 8000 gives eight.
            Call call(library.describe(method), method == 3 || method >= 5 ? 1000 : 8000, 8);
            call.audio[0] = noise(call.bufferLength());
            EXPECT_EQ(call.run(library.process), 0);
            repaired.push_back(call.audio[0]);
        }
        return repaired;
    });
}

TEST(Threads, SeparateDeclickersStreamAtOnce) {
    expectSameResultOnEveryThread([] {
        constexpr int block = 1024;
        Channels<> audio(2, tones(12 * block, 44100, 0, 1e-3));
        DiffDeclicker first(1, block);
        ArDeclicker second(1, block);
        for (int i = 0; i < 12 * block; i += block) {
            first.process(audio.at(i), block);
            // Stepping over the first pointer hands channel 1 to this declicker, while `first`
            // gets channel 0 of the same block.
            second.process(audio.at(i) + 1, block);
        }
        return audio;
    });
}

}  // namespace
}  // namespace tavrin::test
