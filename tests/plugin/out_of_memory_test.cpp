// Linked statically, so that the probe sees the library's allocations.

#include <filesystem>

#include "plugin/builtin_methods.h"
#include "plugin/method_plugins.h"
#include "support/allocation_probe.h"
#include "support/expectations.h"
#include "support/host.h"

namespace tavrin::test {
namespace {

TEST(OutOfMemory, EveryFailedAllocationRefusesWithTheAudioUntouched) {
    for (int method = 1; method < 7; ++method) {
        Call call(builtinMethods[method], method == 3 || method >= 5 ? 1000 : 8000, 5, 2);
        for (Floats& x : call.audio) x = noise(call.bufferLength());
        const Channels<> before = call.audio;
        // Called ahead of the probe, so that anything it allocates on first use is not counted.
        call.audio.at();

        int failing = 0;
        for (;; ++failing) {
            // Lets the given number of allocations succeed and fails the next, so each round
            // breaks the call one step later until nothing fails. Even a refused call must have
            // released all its memory.
            const AllocationProbe probe(failing);
            const int status = call.run(process);
            ASSERT_EQ(probe.outstanding, 0);
            ASSERT_EQ(status, probe.injectedFailure() ? -2 : 0);
            if (status == 0) break;
            ASSERT_TRUE(call.audio == before);
            ASSERT_EQ(call.fadeIn | call.fadeOut, 0);
        }
        // Method 0 is left out of the loop because every method here must allocate at least once.
        EXPECT_GT(failing, 0) << "method " << method;
    }
}

TEST(OutOfMemory, ReplacerNeedsNoMoreThanOneOfTheHostsBuffers) {
    Call call(builtinMethods[3], 1000, 100, 2);
    call.audio.at();
    const AllocationProbe probe;
    EXPECT_EQ(call.run(process), 0);
    // The buffer holds 4000 + 100 + 4000 samples, or 32400 bytes. That has to suffice for both
    // channels together.
    EXPECT_LE(probe.bytes, call.bufferLength() * sizeof(float));
}

TEST(OutOfMemory, PluginThatCannotBeRegisteredIsPassedOver) {
    namespace fs = std::filesystem;
    const fs::path plugin = TAVRIN_EXAMPLE_PLUGIN;
    // Clears what an earlier run may have left, since copy_file fails if its target exists.
    fs::remove_all("system");
    fs::create_directories("system/tavrin");
    fs::copy_file(plugin, "system/tavrin" / plugin.filename());

    for (int failing = 0; failing <= 3; ++failing) {
        GrowableArray<MethodDescription> records;
        GrowableArray<Module> modules;
        const AllocationProbe probe(failing);
        loadMethodPlugins(&records, &modules);
        // Registering one plug-in takes three allocations. If any of them fails, both lists must
        // stay empty, so that no record is kept without its module.
        EXPECT_EQ(probe.injectedFailure(), failing < 3);
        EXPECT_EQ(records.find(0) != nullptr, failing == 3);
        EXPECT_EQ(modules.find(0) != nullptr, failing == 3);
    }
}

}  // namespace
}  // namespace tavrin::test
