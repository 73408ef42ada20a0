#include "repair/lsar_solver.h"

#include "support/allocation_probe.h"
#include "support/dense_models.h"
#include "support/expectations.h"

namespace tavrin::test {
namespace {

TEST(LsarSolver, AllThreeFormsAgreeWithADenseSolve) {
    const struct {
        int order, length, limit;
    } cases[] = {{1, 2, 1}, {8, 3, 2}, {8, 8, 0}, {6, 12, 4}, {40, 20, 32}, {10, 5, 99}};

    for (const auto& [order, length, limit] : cases) {
        SCOPED_TRACE(::testing::Message() << "order " << order << ", length " << length);
        Doubles a = noise<double>(order + 1, 3, 0.3);
        a[0] = 1;
        const Floats known = noise(2 * order);
        const int distrusted = std::max(order - limit, 0);
        Floats withoutLate = known;
        Floats withoutEarly = known;
        std::fill_n(withoutLate.rbegin(), distrusted, 0.0F);
        std::fill_n(withoutEarly.begin(), distrusted, 0.0F);

        LsarSolver solver(order, length);
        Channels<> results(3, known);
        EXPECT_EQ(0, allocationsOf([&, order = order, length = length, limit = limit] {
                      EXPECT_EQ(solver.solve(results[0].data(), a.data(), order, length), 0);
                      solver.solveLimited(results[1].data(), a.data(), order, length, limit);
                      solver.solveLimitedReversed(results[2].data(), a.data(), order, length,
                                                  limit);
                  }));
        EXPECT_LT(errorDb(slice(results[0], 0, length), denseEstimate(known, a, length)), -130);
        EXPECT_LT(errorDb(slice(results[1], 0, length), denseEstimate(withoutLate, a, length)),
                  -130);
        EXPECT_LT(errorDb(slice(results[2], 0, length), denseEstimate(withoutEarly, a, length)),
                  -130);
    }
}

TEST(LsarSolver, EarlyFailuresHandBackThePreviousSolutionUntilReset) {
    const double difference[] = {1, -1};
    const double nothing[] = {0, 0};
    LsarSolver solver(1, 2);
    Floats known{0, 3};
    EXPECT_EQ(solver.solve(known.data(), difference, 1, 2), 0);
    EXPECT_EQ(known, (Floats{1, 2}));

    known = {7, 7};
    EXPECT_EQ(solver.solve(known.data(), difference, 1, 0), -1);
    EXPECT_EQ(known, (Floats{7, 7}));
    EXPECT_EQ(solver.solve(known.data(), difference, 1, 1), -1);
    EXPECT_EQ(known, (Floats{1, 7}));
    solver.reset();
    EXPECT_EQ(solver.solve(known.data(), nothing, 1, 2), -2);
    EXPECT_EQ(known, (Floats{0, 0}));
}

TEST(LsarSolver, VanishingPivotIsReported) {
    // The 400th difference, whose equations are singular to double precision.
    Doubles a{1};
    for (int i = 0; i < 400; ++i) a = directCorrelation(Doubles{-1, 1}, a, -1, i + 2);
    Floats known = noise(800);
    EXPECT_EQ(LsarSolver(400, 20).solve(known.data(), a.data(), 400, 20), -2);
}

TEST(LsarSolver, LimitedFormsPrintTheirFailures) {
    const double nothing[] = {0, 0};
    Floats known(2);
    LsarSolver solver(1, 2);
    ::testing::internal::CaptureStdout();
    solver.solve(known.data(), nothing, 1, 1);
    solver.solveLimited(known.data(), nothing, 1, 1, 1);
    solver.solveLimitedReversed(known.data(), nothing, 1, 2, 1);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), " error in lsar: -1\n error in lsar: -2\n");
}

}  // namespace
}  // namespace tavrin::test
