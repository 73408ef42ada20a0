#include "platform/module.h"

#include <dirent.h>
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstring>

namespace tavrin {
namespace {

Path pluginFolder() {
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer);
    if (length <= 0 || length == sizeof buffer) return {};
    const std::string_view executable(buffer, length);
    return {{buffer, executable.rfind('/') + 1}, "system/tavrin/"};
}

}  // namespace

// To this call an empty path means the executable itself.
Module::Module(const char* path) : handle(*path ? dlopen(path, RTLD_NOW | RTLD_LOCAL) : nullptr) {}

void Module::Unload::operator()(void* handle) const {
    dlclose(handle);
}

void* Module::findAddress(const char* name) const {
    return dlsym(handle.get(), name);
}

GrowableArray<Path> listPluginFolder() {
    const Path folder = pluginFolder();
    DIR* search = opendir(folder.str());
    if (!search) return {};

    GrowableArray<Path> paths;
    while (const dirent* entry = readdir(search)) {
        const std::string_view name = entry->d_name;
        if (name.ends_with(".so") && paths.reserveOneMore()) paths.append({folder.str(), name});
    }
    closedir(search);

    // The order of a directory is arbitrary here, and a method should keep its index.
    std::sort(paths.begin(), paths.end(),
              [](const Path& a, const Path& b) { return std::strcmp(a.str(), b.str()) < 0; });
    return paths;
}

}  // namespace tavrin
