/*
 * Computes correlations over a range of lags as direct sums, with crossCorr doing the work for the
 * other two.
 */
#include "dsp/fft_scratch.h"

#include <algorithm>

#include "platform/correlation.h"
#include "platform/preconditions.h"

namespace tavrin {

template <Real T>
BasicFftScratch<T>::BasicFftScratch(int n)
    : context(n), buffer(tryAllocate<T>(n, Contents::uninitialised)) {}

template <Real T>
void BasicFftScratch<T>::autoCorr(const T* src, int len, T* dst, int nLags) {
    require(nLags >= 1 && nLags <= len);
    crossCorr(src, len, src, len, dst, 0, nLags - 1);
}

template <Real T>
void BasicFftScratch<T>::crossCorr(const T* a, int lenA, const T* b, int lenB, T* dst, int loLag,
                                   int hiLag) {
    require(a && b && dst && lenA >= 1 && lenB >= 1 && loLag <= hiLag);
    sumLagProducts<T>({a, a + lenA}, {b, b + lenB}, loLag, {dst, dst + (hiLag - loLag + 1)});
}

template <Real T>
void BasicFftScratch<T>::correlate(const T* a, int lenA, const T* b, int lenB, T* dst) {
    // Lengths 3 and 2 give lags -2 to 1, four values.
    if (a != b) return crossCorr(a, lenA, b, lenB, dst, 1 - lenA, lenB - 1);

    const int m = std::max(lenA, lenB);
    // Checked here because the offset added below would hide a null dst from crossCorr.
    require(dst && m >= 1);
    autoCorr(a, m, dst + m - 1, m);
    // Autocorrelation is symmetric, so negative lags mirror the positive ones: for m = 3, dst[3]
    // and dst[4] go to dst[1] and dst[0].
    std::reverse_copy(dst + m, dst + 2 * m - 1, dst);
}

template class BasicFftScratch<float>;
template class BasicFftScratch<double>;

}  // namespace tavrin
