#include "platform/correlation.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tavrin {
namespace {

constexpr int lagsPerTile = 64;

/// Sums a tile of neighbouring lags, lag .. lag + width - 1, side by side.
template <class T>
class Tile {
public:
    Tile(std::span<const T> a, std::span<const T> b, std::int64_t lag, int width,
         const Kernels<T>& kernels)
        : a(a), b(b), lag(lag), width(width), kernels(kernels) {}

    // As i rises, b enters the tile from its last lag, then covers it, and then leaves it.
    const T* sum() {
        const int enters = clampToA(-lag - (width - 1));
        const int gone = clampToA(std::ssize(b) - lag);
        const int covers = std::min(clampToA(-lag), gone);
        const int leaves = std::max(clampToA(std::ssize(b) - lag - (width - 1)), covers);

        addAtEdge(enters, covers);
        if (covers < leaves) {
            kernels.accumulateLags(&a[covers], leaves - covers, &b[covers + lag], sums.data(),
                                   width);
        }
        addAtEdge(leaves, gone);
        return sums.data();
    }

private:
    int clampToA(std::int64_t i) const {
        return static_cast<int>(std::clamp<std::int64_t>(i, 0, std::ssize(a)));
    }

    // Only some of the lags have a term here. Zeros for the others would not do: times infinity,
    // they would spoil sums that it has no part in.
    void addAtEdge(int begin, int end) {
        for (int i = begin; i < end; ++i) {
            const std::int64_t origin = i + lag;
            const auto first = static_cast<int>(std::max<std::int64_t>(-origin, 0));
            const auto last =
                static_cast<int>(std::min<std::int64_t>(std::ssize(b) - origin, width));
            const double weight = a[i];
            const T* terms = b.data() + (origin + first);
            for (int k = first; k < last; ++k) {
                sums[k] = static_cast<T>(sums[k] + weight * *terms++);
            }
        }
    }

    std::span<const T> a;
    std::span<const T> b;
    std::int64_t lag;
    int width;
    const Kernels<T>& kernels;
    std::array<T, lagsPerTile> sums{};
};

}  // namespace

template <Real T>
void sumLagProducts(std::span<const T> a, std::span<const T> b, int firstLag, std::span<T> sums,
                    const VectorUnit& unit) {
    for (std::int64_t lag = firstLag; !sums.empty(); lag += lagsPerTile) {
        const int wanted = static_cast<int>(std::min<std::size_t>(sums.size(), lagsPerTile));
        const int width = (wanted + widestPack - 1) / widestPack * widestPack;
        Tile<T> tile(a, b, lag, width, unit.kernels<T>());
        std::copy_n(tile.sum(), wanted, sums.data());
        sums = sums.subspan(wanted);
    }
}

template void sumLagProducts(std::span<const float>, std::span<const float>, int, std::span<float>,
                             const VectorUnit&);
template void sumLagProducts(std::span<const double>, std::span<const double>, int,
                             std::span<double>, const VectorUnit&);

int indexOfMaximum(std::span<const float> values) {
    const auto firstNumber =
        std::find_if(values.begin(), values.end(), [](float v) { return !std::isnan(v); });
    if (firstNumber == values.end()) return -1;
    // NaN is not greater than anything, so once a number leads, NaN cannot take over.
    return static_cast<int>(std::max_element(firstNumber, values.end()) - values.begin());
}

}  // namespace tavrin
