#include "repair/kalman_smoother.h"

#include "repair/matrix_product.h"
#include "support/allocation_probe.h"
#include "support/expectations.h"

namespace tavrin::test {
namespace {

using Dense = std::vector<Doubles>;

Dense transposed(const Dense& a) {
    Dense t(a[0].size(), Doubles(a.size()));
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (std::size_t j = 0; j < a[0].size(); ++j) t[j][i] = a[i][j];
    }
    return t;
}

Dense operator*(const Dense& a, const Dense& b) {
    Dense product;
    for (const Doubles& row : a) {
        product.emplace_back();
        for (const Doubles& column : transposed(b)) {
            product.back().push_back(directCorrelation(row, column, 0, 1)[0]);
        }
    }
    return product;
}

/// The textbook filter, with every matrix written out, in double precision.
struct DenseKalman {
    DenseKalman(const Floats& a, const Floats& b, int lag, const Floats& init)
        : split(static_cast<int>(a.size()) - 1 + lag),
          size(split + static_cast<int>(b.size()) - 1),
          f(size, Doubles(size)),
          p(f),
          x(size, Doubles(1)),
          h(1, Doubles(size)) {
        for (int i = 1; i < size; ++i) f[i][i - 1] = i != split;
        for (std::size_t j = 1; j < a.size(); ++j) f[0][j - 1] = -a[j];
        for (std::size_t j = 1; j < b.size(); ++j) f[split][split + j - 1] = -b[j];
        for (int i = 0; i < split; ++i) x[i][0] = init[i];
        h[0][0] = h[0][split] = 1;
    }

    void step(double y, double varSignal, double varNoise) {
        x = f * x;
        p = f * p * transposed(f);
        p[0][0] += varSignal;
        p[split][split] += varNoise;
        const Dense ph = p * transposed(h);
        const double variance = (h * ph)[0][0];
        const double innovation = y - (h * x)[0][0];
        for (int i = 0; i < size; ++i) {
            x[i][0] += ph[i][0] / variance * innovation;
            for (int j = 0; j < size; ++j) p[i][j] -= ph[i][0] * ph[j][0] / variance;
        }
    }

