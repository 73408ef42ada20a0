#pragma once

// What a host does, for tests that go through the three exports.

#include "platform/module.h"
#include "support/signals.h"
#include "tavrin/tavrin.h"

namespace tavrin::test {

/// The arguments of one call of `process`.
struct Call {
    /// Silent buffers of exactly the size that the method's record promises.
    Call(const MethodDescription& record, int sampleRate, int length, int channelCount = 1)
        : method(record.index),
          sampleRate(sampleRate),
          start(record.preContextMs * (sampleRate / 1000)),
          length(length),
          audio(channelCount, start + length + record.postContextMs * (sampleRate / 1000)) {}

    int bufferLength() const { return static_cast<int>(audio[0].size()); }

    int run(TavrinProcess process) {
        return process(hostValue, audio.at(), static_cast<int>(audio.size()), sampleRate, start,
                       length, method, &fadeIn, &fadeOut);
    }

    static constexpr int hostValue = 77;
    static constexpr int unwritten = -99;

    int method;
    int sampleRate;
    int start;
    int length;
    Channels<> audio;
    int fadeIn = unwritten;
    int fadeOut = unwritten;
};

/// The built library, loaded for as long as the object lives.
struct LoadedLibrary {
    explicit LoadedLibrary(const char* path) : module(path) {
        if (!module) std::abort();
        init = module.find<TavrinInit>("init");
        getMethodDescription = module.find<TavrinGetMethodDescription>("getMethodDescription");
        process = module.find<TavrinProcess>("process");
    }

    /// For an index that names no method, the name stays null.
    MethodDescription describe(int index) const {
        MethodDescription record{};
        record.index = index;
        getMethodDescription(&record);
        return record;
    }

    Module module;
    TavrinInit init = nullptr;
    TavrinGetMethodDescription getMethodDescription = nullptr;
    TavrinProcess process = nullptr;
};

}  // namespace tavrin::test
