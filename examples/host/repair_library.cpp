/*
 * Loads the library, resolves its three exports and calls `init` once, before any other use. A
 * missing file or symbol ends the construction with an exception.
 */
#include "host/repair_library.h"

#include <dlfcn.h>

#include <filesystem>
#include <stdexcept>

namespace tavrin::examples {
namespace {

template <class FunctionPointer>
FunctionPointer lookUp(void* library, const char* name) {
    void* address = dlsym(library, name);
    if (!address) throw std::runtime_error(dlerror());
    return reinterpret_cast<FunctionPointer>(address);
}

void* loadBesideExecutable(const char* name) {
    // The path comes from the running executable, so the working directory does not matter.
    const auto path = std::filesystem::read_symlink("/proc/self/exe").replace_filename(name);
    void* library = dlopen(path.c_str(), RTLD_NOW);
    if (!library) throw std::runtime_error(dlerror());
    return library;
}

}  // namespace

RepairLibrary::RepairLibrary() : handle(loadBesideExecutable("libTavrin.so"), dlclose) {
    getMethodDescription = lookUp<TavrinGetMethodDescription>(handle.get(), "getMethodDescription");
    process = lookUp<TavrinProcess>(handle.get(), "process");
    lookUp<TavrinInit>(handle.get(), "init")(0, 0);
}

std::optional<MethodDescription> RepairLibrary::describe(int index) const {
    // The record starts zeroed, so a name still null after the call means that there is no such
    // method.
    MethodDescription record{};
    record.index = index;
    getMethodDescription(&record);
    if (!record.name) return std::nullopt;
    return record;
}

}  // namespace tavrin::examples
