#include "platform/module.h"

#include <windows.h>

namespace tavrin {
namespace {

Path pluginFolder() {
    char buffer[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return {};

    // Walks by characters: in a double-byte code page a second byte can look like a backslash.
    DWORD folderLength = 0;
    for (DWORD i = 0; i < length; i += IsDBCSLeadByte(buffer[i]) ? 2 : 1) {
        if (buffer[i] == '\\' || buffer[i] == '/') folderLength = i + 1;
    }
    return {{buffer, folderLength}, "system\\tavrin\\"};
}

// Left to itself, Windows puts up a message box about a file that is no library.
HMODULE loadQuietly(const char* path) {
    DWORD hostMode = 0;
    SetThreadErrorMode(SEM_FAILCRITICALERRORS, &hostMode);
    HMODULE module = LoadLibraryA(path);
    SetThreadErrorMode(hostMode, nullptr);
    return module;
}

}  // namespace

Module::Module(const char* path) : handle(loadQuietly(path)) {}

void Module::Unload::operator()(void* handle) const {
    FreeLibrary(static_cast<HMODULE>(handle));
}

void* Module::findAddress(const char* name) const {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle.get()), name));
}

GrowableArray<Path> listPluginFolder() {
    const Path folder = pluginFolder();
    if (!*folder.str()) return {};  // or the search would run in the current folder
    WIN32_FIND_DATAA match;
    HANDLE search = FindFirstFileA(Path(folder.str(), "*.dll").str(), &match);
    if (search == INVALID_HANDLE_VALUE) return {};

    GrowableArray<Path> paths;
    do {
        if (paths.reserveOneMore()) paths.append({folder.str(), match.cFileName});
    } while (FindNextFileA(search, &match));
    FindClose(search);
    return paths;
}

}  // namespace tavrin
