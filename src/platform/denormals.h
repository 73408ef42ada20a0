#pragma once

namespace tavrin {

/// While it lives, the calling thread's arithmetic treats denormal numbers as zero, on processors
/// that would otherwise crawl through the tail of a fade. The caller's mode is restored afterwards.
class FlushDenormals {
public:
    FlushDenormals();
    ~FlushDenormals();
    FlushDenormals(const FlushDenormals&) = delete;
    FlushDenormals& operator=(const FlushDenormals&) = delete;

private:
    [[maybe_unused]] unsigned callerMode = 0;
};

}  // namespace tavrin
