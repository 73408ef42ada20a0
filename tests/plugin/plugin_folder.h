#pragma once

#include <filesystem>
#include <optional>

#include "support/expectations.h"
#include "support/host.h"

namespace tavrin::test {

/// What the tracing plug-ins print during `action`.
template <class Action>
std::string traceOf(Action action) {
    ::testing::internal::CaptureStdout();
    action();
    return ::testing::internal::GetCapturedStdout();
}

/// The built library, and an empty place for its plug-in folder beside this executable.
class MethodPlugins : public ::testing::Test {
protected:
    MethodPlugins() { std::filesystem::remove_all(folder); }
    ~MethodPlugins() override {
        library.reset();
        std::filesystem::remove_all(folder);
    }

    /// Copies a built library into the plug-in folder.
    std::filesystem::path install(const std::string& name,
                                  const std::filesystem::path& file) const {
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(file, folder / (name + extension));
        return folder / (name + extension);
    }

    void installTracing(std::initializer_list<std::string> names) const {
        for (const std::string& name : names) install(name, home / (name + extension));
    }

    Call callOf(int method) const {
        Call call(library->describe(0), 1000, 2, 2);
        call.method = method;
        call.audio[0] = {0.5, 1, 1, 1};
        return call;
    }

    const std::filesystem::path home = TAVRIN_TEST_FOLDER;
    const std::filesystem::path folder = home / "system" / "tavrin";
    const std::string extension = std::filesystem::path(TAVRIN_LIBRARY).extension().string();
    std::optional<LoadedLibrary> library{TAVRIN_LIBRARY};
};

}  // namespace tavrin::test
