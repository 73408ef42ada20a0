#pragma once

#include <vector>

#include "declicker/click_tracker.h"
#include "declicker/difference_measure.h"
#include "declicker/plain_matrix.h"
#include "declicker/prediction_error_measure.h"
#include "declicker/stft_overlap_add.h"
#include "dsp/channel_delay.h"

namespace tavrin {

/// Splits a multichannel stream into its loud part and a residual, and flags the clicks.
///
/// A click is spread thinly over the spectrum, where music stands in peaks. So each bin gives the
/// loud part as much as its power exceeds a floor, and the clicks stand out in what is left.
///
/// The two detectors differ only in the `Measure` of a residual sample, which offers:
///
///     holdLimit                                for the `ClickTracker`
///     observeLoud(loud, offset, hopPos, n)     sees loud[c][offset ..], n samples within one hop
///     measure(channel, residual, statistic)    fills the statistic of a hop, and returns its level
///     reset()
///
/// Allocates only when it is built. NaN and infinity spoil the frames that hold them, and leave
/// nothing behind.
template <class Measure>
class ClickDetector {
public:
    /// `frameSize` is a power of two, usually 2048; the hop is a quarter of it.
    ClickDetector(int numChannels, int frameSize);

    /// Takes the next n ≥ 0 samples of every channel from `io`, and returns 0.
    ///
    /// Leaves the loud part in `io` and the residual in `residualOut`; they add up to the input,
    /// `latency` samples late. The mask, 1 for a click and otherwise 0, runs one sample ahead of
    /// the residual, and is all 0 for a hop after a hop of digital silence.
    int process(int** maskOut, float** io, float** residualOut, int n);

    /// How many times its usual level the statistic must exceed; 3 at first.
    void setThreshold(float k) { threshold = k; }

    /// The power of a bin below which all of it is residual; 1e-7 at first.
    void setFloor(float t) { floor = t; }

    /// Forgets the stream, and keeps the threshold and the floor.
    void reset();

    /// Three hops and the tracker's history: 1566 for a frame of 2048.
    const int latency;

private:
    void exchange(int** maskOut, float** io, float** residualOut, int offset, int n);
    void processHop();
    void noteSilence();
    void splitAtFloor(int c);
    void detectChannel(int c);

    float threshold = 3;
    float floor = 1e-7F;
    int numChannels;
    int frameSize;
    int hop;
    int hopPos = 0;

    StftOverlapAdd loudStft;
    StftOverlapAdd residualStft;
    ChannelDelay loudDelay;
    ChannelDelay residualDelay;

    /// The hops being handed out. As `loudHop` empties, the input takes its place.
    PlainMatrix<float> loudHop;
    PlainMatrix<float> residualHop;
    PlainMatrix<int> maskHop;

    PlainMatrix<float> loudRe;
    PlainMatrix<float> loudIm;
    PlainMatrix<float> residualRe;
    PlainMatrix<float> residualIm;

    Measure measure;
    std::vector<float> statistic;
    std::vector<ClickTracker> trackers;
    std::vector<bool> silent;
};

using DiffClickDetector = ClickDetector<DifferenceMeasure>;
using ArClickDetector = ClickDetector<PredictionErrorMeasure>;

}  // namespace tavrin
