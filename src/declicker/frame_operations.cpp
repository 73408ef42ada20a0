#include "declicker/frame_operations.h"

#include <algorithm>
#include <functional>

#include "declicker/scalar_functions.h"
#include "declicker/split_radix.h"
#include "platform/vector_math.h"

namespace tavrin {

void computeFrameGeometry(FrameGeometry* g) {
    const int margin = 2 * g->frameSize;
    const int hop = g->frameSize - g->overlap;
    int paddedGap = g->frameSize;
    while (paddedGap < g->gapLength) paddedGap *= 2;

    g->gapLast = g->gapStart + g->gapLength - 1;
    g->origin = g->gapStart - margin;
    g->regionEnd = g->gapStart + paddedGap + margin;
    g->span = g->regionEnd - g->origin;
    g->frameCount = (g->span - g->overlap) / hop;
    g->firstGapFrame = (margin - g->overlap) / hop;
    g->lastGapFrame = (margin + paddedGap) / hop - 1;
    g->gapFrameCount = g->lastGapFrame - g->firstGapFrame + 1;
}

// Bin k lies at positions k and n - k, which is just where its power belongs.
void powerSpectrumInPlace(PowerSpectrumFrame* f) {
    const int n = f->size;
    if (log2PowerOfTwo(n) == 0) return;
    float* x = f->samples;
    realFft(x, n);
    x[0] *= x[0];
    x[n / 2] *= x[n / 2];
    for (int k = 1; k < n / 2; ++k) x[k] = x[n - k] = static_cast<float>(powerOf({x[k], x[n - k]}));
}

void assembleFrame(float* frame, int preZeros, int hop, int postZeros, const float* window,
                   float* previous, const float* newest) {
    frame = std::fill_n(frame, preZeros, 0.0F);
    frame = std::transform(previous, previous + hop, window, frame, std::multiplies{});
    frame = std::transform(newest, newest + hop, window + hop, frame, std::multiplies{});
    std::fill_n(frame, postZeros, 0.0F);
    std::copy_n(newest, hop, previous);
}

void analyseFrame(AnalysisFrame* f) {
    const int n = f->frameSize;
    assembleFrame(f->frame, f->preZeros, f->hop, f->postZeros, f->window, f->history, f->input);
    realFft(f->frame, n);
    std::copy_n(f->frame, n / 2 + 1, f->re);
    f->im[0] = f->im[n / 2] = 0;
    for (int k = 1; k < n / 2; ++k) f->im[k] = f->frame[n - k];
}

void synthesiseFrame(SynthesisFrame* f) {
    const int n = f->frameSize;
    std::copy_n(f->re, n / 2 + 1, f->frame);
    for (int k = 1; k < n / 2; ++k) f->frame[n - k] = f->im[k];
    realInverseFft(f->frame, n);
}

void splitSpectrum(SpectrumSplit* s) {
    constexpr float smallestPower = 1e-11F;
    for (int k = 0; k <= s->frameSize / 2; ++k) {
        const double power = powerOf({s->re[k], s->im[k]});
        const auto excess = static_cast<float>(power - s->floor);
        const double share =
            positivePart(excess) / (rectified(power - smallestPower) + smallestPower);
        const double gain = 1 - rectified(1 - share);
        shareOut(gain, s->re[k], s->residualRe[k]);
        shareOut(gain, s->im[k], s->residualIm[k]);
    }
}

}  // namespace tavrin
