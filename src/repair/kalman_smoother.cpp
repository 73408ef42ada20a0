#include "repair/kalman_smoother.h"

#include <algorithm>
#include <functional>

#include "platform/allocation.h"
#include "platform/preconditions.h"
#include "repair/matrix_product.h"

// The usual names: x the state, P its covariance, F the transition, M the predicted covariance,
// K the gain, and h the observation vector, which has a 1 for s(t) and a 1 for n(t).

namespace tavrin {
namespace {

std::vector<float> predictorOf(const float* polynomial, int size) {
    std::vector<float> weights(size - 1);
    std::transform(polynomial + 1, polynomial + size, weights.begin(), std::negate{});
    return weights;
}

}  // namespace

void KalmanSmoother::freeMatrix(float** m, int rows) {
    releaseRows(m, rows);
}

float** KalmanSmoother::reallocMatrix(float** m, int rows, int cols) {
    freeMatrix(m, rows);
    float** fresh = tryAllocateRows<float>(rows, cols);
    require(fresh != nullptr);
    return fresh;
}

void KalmanSmoother::setModel(const float* a, int na, const float* b, int nb) {
    signalOrder = na - 1;
    noiseOrder = nb - 1;
    stateSize = signalOrder + noiseOrder;
    signalCoefs = predictorOf(a, na);
    noiseCoefs = predictorOf(b, nb);
}

void KalmanSmoother::setNoise(float varSignal, float varNormal, float varClick, const int* mask,
                              int maskLength) {
    this->varSignal = varSignal;
    noiseVariances.clear();
    for (int i = 0; i < maskLength; ++i) {
        noiseVariances.push_back(mask[i] == 1 ? varClick : varNormal);
    }
    varNoise = noiseVariances.empty() ? varNormal : noiseVariances.front();
    sampleIndex = 0;
}

void KalmanSmoother::setLag(int lag, const float* init, int returnSignal) {
    this->lag = lag;
    this->returnSignal = returnSignal != 0;
    stateSize = signalOrder + lag + noiseOrder;

    for (auto* vector : {&state, &predictedState, &gain}) vector->assign(stateSize, 0.0F);
    for (auto* matrix : {&covariance, &predictedCovariance, &work}) {
        *matrix = Matrix(reallocMatrix(nullptr, stateSize, stateSize), {stateSize});
    }
    std::copy_n(init, noiseIndex(), state.begin());
    sampleIndex = 0;
}

float KalmanSmoother::step(float y) {
    predict();
    computeGain();
    correct(y);
    loadNextVariance();

    if (returnSignal) return state[lag > 0 ? noiseIndex() - 1 : 0];
    return state[lag > 0 ? stateSize - 1 : noiseIndex()];
}

/// Element i of F·v, where `element(k)` is v[k]. F is never formed: it predicts the newest sample
/// of the signal and of the noise, and makes every other one a step older.
template <class Vector>
float KalmanSmoother::transitioned(int i, Vector element) const {
    if (i != 0 && i != noiseIndex()) return element(i - 1);
    const std::vector<float>& weights = i == 0 ? signalCoefs : noiseCoefs;
    double sum = 0;
    for (int k = 0; k < std::ssize(weights); ++k) sum += double{weights[k]} * element(i + k);
    return static_cast<float>(sum);
}

// x' = F·x and M = F·P·Fᵀ + the variances of u and v.
void KalmanSmoother::predict() {
    for (int i = 0; i < stateSize; ++i) {
        predictedState[i] = transitioned(i, [&](int k) { return state[k]; });
        for (int j = 0; j < stateSize; ++j) {
            work[i][j] = transitioned(i, [&](int k) { return covariance[k][j]; });
        }
        for (int j = 0; j < stateSize; ++j) {
            predictedCovariance[i][j] = transitioned(j, [&](int k) { return work[i][k]; });
        }
    }
    predictedCovariance[0][0] += varSignal;
    predictedCovariance[noiseIndex()][noiseIndex()] += varNoise;
}

// K = M·h / (hᵀ·M·h).
void KalmanSmoother::computeGain() {
    for (int i = 0; i < stateSize; ++i) {
        gain[i] = predictedCovariance[i][noiseIndex()] + predictedCovariance[i][0];
    }
    const double innovationVariance = double{gain[noiseIndex()]} + gain[0];
    const double scale = innovationVariance == 0 ? 0 : 1 / innovationVariance;
    for (float& k : gain) k = static_cast<float>(k * scale);
}

// x = x' + K·(y - hᵀ·x') and P = (I - K·hᵀ)·M.
void KalmanSmoother::correct(float y) {
    const double expected = double{predictedState[noiseIndex()]} + predictedState[0];
    const auto innovation = static_cast<float>(y - expected);
    for (int i = 0; i < stateSize; ++i) {
        state[i] = predictedState[i] + innovation * gain[i];

        std::fill_n(work[i], stateSize, 0.0F);
        work[i][0] = work[i][noiseIndex()] = -gain[i];
        work[i][i] += 1;
    }
    matrixProduct(work.get(), predictedCovariance.get(), covariance.get(), stateSize, stateSize,
                  stateSize, stateSize, 0, 0);
}

void KalmanSmoother::loadNextVariance() {
    if (sampleIndex + 1 < noiseVariances.size()) varNoise = noiseVariances[++sampleIndex];
}

}  // namespace tavrin
