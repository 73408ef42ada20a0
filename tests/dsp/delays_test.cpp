/*
 * Streams noise through the delay classes in blocks of uneven size and compares the result with a
 * copy shifted as a whole. One helper does this for separate or shared buffers and allows no
 * allocation while streaming, and each class is adapted to it by a small lambda. The delay objects
 * keep their samples between calls, so they are cleared before a stream is started anew. Other
 * tests trace the calling forms of a processor with small numbers and make each allocation fail in
 * turn.
 */
#include "dsp/channel_delay.h"
#include "dsp/delay_line.h"
#include "support/allocation_probe.h"
#include "support/expectations.h"

namespace tavrin::test {
namespace {

// The sizes add up to streamLength, 101, and include an empty block, a single frame, and blocks
// below, at and above the delay of 7.
constexpr int irregularBlocks[] = {1, 0, 5, 7, 8, 2, 40, 6, 14, 3, 15};
constexpr int streamLength = 101;

/// Streams two channels through `process(in, out, offset, n)` and compares with a shifted copy.
template <class T, class Process>
void expectDelayOf(int delay, bool inPlace, Process process) {
    const Channels<T> original{noise<T>(streamLength, 1, 1000), noise<T>(streamLength, 2, 1000)};
    Channels<T> in = original;
    Channels<T> separate(2, streamLength);
    Channels<T>& out = inPlace ? in : separate;
    // The pointer lists are fetched before streaming, outside the allocation counts.
    T** inList = in.at();
    T** outList = out.at();

    int offset = 0;
    for (const int n : irregularBlocks) {
        EXPECT_EQ(0, allocationsOf([&] { process(inList, outList, offset, n); }));
        offset += n;
    }
    for (int c = 0; c < 2; ++c) {
        // Compared with the original, since in place the input has been overwritten.
        EXPECT_EQ(out[c], delayed(original[c], delay))
            << "delay " << delay << ", in place " << inPlace;
    }
}

template <class T>
class Delay : public ::testing::Test {};
using DelayTypes = ::testing::Types<float, double, int>;
TYPED_TEST_SUITE(Delay, DelayTypes);

TYPED_TEST(Delay, LineShiftsIrregularBlocksAndSingleFrames) {
    using T = TypeParam;
    DelayLine<T> line(2, 7);
    const auto blocksOrFrame = [&](T** in, T** out, int offset, int n) {
        // Single samples go through processFrame and other sizes through process, so both must
        // work on the same stored samples.
        if (n != 1) return line.process(in, offset, out, offset, n);
        T frame[] = {in[0][offset], in[1][offset]};
        line.processFrame(frame);
        for (int c = 0; c < 2; ++c) out[c][offset] = frame[c];
    };
    // Runs before setDelay is ever called, so the line must start at its largest delay, 7.
    expectDelayOf<T>(7, true, blocksOrFrame);
    for (const int delay : {0, 3, 7}) {
        // No reset comes between the last stream and this, so setDelay itself has to drop the old
        // samples.
        line.setDelay(delay);
        EXPECT_EQ(line.getDelay(), delay);
        expectDelayOf<T>(delay, false, blocksOrFrame);
        line.reset();
        expectDelayOf<T>(delay, true, blocksOrFrame);
    }
}

TYPED_TEST(Delay, LineWritesAndReadsApartAndDefaultsToItsLargestDelay) {
    using C = Channels<TypeParam>;
    DelayLine<TypeParam> line(1, 2);
    C x{{1, 2, 3}};
    // Without a count, 2 samples are processed, the largest delay. Their output is 0, 0 and the
    // line now holds 1, 2.
    line.process(x.at());
    EXPECT_EQ(x, (C{{0, 0, 3}}));
    // Stores the 3 without reading. The two reads then return the oldest samples first: 1 goes to
    // index 2, and 2, 3 go to the front.
    line.write(x.at(), 2, 1);
    line.read(x.at(), 2, 1);
    line.read(x.at(), 0, 2);
    EXPECT_EQ(x, (C{{2, 3, 1}}));
}

/// Adds two inputs into one output.
template <class T>
struct Mixer : SignalProcessor<T> {
    using SignalProcessor<T>::SignalProcessor;
    using SignalProcessor<T>::process;
    void process(T** in, T** out, int n) override {
        // Both inputs are read before the output is written, so the output may share the first
        // input's buffer.
        for (int i = 0; i < n; ++i) out[0][i] = in[0][i] + in[1][i];
    }
};

TYPED_TEST(Delay, EveryShapeOfAProcessorReachesItsCore) {
    using T = TypeParam;
    using V = std::vector<T>;
    Mixer<T> mixer(2, 1, 0.5F, 2);
    SignalProcessor<T>& base = mixer;
    Channels<T> in{{1, 2, 3}, {10, 20, 30}};
    Channels<T> out(1, 4);
    base.process(in.at(), out.at());
    // Reads from index 2 and writes one sample at index 3, so 3 + 30 lands there and index 2 stays
    // 0.
    base.process(in.at(), 2, out.at(), 3, 1);
    EXPECT_EQ(out[0], (V{11, 22, 0, 33}));
    base.process(in.at());
    base.process(in.at(), 1);
    // The first call turns 1, 2 into 11, 22 in place, and the second adds 10 to the first sample
    // again.
    EXPECT_EQ(in[0], (V{21, 22, 3}));
    V frame{4, 5};
    base.processFrame(frame.data());
    EXPECT_EQ(frame, (V{9, 5}));

    SignalProcessor<T> plain(2, 1);
    plain.reset();
    plain.processFrame(frame.data());
    EXPECT_EQ(frame, (V{9, 5}));
    EXPECT_EQ(plain.getDelay(), 0);
}

TEST(ChannelDelay, ShiftsIrregularBlocks) {
    ChannelDelay line(2, 7, 4);
    const auto blocks = [&](float** in, float** out, int offset, int n) {
        // Half the offset goes into the pointers and the rest into the argument, so input and
        // output offsets differ. At 13 the pointers move by 6 and the argument is 7.
        float* advanced[] = {out[0] + offset / 2, out[1] + offset / 2};
        line.process(in, offset, advanced, offset - offset / 2, n);
    };
    expectDelayOf<float>(7, true, blocks);
    // 20 is more than the 7 given at construction, so setDelay must be able to enlarge the
    // buffers.
    for (const int delay : {0, 3, 20}) {
        line.setDelay(delay);
        expectDelayOf<float>(delay, false, blocks);
        line.clear();
        expectDelayOf<float>(delay, true, blocks);
    }
}

TEST(ChannelDelay, ReportsAnyFailedAllocationAndLeaksNothing) {
    constexpr int blocks = 1 + 2;
    // Requests 0 to 2 belong to the constructor and 3 to 5 to setDelay. A failure in the first
    // group is mended by setDelay, and one in the second leaves the line invalid, where clear must
    // still be harmless.
    for (int failing = 0; failing < 2 * blocks; ++failing) {
        const AllocationProbe probe(failing);
        {
            ChannelDelay line(2, 3, 4);
            EXPECT_EQ(line.isValid(), failing >= blocks);
            line.setDelay(5);
            EXPECT_EQ(line.isValid(), failing < blocks);
            line.clear();
        }
        EXPECT_EQ(probe.outstanding, 0);
    }
}

}  // namespace
}  // namespace tavrin::test