    int split, size;
    Dense f, p, x, h;
};

const Floats resonance{1, -1.8F, 0.9F};

TEST(KalmanSmoother, AgreesWithTheDenseFilterAlsoBeyondItsMask) {
    const Floats y = noise(40);
    const Floats init = noise(8, 2);
    const std::vector mask{0, 0, 1, 1, 2, -1, 0, 0, 0, 1};
    KalmanSmoother smoother;  // one for all cases, so that it is resized both ways

    for (const Floats& b : {Floats{1, -0.5F, 0.2F, 0.1F}, {1, 0.4F}, {1, -0.5F, 0.2F}}) {
        for (const auto& [lag, returnSignal] : {std::pair{0, 1}, {3, 1}, {0, 0}, {3, 0}}) {
            smoother.setModel(resonance.data(), 3, b.data(), std::ssize(b));
            smoother.setLag(lag, init.data(), returnSignal);
            smoother.setNoise(0.5F, 0.25F, 8, mask.data(), 10);
            DenseKalman dense(resonance, b, lag, init);
            const int signalIndex = lag > 0 ? dense.split - 1 : 0;
            const int noiseIndex = lag > 0 ? dense.size - 1 : dense.split;

            const auto expectAgreement = [&, returnSignal = returnSignal](int firstFlag) {
                Floats actual(y.size());
                Doubles expected;
                for (int t = 0; t < std::ssize(y); ++t) {
                    EXPECT_EQ(0, allocationsOf([&] { actual[t] = smoother.step(y[t]); }));
                    const int flag = t == 0 ? firstFlag : mask[std::min(t, 9)];
                    dense.step(y[t], 0.5, flag == 1 ? 8 : 0.25);
                    expected.push_back(dense.x[returnSignal ? signalIndex : noiseIndex][0]);
                }
                EXPECT_LT(errorDb(actual, expected), -100);
            };
            SCOPED_TRACE(::testing::Message() << "q " << b.size() - 1 << ", lag " << lag);
            expectAgreement(mask.front());

            // Either setter alone restarts the mask, `setLag` with the variance already loaded.
            smoother.setNoise(0.5F, 0.25F, 8, mask.data(), 10);
            expectAgreement(mask.front());
            smoother.setLag(lag, init.data(), returnSignal);
            dense = DenseKalman(resonance, b, lag, init);
            expectAgreement(mask.back());
        }
    }
}

TEST(KalmanSmoother, RemovesMaskedClicks) {
    constexpr int length = 600;
    constexpr int lag = 6;
    const Floats clean = autoregressive(resonance, length, 0.01);
    Floats y = clean;
    std::vector<int> mask(length);
    for (int t = 50; t < length - 50; t += 50) {
        for (int i = 0; i < 3; ++i) y[t + i] += (mask[t + i] = 1) * (i % 2 ? 0.5F : -0.4F);
    }

    KalmanSmoother smoother;
    smoother.setModel(resonance.data(), 3, Floats{1, 0, 0}.data(), 3);
    smoother.setNoise(3e-5F, 1e-8F, 0.2F, mask.data(), length);
    smoother.setLag(lag, Floats(2 + lag).data(), 1);
    Floats estimate;
    for (const float sample : y) estimate.push_back(smoother.step(sample));
    EXPECT_LT(errorDb(estimate, delayed(clean, lag + 1)), errorDb(y, clean) - 30);
}

TEST(KalmanSmoother, KeepsItsPredictionWhenNothingIsUncertain) {
    const int mask[] = {0};
    KalmanSmoother smoother;
    smoother.setModel(Floats{1, -0.5F}.data(), 2, Floats{1, 0}.data(), 2);
    smoother.setNoise(0, 0, 0, mask, 1);
    smoother.setLag(0, Floats{8}.data(), 1);
    EXPECT_EQ(smoother.step(100), 4);
    EXPECT_EQ(smoother.step(100), 2);
}

TEST(MatrixProduct, EveryCaseMatchesItsWorkedExample) {
    const Channels<> wide{{1, 2, 3}, {4, 5, 6}};
    const Channels<> tall{{1, 4}, {2, 5}, {3, 6}};
    const Channels<> two{{1, 10}};
    const Channels<> three{{1, 10, 100}};
    const Channels<> gram{{14, 32}, {32, 77}};
    const Channels<> untouched{{-1, -1}, {-1, -1}};
    const struct {
        Channels<> a, b;
        int rowsA, colsA, rowsB, colsB, transposeA, transposeB;
        Channels<> expected;
    } cases[] = {
        {two, three, 2, 1, 1, 3, 0, 0, {{1, 10, 100}, {10, 100, 1000}}},
        {wide, three, 2, 3, 3, 1, 0, 0, {{321, 654}}},
        {wide, tall, 2, 3, 3, 2, 0, 0, gram},
        {two, wide, 2, 1, 2, 3, 1, 0, {{41, 52, 63}}},
        {wide, two, 2, 3, 2, 1, 1, 0, {{41, 52, 63}}},
        {tall, tall, 3, 2, 3, 2, 1, 0, gram},
        {two, {{2}, {3}}, 2, 1, 2, 1, 0, 1, {{2, 3}, {20, 30}}},
        {wide, wide, 2, 3, 2, 3, 0, 1, gram},
        {three, wide, 3, 1, 2, 3, 1, 1, {{321, 654}}},
        {three, {{2}, {7}}, 1, 3, 2, 1, 1, 1, {{2, 20, 200}}},
        {tall, wide, 3, 2, 2, 3, 1, 1, gram},
        {wide, tall, 2, 0, 0, 2, 0, 0, untouched},
        {wide, wide, 2, 0, 2, 0, 0, 1, untouched},
        {wide, tall, 2, 3, 3, 2, 2, 0, untouched},
    };
    for (auto test : cases) {
        Channels<> result(test.expected.size(), Floats(test.expected[0].size(), -1));
        matrixProduct(test.a.at(), test.b.at(), result.at(), test.rowsA, test.colsA, test.rowsB,
                      test.colsB, test.transposeA, test.transposeB);
        EXPECT_EQ(result, test.expected);
    }
}

}  // namespace
}  // namespace tavrin::test
