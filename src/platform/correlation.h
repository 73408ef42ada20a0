#pragma once

#include <span>

#include "platform/element_types.h"
#include "platform/vector_unit.h"

namespace tavrin {

/// sums[k] = Σ a[i]·b[i + firstLag + k], over the i for which both exist.
///
/// These are direct sums, taken in increasing i and rounded to T after every term. Any lengths and
/// lags are allowed, nothing outside the spans is touched, and nothing is allocated.
template <Real T>
void sumLagProducts(std::span<const T> a, std::span<const T> b, int firstLag, std::span<T> sums,
                    const VectorUnit& unit = widestVectorUnit());

/// The index of the first of the largest values, passing over NaN; -1 when there is nothing else.
int indexOfMaximum(std::span<const float> values);

}  // namespace tavrin
