#include "declicker/split_radix.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <numbers>

#include "platform/preconditions.h"
#include "platform/vector_math.h"

// A split-radix step joins three shorter spectra into one of 4q points: U of the even samples, and
// Z and Z' of those at 4k + 1 and 4k + 3. With w = e^(-2πi/4q), s = w^j·Z[j] + w^3j·Z'[j] and d
// their difference:
//
//     X[j] = U[j] + s    X[j + q] = U[j + q] - i·d    X[j + 2q] = U[j] - s    X[j + 3q] = ... + i·d
//
// After Duhamel and Hollmann (1984), and Sorensen, Jones, Heideman and Burrus (1987) for real data.

namespace tavrin {
namespace {

using Value = Complex<double>;
using std::conj;

constexpr double rootHalf = 0.70710677F;

Value timesI(Value z) {
    return {-z.imag(), z.real()};
}

/// w^j and w^3j, held in single precision.
struct Twiddles {
    /// The step of a transform of twice the length n, from which doubling reaches every other.
    static Twiddles seed(int n) {
        const double angle = -std::numbers::pi / n;
        return {fromPolar<float>(1, angle), fromPolar<float>(1, 3 * angle)};
    }

    /// The step for blocks of `size` within a transform of n points.
    Twiddles doubledFor(int size, int n) const {
        Twiddles step = *this;
        for (int blocks = n / size; blocks >= 1; blocks /= 2) step.rotateBy(step);
        return step;
    }

    void rotateBy(const Twiddles& step) {
        *this = {product(single, step.single), product(triple, step.triple)};
    }

    Complex<float> single = 1;
    Complex<float> triple = 1;
};

/// A real signal's spectrum of `size` points, held as `realFft` leaves it.
struct HalfSpectrum {
    Value operator[](int k) const { return {x[k], x[size - k]}; }

    void set(int k, Value z) const {
        x[k] = static_cast<float>(z.real());
        x[size - k] = static_cast<float>(z.imag());
    }

    float* x;
    int size;
};

/// One block of 4q floats, as the whole spectrum and as the three that it is made of.
struct RealBlock {
    RealBlock(float* x, int size)
        : x(x), q(size / 4), whole{x, size}, u{x, 2 * q}, z1{x + 2 * q, q}, z3{x + 3 * q, q} {}

    void join(int j, const Twiddles& w) const {
        const Value a = product<double>(z1[j], w.single);
        const Value b = product<double>(z3[j], w.triple);
        const Value low = u[j];
        const Value high = conj(u[q - j]);
        whole.set(j, low + (a + b));
        whole.set(2 * q - j, conj(low - (a + b)));
        whole.set(q + j, high - timesI(a - b));
        whole.set(q - j, conj(high + timesI(a - b)));
    }

    // Leaves 2U, 4Z and 4Z', which over all stages adds up to the factor n.
    void split(int j, const Twiddles& w) const {
        const Value a = whole[j];
        const Value b = conj(whole[2 * q - j]);
        const Value c = whole[q + j];
        const Value d = conj(whole[q - j]);
        u.set(j, a + b);
        u.set(q - j, conj(c + d));
        z1.set(j, product<double>(a - b + timesI(c - d), conj(w.single)));
        z3.set(j, product<double>(a - b - timesI(c - d), conj(w.triple)));
    }

    // At j = 0 and j = q/2, Z and Z' are real and the twiddles are fixed.
    void joinEdges() const {
        const double sum = double{x[2 * q]} + x[3 * q];
        x[3 * q] -= x[2 * q];
        x[2 * q] = static_cast<float>(x[0] - sum);
        x[0] = static_cast<float>(x[0] + sum);
        if (q == 1) return;

        const int j = q / 2;
        const double a = z1.x[j];
        const double b = z3.x[j];
        const Value s = Value(a - b, -(a + b)) * rootHalf;
        const Value low = u[j];
        whole.set(j, low + s);
        whole.set(2 * q - j, conj(low - s));
    }

    void splitEdges() const {
        const double difference = double{x[0]} - x[2 * q];
        x[0] += x[2 * q];
        x[q] *= 2;
        x[2 * q] = static_cast<float>(difference - 2.0 * x[3 * q]);
        x[3 * q] = static_cast<float>(difference + 2.0 * x[3 * q]);
        if (q == 1) return;

        const int j = q / 2;
        const Value a = whole[j];
        const Value b = conj(whole[2 * q - j]);
        const Value s = (a - b) * (2 * rootHalf);
        u.set(j, a + b);
        z1.x[j] = static_cast<float>(s.real() - s.imag());
        z3.x[j] = static_cast<float>(-s.real() - s.imag());
    }

