/*
 * Checks elementwise real and complex vector operations on small inputs whose results can be
 * worked out by hand. Most calls go through after(), which runs an operation on a fresh copy and
 * returns it, so the cases do not affect one another. Arithmetic and powers are compared exactly,
 * and angles, polar round trips and thresholds within roundingDb. The last tests fix which
 * operations accept a count of zero and which arguments end the process.
 */
#include "dsp/vector_ops.h"

#include "support/expectations.h"

namespace tavrin::test {
namespace {

using namespace VectorOps;

/// Runs an operation on a copy of `start`, handing it the destination.
template <class T, class Operation>
std::vector<T> after(std::vector<T> start, Operation operation) {
    operation(start.data());
    return start;
}

template <class T>
class VectorOperations : public ::testing::Test {
protected:
    using Reals = std::vector<T>;
    using Complexes = std::vector<Complex<T>>;

    // re and im hold the parts of the same three numbers as z. Their magnitudes 5, 2 and 1 are
    // whole, so they can be compared exactly.
    const Reals re{3, 0, -1};
    const Reals im{4, -2, 0};
    const Complexes z{{3, 4}, {0, -2}, {-1, 0}};
};
TYPED_TEST_SUITE(VectorOperations, RealTypes);

TYPED_TEST(VectorOperations, SplitAndJoinComplexValues) {
    std::vector<TypeParam> re(3);
    std::vector<TypeParam> im(3);
    cplxToReal(this->z.data(), re.data(), im.data(), 3);
    EXPECT_EQ(re, this->re);
    EXPECT_EQ(im, this->im);

    std::vector<Complex<TypeParam>> joined(3);
    std::vector<Complex<TypeParam>> copied(3);
    realToCplx(re.data(), im.data(), joined.data(), 3);
    VectorOps::copy(joined.data(), copied.data(), 3);
    EXPECT_EQ(copied, this->z);
}

TYPED_TEST(VectorOperations, RealArithmeticStopsAtItsCount) {
    using T = TypeParam;
    using V = std::vector<T>;
    const T* a = this->re.data();
    const T* b = this->im.data();
    // With a count of 2 the last 30 must survive. The two-operand forms work on dst itself, so
    // sub(a, dst) is dst - a, 10 - 3 = 7, while sub(a, b, dst) is a - b, 3 - 4 = -1.
    const V start{10, 20, 30};
    EXPECT_EQ(after(start, [&](T* dst) { add(a, dst, 2); }), (V{13, 20, 30}));
    EXPECT_EQ(after(start, [&](T* dst) { add(a, b, dst, 2); }), (V{7, -2, 30}));
    EXPECT_EQ(after(start, [&](T* dst) { sub(a, dst, 2); }), (V{7, 20, 30}));
    EXPECT_EQ(after(start, [&](T* dst) { sub(a, b, dst, 2); }), (V{-1, 2, 30}));
    EXPECT_EQ(after(start, [&](T* dst) { mul(b, dst, 2); }), (V{40, -40, 30}));
    EXPECT_EQ(after(start, [&](T* dst) { mul(a, b, dst, 2); }), (V{12, 0, 30}));
    EXPECT_EQ(after(start, [&](T* dst) { scale(0.5, b, dst, 2); }), (V{2, -1, 30}));
    // Source and destination may be the same array.
    EXPECT_EQ(after(start, [&](T* dst) { scale(2, dst, dst, 2); }), (V{20, 40, 30}));
}

TYPED_TEST(VectorOperations, ComplexArithmeticStopsAtItsCount) {
    using C = Complex<TypeParam>;
    using V = std::vector<C>;
    const C* z = this->z.data();
    // The 9 lies beyond the count of 1 and must stay. For the products, (3+4i)(1+2i) = -5+10i and
    // (3+4i)(-2i) = 8-6i.
    const V start{{1, 2}, 9};
    EXPECT_EQ(after(start, [&](C* dst) { add(z, dst, 1); }), (V{{4, 6}, 9}));
    EXPECT_EQ(after(start, [&](C* dst) { add(z, z + 1, dst, 1); }), (V{{3, 2}, 9}));
    EXPECT_EQ(after(start, [&](C* dst) { add(C(1, 1), dst, 1); }), (V{{2, 3}, 9}));
    EXPECT_EQ(after(start, [&](C* dst) { mul(z, dst, 1); }), (V{{-5, 10}, 9}));
    EXPECT_EQ(after(start, [&](C* dst) { mul(z, z + 1, dst, 1); }), (V{{8, -6}, 9}));
    EXPECT_EQ(after(start, [&](C* dst) { mul(C(0, 1), dst, 1); }), (V{{-2, 1}, 9}));
}

TYPED_TEST(VectorOperations, PolarFormAndPower) {
    using T = TypeParam;
    using V = std::vector<T>;
    const auto* z = this->z.data();
    const T* re = this->re.data();
    const T* im = this->im.data();
    V magnitudes(3);
    V phases(3);
    cartToPolar(z, magnitudes.data(), phases.data(), 3);
    EXPECT_EQ(magnitudes, (V{5, 2, 1}));
    // The last value lies on the negative real axis with an imaginary part of +0, which puts its
    // angle at +pi rather than -pi.
    EXPECT_LT(errorDb(phases, Doubles{std::atan(4 / 3.0), -pi / 2, pi}), roundingDb<T>);
    // The split form must give the very same phases as cartToPolar, without a tolerance.
    EXPECT_EQ(after(V(3), [&](T* dst) { phase(re, im, dst, 3); }), phases);
    EXPECT_EQ(after(V(3), [&](T* dst) { powerSpectrum(z, dst, 3); }), (V{25, 4, 1}));
    EXPECT_EQ(after(V(3), [&](T* dst) { powerSpectrum(re, im, dst, 3); }), (V{25, 4, 1}));

    std::vector<Complex<T>> back(3);
    polarToCart(magnitudes.data(), phases.data(), back.data(), 3);
    EXPECT_LT(errorDb(back, this->z), roundingDb<T>);
}

TYPED_TEST(VectorOperations, ThresholdsLimitValuesOrMagnitudes) {
    using T = TypeParam;
    const std::vector<T> x{-4, -1, 0, 8};
    const std::vector<Complex<T>> z{{6, 8}, {0, -1}, 0};
    // Takes real or complex values and limits them at 2 from below, from above, and from below
    // before a reciprocal. The middle call reads values and writes elsewhere; the other two work
    // in place.
    const auto expectBoth = [](auto values, auto raised, auto lowered, auto reciprocals) {
        const int n = static_cast<int>(values.size());
        const auto result = [&](auto operation) { return after(values, operation); };
        EXPECT_LT(errorDb(result([&](auto* v) { threshold(v, n, 2, Relation::lessThan); }), raised),
                  roundingDb<T>);
        EXPECT_LT(errorDb(result([&](auto* v) {
                              threshold(values.data(), v, n, 2, Relation::greaterThan);
                          }),
                          lowered),
                  roundingDb<T>);
        EXPECT_LT(errorDb(result([&](auto* v) { invThreshold(v, n, 2); }), reciprocals),
                  roundingDb<T>);
    };
    // Real thresholds compare signed values, so -4 is raised to 2 and is not lowered. The
    // reciprocal goes by magnitude and keeps the sign: -1 becomes -2 and then -0.5, while 0 counts
    // as 2 and gives 0.5.
    expectBoth(x, Doubles{2, 2, 2, 8}, Doubles{-4, -1, 0, 2}, Doubles{-0.25, -0.5, 0.5, 0.125});
    // Complex values are limited by magnitude and keep their angle: 6+8i has magnitude 10, so it
    // is scaled by 0.2 to 1.2+1.6i. Zero has no angle and is raised to the real value 2.
    expectBoth(z, Spectrum{{6, 8}, {0, -2}, 2}, Spectrum{{1.2, 1.6}, {0, -1}, 0},
               Spectrum{{0.06, -0.08}, {0, 0.5}, 0.5});
}

TYPED_TEST(VectorOperations, InfiniteComplexValueIsLimitedLikeAnyOther) {
    using C = Complex<TypeParam>;
    // Scaling by 2 / magnitude would multiply infinity by zero and give NaN. The limit must still
    // come out as 2, and the reciprocal as 0.
    const C endless(infinity, 0);
    C result;
    threshold(&endless, &result, 1, 2, Relation::greaterThan);
    EXPECT_EQ(result, C(2, 0));
    invThreshold(&endless, &result, 1, 2);
    EXPECT_EQ(result, C(0, 0));
}

TEST(VectorOperationsDeathTest, OnlySomeAllowAnEmptyCount) {
    float* none = nullptr;
    Complex<float>* noComplex = nullptr;
    // These calls must return without touching their null pointers, because the count is zero or,
    // for set, negative.
    cplxToReal(noComplex, none, none, 0);
    realToCplx(none, none, noComplex, 0);
    VectorOps::copy(noComplex, noComplex, 0);
    zero(none, 0);
    add(none, none, 0);
    sub(none, none, 0);
    mul(none, none, 0);
    scale(2, none, none, 0);
    set(1, static_cast<std::int16_t*>(nullptr), -5);

    float x[1] = {};
    Complex<float> z[1];
    // Complex arithmetic and mag refuse a count of zero, unlike the calls above. A negative count
    // for zero, a null source with a positive count and an unknown relation are refused too.
    EXPECT_ARGUMENT_ERROR(add(z, z, 0));
    EXPECT_ARGUMENT_ERROR(mul(z, z, 0));
    EXPECT_ARGUMENT_ERROR(mag(z, x, 0));
    EXPECT_ARGUMENT_ERROR(zero(x, -1));
    EXPECT_ARGUMENT_ERROR(copy(none, x, 1));
    EXPECT_ARGUMENT_ERROR(threshold(x, 1, 0, static_cast<Relation>(9)));
}

TEST(VectorConstants, AreStoredOnlyWhereAskedFor) {
    // 9 differs from both constants, so a value that is not stored shows. Either pointer may be
    // null.
    int first = 9;
    int second = 9;
    getConstants(&first, nullptr);
    getConstants(nullptr, &second);
    EXPECT_TRUE(first == 0 && second == 7);
}

}  // namespace
}  // namespace tavrin::test
