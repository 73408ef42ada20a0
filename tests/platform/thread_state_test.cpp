/*
 * Checks two kinds of state that belong to a thread: the position in the dither sequence and the
 * processor's handling of denormal numbers.
 */
#include "platform/denormals.h"
#include "platform/dither.h"
#include "platform/vector_unit.h"
#include "support/allocation_probe.h"
#include "support/expectations.h"

namespace tavrin::test {
namespace {

TEST(Dither, EveryThreadHasTheSameSequenceToItselfWithoutAllocating) {
    for (int thread = 0; thread < 2; ++thread) {
        onFreshThread([] {
            std::vector<int> draws(4);
            EXPECT_EQ(0, allocationsOf([&] {
                          // Each draw uses a new Dither, so the position must live in the thread,
                          // and a second thread must begin again at 41.
                          for (int& draw : draws) draw = Dither().draw();
                      }));
            EXPECT_EQ(draws, (std::vector{41, 18467, 6334, 26500}));
        });
    }
}

TEST(FlushDenormals, ActsOnlyWhileItLives) {
    // Volatile keeps the compiler from working out the product beforehand. It is 1e-40, below the
    // smallest normal float of about 1.2e-38.
    volatile float tiny = 1e-30F;
    volatile float inside = 1;
    {
        const FlushDenormals flush;
        inside = tiny * 1e-10F;
    }
    const bool isX86 = availableVectorUnits().size() > 1;
    EXPECT_EQ(inside == 0, isX86);
    EXPECT_GT(tiny * 1e-10F, 0);
}

}  // namespace
}  // namespace tavrin::test