    float* x;
    int q;
    HalfSpectrum whole, u, z1, z3;
};

/// Calls `visit` with the start of every block of `size` that the uneven splitting produces.
template <class Visit>
void forEachBlock(int n, int size, Visit visit) {
    for (std::int64_t first = 0, step = 2LL * size; first < n; first = 2 * step - size, step *= 4) {
        for (std::int64_t i = first; i < n; i += step) visit(static_cast<int>(i));
    }
}

/// One stage of a real transform: `edges` and `butterfly` are the block's joins, or its splits.
template <class Edges, class Butterfly>
void realStage(float* x, int n, int size, const Twiddles& step, Edges edges, Butterfly butterfly) {
    forEachBlock(n, size, [&](int i) { (RealBlock(x + i, size).*edges)(); });
    Twiddles w;
    for (int j = 1; j < size / 8; ++j) {
        w.rotateBy(step);
        forEachBlock(n, size, [&](int i) { (RealBlock(x + i, size).*butterfly)(j, w); });
    }
}

void complexButterfly(float* re, float* im, int q, const Twiddles& w) {
    const auto at = [=](int k) { return Value(re[k * q], im[k * q]); };
    const Value even = at(0) - at(2);
    const Value odd = timesI(at(1) - at(3));
    const Value results[] = {at(0) + at(2), at(1) + at(3), product<double>(even - odd, w.single),
                             product<double>(even + odd, w.triple)};
    for (int k = 0; k < 4; ++k) {
        re[k * q] = static_cast<float>(results[k].real());
        im[k * q] = static_cast<float>(results[k].imag());
    }
}

void pairButterflies(float* x, int n) {
    forEachBlock(n, 2, [x](int i) {
        const float first = x[i];
        x[i] = first + x[i + 1];
        x[i + 1] = first - x[i + 1];
    });
}

void permuteBitReversed(float* x, int n) {
    for (int i = 0, reversed = 0; i < n - 1; ++i) {
        if (i < reversed) std::swap(x[i], x[reversed]);
        // Adds 1 to the reversed index, carrying from its top bit downwards.
        int bit = n / 2;
        for (; bit <= reversed; bit /= 2) reversed -= bit;
        reversed += bit;
    }
}

}  // namespace

void realFft(float* x, int n) {
    const int order = log2PowerOfTwo(n);
    require(order >= 1);
    const Twiddles seed = Twiddles::seed(n);
    permuteBitReversed(x, n);
    pairButterflies(x, n);
    for (int stage = 2; stage <= order; ++stage) {
        const int size = 1 << stage;
        realStage(x, n, size, seed.doubledFor(size, n), &RealBlock::joinEdges, &RealBlock::join);
    }
}

void realInverseFft(float* x, int n) {
    require(log2PowerOfTwo(n) >= 1);
    const Twiddles seed = Twiddles::seed(n);
    for (int size = n; size >= 4; size /= 2) {
        realStage(x, n, size, seed.doubledFor(size, n), &RealBlock::splitEdges, &RealBlock::split);
    }
    pairButterflies(x, n);
    permuteBitReversed(x, n);
}

void complexFft(float* re, float* im, int n) {
    require(log2PowerOfTwo(n) >= 1);
    const Twiddles seed = Twiddles::seed(n);
    for (int size = n; size >= 4; size /= 2) {
        const Twiddles step = seed.doubledFor(size, n);
        const int q = size / 4;
        Twiddles w;
        for (int j = 0; j < q; ++j, w.rotateBy(step)) {
            forEachBlock(n, size, [&](int i) { complexButterfly(re + i + j, im + i + j, q, w); });
        }
    }
    for (float* part : {re, im}) {
        pairButterflies(part, n);
        permuteBitReversed(part, n);
    }
}

void swapHalves(float* x, int n) {
    if (n > 1) std::swap_ranges(x, x + n / 2, x + n / 2);
}

int log2PowerOfTwo(int n) {
    const auto bits = static_cast<unsigned>(n);
    return n > 0 && std::has_single_bit(bits) ? std::countr_zero(bits) : 0;
}

}  // namespace tavrin
