#pragma once

#include "dsp/arrays.h"

namespace tavrin {

/// A multichannel block processor, for float, double or int.
///
/// It offers one step in several shapes. All of them end in `process(in, out, n)`, which a derived
/// class overrides; the base leaves the audio alone. None of them allocates.
template <class T>
class SignalProcessor {
public:
    SignalProcessor(int numIn, int numOut, float parameter, int blockLength)
        : numIn(numIn),
          numOut(numOut),
          parameter(parameter),
          blockLength(blockLength),
          inPtrs(numIn),
          outPtrs(numOut) {}
    SignalProcessor(int numIn, int numOut, int blockLength, float parameter)
        : SignalProcessor(numIn, numOut, parameter, blockLength) {}
    SignalProcessor(int numIn, int numOut) : SignalProcessor(numIn, numOut, -1.0F, -1) {}
    virtual ~SignalProcessor() = default;

    /// One interleaved frame: a sample of each channel.
    virtual void processFrame(const T* in, T* out) {
        // A channel list has one type for input and output; a processor does not write its input.
        for (int c = 0; c < numIn; ++c) inPtrs.at(c) = const_cast<T*>(in + c);
        for (int c = 0; c < numOut; ++c) outPtrs.at(c) = out + c;
        process(inPtrs.data(), outPtrs.data(), 1);
    }
    virtual void processFrame(T* io) { processFrame(io, io); }

    /// `blockLength` samples of every channel.
    virtual void process(T** in, T** out) { process(in, out, blockLength); }
    virtual void process(T** io) { process(io, io, blockLength); }

    /// n samples of every channel.
    virtual void process(T** /*in*/, T** /*out*/, int /*n*/) {}
    virtual void process(T** io, int n) { process(io, io, n); }

    /// n samples of every channel, starting that many samples into each.
    virtual void process(T** in, int inOffset, T** out, int outOffset, int n) {
        for (int c = 0; c < numIn; ++c) inPtrs.at(c) = in[c] + inOffset;
        for (int c = 0; c < numOut; ++c) outPtrs.at(c) = out[c] + outOffset;
        process(inPtrs.data(), outPtrs.data(), n);
    }

    /// In samples.
    virtual int getDelay() { return 0; }

    /// Forgets the signal so far.
    virtual void reset() {}

protected:
    int numIn;
    int numOut;
    float parameter;  ///< for the derived class's own use; -1 when not given
    int blockLength;  ///< -1 when not given

private:
    Array1D<T*> inPtrs;
    Array1D<T*> outPtrs;
};

}  // namespace tavrin
