#pragma once

#include <complex>
#include <concepts>
#include <cstdint>
#include <type_traits>

namespace tavrin {

/// Two reals, the real part first.
template <class T>
using Complex = std::complex<T>;

template <class T, class... Allowed>
concept OneOf = (std::same_as<T, Allowed> || ...);

template <class T>
concept Real = OneOf<T, float, double>;

template <class T>
concept RealOrComplex = Real<T> || OneOf<T, Complex<float>, Complex<double>>;

/// The types in which audio is held.
template <class T>
concept Sample = Real<T> || OneOf<T, std::int32_t, std::int16_t>;

/// T, in a parameter that takes no part in deducing it. Such an argument converts as it would in a
/// call of a plain function: 0.5 to a float, `nullptr` to a pointer.
template <class T>
using Same = std::type_identity_t<T>;

/// float for float and for complex float; double likewise.
template <RealOrComplex T>
using RealOf = decltype(std::real(T{}));

}  // namespace tavrin
