#pragma once

#include <memory>
#include <vector>

namespace tavrin {

/// Estimates, sample by sample, a signal s that is observed as y = s + n, where both are
/// autoregressive:
///
///     s(t) = -a1·s(t-1) - ... - ap·s(t-p) + u(t)
///     n(t) = -b1·n(t-1) - ... - bq·n(t-q) + v(t)
///
/// The variance of v follows a click mask. With a large variance on the clicks, the estimate rests
/// on the signal's model there and follows the observation elsewhere.
///
/// Call `setModel`, then `setNoise` and `setLag` in either order, then `step` for every sample.
/// Each `setModel` needs a new `setLag`. Only these three setters allocate.
class KalmanSmoother {
public:
    KalmanSmoother() = default;
    virtual ~KalmanSmoother() = default;

    /// The polynomials (1, a1 .. ap) and (1, b1 .. bq), of na = p + 1 and nb = q + 1 values, q ≥ 1.
    void setModel(const float* a, int na, const float* b, int nb);

    /// The variance of u, and those of v: `varClick` where the mask is 1, `varNormal` elsewhere.
    /// The next step is sample 0 of the mask, and steps beyond its end keep its last variance.
    void setNoise(float varSignal, float varNormal, float varClick, const int* mask,
                  int maskLength);

    /// Starts afresh, holding `lag` more past samples than the model needs; p + lag ≥ 1. `init`
    /// gives that many samples of the signal, the most recent first, and they are taken as certain.
    void setLag(int lag, const float* init, int returnSignal);

    /// Takes the observation of sample t, at a cost of O((p + lag + q)³), and returns an estimate:
    ///
    ///                        lag = 0    lag > 0
    ///     returnSignal ≠ 0   s(t)       s(t - (p + lag - 1))
    ///     returnSignal = 0   n(t)       n(t - (q - 1))
    ///
    /// When the model leaves no uncertainty about y, the step keeps its prediction.
    float step(float y);

    /// Releases a matrix from `reallocMatrix`; null is allowed.
    static void freeMatrix(float** m, int rows);

    /// Releases m, which is null or has `rows` rows, and returns a new matrix of zeros.
    /// No memory for it ends the process with status 1.
    static float** reallocMatrix(float** m, int rows, int cols);

private:
    struct FreeMatrix {
        void operator()(float** m) const { freeMatrix(m, rows); }
        int rows;
    };
    using Matrix = std::unique_ptr<float*[], FreeMatrix>;

    /// Where the noise begins in the state: s(t), s(t-1), ... come first, then n(t), n(t-1), ...
    int noiseIndex() const { return signalOrder + lag; }

    template <class Vector>
    float transitioned(int i, Vector element) const;
    void predict();
    void computeGain();
    void correct(float y);
    void loadNextVariance();

    int signalOrder = 0;
    int noiseOrder = 0;
    int lag = 0;
    int stateSize = 0;
    bool returnSignal = false;
    std::vector<float> signalCoefs;
    std::vector<float> noiseCoefs;

    float varSignal = 0;
    float varNoise = 0;  ///< of v, for the next step
    std::vector<float> noiseVariances;
    std::size_t sampleIndex = 0;

    std::vector<float> state;
    std::vector<float> predictedState;
    std::vector<float> gain;
    Matrix covariance;
    Matrix predictedCovariance;
    Matrix work;
};

}  // namespace tavrin
