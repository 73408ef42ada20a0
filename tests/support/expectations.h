#pragma once

#include <gtest/gtest.h>

#include <thread>

#include "support/signals.h"

/// The statement ends the process with status 1.
#define EXPECT_ARGUMENT_ERROR(...) EXPECT_EXIT((__VA_ARGS__), ::testing::ExitedWithCode(1), "")

namespace tavrin::test {

using RealTypes = ::testing::Types<float, double>;

/// Runs `action` on a new thread, where the dither starts from its beginning.
template <class Action>
void onFreshThread(Action action) {
    std::thread(action).join();
}

}  // namespace tavrin::test
