#include "repair/linear_prediction.h"

#include "support/dense_models.h"
#include "support/expectations.h"

namespace tavrin::test {
namespace {

const Doubles truePolynomial{1, -1.2, 0.9, -0.3};

TEST(LevinsonDurbin, EveryFormSolvesTheYuleWalkerEquations) {
    constexpr int order = 7;
    const Doubles x = autoregressive(truePolynomial, 400);
    const Doubles r = directCorrelation(x, x, 0, order + 1);
    Channels<double> rows(order + 1, Doubles(order + 1, 9));
    Channels<double> rowsAlone = rows;
    Doubles errors(order + 1, 9);
    levinsonDurbinAllOrders(r.data(), rows.at(), order, errors.data());
    levinsonDurbinAllOrdersCoefs(r.data(), rowsAlone.at(), order);
    EXPECT_EQ(rowsAlone, rows);
    EXPECT_EQ(rows[0], (Doubles{1, 9, 9, 9, 9, 9, 9, 9}));
    EXPECT_EQ(errors[0], 9);

    for (int m = 1; m <= order; ++m) {
        const Doubles expected = yuleWalker(r, m);
        Doubles a(m + 1);
        double error = 0;
        levinsonDurbin(r.data(), a.data(), m, &error);
        EXPECT_LT(errorDb(a, expected), -240);
        EXPECT_NEAR(error, directCorrelation(expected, r, 0, 1)[0], 1e-9);
        a.resize(order + 1, 9);
        EXPECT_EQ(rows[m], a);
        EXPECT_EQ(errors[m], error);
    }
}

TEST(LevinsonDurbin, StopsAtAnUnstableOrderButNeverAtTheFirst) {
    const Doubles r{1, 0.5, 1, 0};
    Doubles a(4, 9);
    double error = 0;
    levinsonDurbin(r.data(), a.data(), 3, &error);
    EXPECT_EQ(a, (Doubles{1, -0.5, 0, 0}));
    EXPECT_EQ(error, 0.75);

    Channels<double> rows(4, Doubles(4, 9));
    Doubles errors(4, 9);
    levinsonDurbinAllOrders(r.data(), rows.at(), 3, errors.data());
    EXPECT_EQ(rows, (Channels<double>{{1, 9, 9, 9}, {1, -0.5, 9, 9}, {1, 9, 0, 0}, {9, 9, 9, 9}}));
    EXPECT_EQ(errors, (Doubles{9, 0.75, 9, 9}));

    levinsonDurbin(Doubles{1, 2}.data(), a.data(), 1, &error);
    EXPECT_EQ(a[1], -2);
    EXPECT_EQ(error, -3);
}

TEST(Burg, RecoversTheModelAndKeepsEveryOrder) {
    const Doubles x = autoregressive(truePolynomial, 20000);
    Channels<double> rows(4, Doubles(4, 9));
    ASSERT_EQ(burgAllOrders(x.data(), 20000, rows.at(), 3), 0);
    EXPECT_LT(errorDb(rows[3], truePolynomial), -35);
    EXPECT_EQ(rows[0], rows[3]);
    for (int m = 1; m <= 3; ++m) {
        Doubles a(4);
        ASSERT_EQ(burg(x.data(), 20000, a.data(), m), 0);
        EXPECT_EQ(a, rows[m]);
    }

    // By hand, on so few samples that each pair counts: the reflections are -2/3 and 4/5.
    Doubles a(3);
    ASSERT_EQ(burg(Doubles{2, 1, 0}.data(), 3, a.data(), 2), 0);
    EXPECT_LT(errorDb(a, Doubles{1, -1.2, 0.8}), roundingDb<double>);
}

TEST(Burg, FailsOnSilenceAndOnTooFewSamples) {
    for (const Doubles& x : {Doubles(8), Doubles{1, 2}}) {
        Doubles a(3, 9);
        Channels<double> rows(3, Doubles(3, 9));
        EXPECT_EQ(burg(x.data(), std::ssize(x), a.data(), 2), -1);
        EXPECT_EQ(burgAllOrders(x.data(), std::ssize(x), rows.at(), 2), -1);
        EXPECT_EQ(a, (Doubles{1, 0, 0}));
        EXPECT_EQ(rows, (Channels<double>{{1, 0, 0}, {1, 0, 0}, {0, 0, 0}}));
    }
}

}  // namespace
}  // namespace tavrin::test
