#pragma once

#include <algorithm>
#include <array>
#include <memory>
#include <string_view>

#include "platform/growable_array.h"

namespace tavrin {

/// A dynamic library, loaded for as long as the object lives.
class Module {
public:
    Module() = default;

    /// Loads the file without a word to the user; the object tests false when that failed.
    explicit Module(const char* path);

    explicit operator bool() const { return handle != nullptr; }

    /// The exported function of that name, or null. The module must be loaded.
    template <class FunctionPointer>
    FunctionPointer find(const char* name) const {
        return reinterpret_cast<FunctionPointer>(findAddress(name));
    }

private:
    struct Unload {
        void operator()(void* handle) const;
    };

    void* findAddress(const char* name) const;

    std::unique_ptr<void, Unload> handle;
};

/// A path that needs no allocation. One that would be too long is empty, and names no file.
class Path {
public:
    Path() = default;
    Path(std::string_view folder, std::string_view name) {
        if (folder.size() + name.size() >= text.size()) return;
        std::copy(name.begin(), name.end(), std::copy(folder.begin(), folder.end(), text.data()));
    }

    const char* str() const { return text.data(); }

private:
    std::array<char, 4096> text{};
};

/// The dynamic libraries in the folder system/tavrin/ below that of the process's executable: in
/// the file system's order on Windows, and by name elsewhere. Without that folder there are none.
GrowableArray<Path> listPluginFolder();

}  // namespace tavrin
