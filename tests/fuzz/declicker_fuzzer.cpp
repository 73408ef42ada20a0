// A hostile owner: any samples, counts and settings in any order, and then a return to sanity.

#include "declicker/streaming_declicker.h"
#include "fuzz/hostile_audio.h"

namespace tavrin::test {
namespace {

void changeASetting(FuzzedDataProvider& input, StreamingDeclicker& declicker) {
    using D = StreamingDeclicker;
    // 0 to 4 change nothing, so several blocks can pass under the same settings. 7 picks one of
    // the methods that take no argument.
    switch (input.ConsumeIntegralInRange(0, 7)) {
        case 5:
            return declicker.setThreshold(hostileAmplitude(input));
        case 6:
            return declicker.setFloor(hostileAmplitude(input));
        case 7:
            return (declicker.*
                    input.PickValueInArray({&D::reset, &D::restart, &D::differenceOn,
                                            &D::differenceOff, &D::bypassOn, &D::bypassOff}))();
    }
}

void streamHostileBlock(FuzzedDataProvider& input, StreamingDeclicker& declicker, int channels,
                        int block) {
    const int odd[] = {0, 1, block / 2, block - 1, block + 1, -1, INT32_MAX, INT32_MIN};
    // One draw in eight takes a count from odd, which has the edges of the valid range, 0 and
    // block, and values outside it.
    const int n = input.ConsumeIntegralInRange(0, 7) < 7 ? block : input.PickValueInArray(odd);
    const bool fits = n >= 0 && n <= block;

    // A refused count may be negative or huge, so the audio then gets 16 samples, which the call
    // must leave alone.
    Channels<> audio(channels, fits ? n : 16);
    for (Floats& x : audio) paint(input, x);
    const Channels<> before = audio;
    CHECK(declicker.process(audio.at(), n) == (fits ? 0 : -1));
    // Bits are compared because a NaN does not equal itself.
    for (int c = 0; c < channels && !fits; ++c) CHECK(sameBits(audio[c], before[c]));
}

void checkRecovery(StreamingDeclicker& declicker, int channels, int block) {
    constexpr int recoverySamples = 4096;
    // Undoes hostile settings, but leaves the difference mode as it was, so recovery must hold
    // either way.
    declicker.setThreshold(3);
    declicker.setFloor(1e-7F);
    declicker.bypassOff();
    const Floats sane = tones(block, 44100, 0, 1e-3);
    for (int done = 0; done < recoverySamples + 2 * block; done += block) {
        Channels<> audio(channels, sane);
        CHECK(declicker.process(audio.at(), block) == 0);
        // Only the last block is checked. With block = 240 the loop ends at 4576 and the check
        // starts at 4336, which leaves just the block at 4560.
        if (done >= recoverySamples + block) CHECK(std::ranges::all_of(audio, allFinite));
    }
}

template <class Declicker>
void fuzz(FuzzedDataProvider& input) {
    const int channels = input.ConsumeIntegralInRange(1, 2);
    const int block = input.ConsumeIntegralInRange(240, 2100);
    Declicker declicker(channels, block);
    // Stops early once the input is used up; the recovery check runs even if no block did.
    for (int call = 0; call < 24 && input.remaining_bytes() > 0; ++call) {
        changeASetting(input, declicker);
        streamHostileBlock(input, declicker, channels, block);
    }
    checkRecovery(declicker, channels, block);
}

}  // namespace
}  // namespace tavrin::test

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    // The first draw picks the declicker, so one corpus serves both.
    if (input.ConsumeBool()) {
        tavrin::test::fuzz<tavrin::ArDeclicker>(input);
    } else {
        tavrin::test::fuzz<tavrin::DiffDeclicker>(input);
    }
    return 0;
}
