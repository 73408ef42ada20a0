#pragma once

#include <tavrin/tavrin.h>

#include <memory>
#include <optional>

namespace tavrin::examples {

/// libTavrin.so, loaded at run time as an editor would load it.
class RepairLibrary {
public:
    /// Loads it from the folder of this executable. Throws `std::runtime_error` when that fails.
    RepairLibrary();

    /// The record of that method, if there is one.
    std::optional<MethodDescription> describe(int index) const;

    TavrinProcess process = nullptr;

private:
    std::unique_ptr<void, int (*)(void*)> handle;
    TavrinGetMethodDescription getMethodDescription = nullptr;
};

}  // namespace tavrin::examples
