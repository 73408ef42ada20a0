// Libraries that are freed from an entry point are told so later, in an order of the system's
// choosing. So the order is read from Tavrin's own calls of FreeLibrary.

#include <windows.h>

#include "plugin/plugin_folder.h"

namespace tavrin::test {
namespace {

std::vector<HMODULE> freed;

BOOL WINAPI noteAndFree(HMODULE module) {
    freed.push_back(module);
    return FreeLibrary(module);
}

void redirectImport(HMODULE module, FARPROC from, void* to) {
    auto* base = reinterpret_cast<BYTE*>(module);
    const auto* headers = reinterpret_cast<IMAGE_NT_HEADERS*>(
        base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const auto [offset, size] = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IAT];
    auto* imports = reinterpret_cast<void**>(base + offset);
    DWORD protection = 0;
    ASSERT_TRUE(VirtualProtect(imports, size, PAGE_READWRITE, &protection));
    std::replace(imports, imports + size / sizeof(void*), reinterpret_cast<void*>(from), to);
}

TEST_F(MethodPlugins, AreReleasedInLoadOrderAtUnload) {
    installTracing({"alpha", "delta", "echo"});
    library->describe(7);
    const auto handles = [] {
        return std::vector{GetModuleHandleA("alpha"), GetModuleHandleA("delta"),
                           GetModuleHandleA("echo")};
    };
    const std::vector<HMODULE> loaded = handles();
    redirectImport(GetModuleHandleA("Tavrin"),
                   GetProcAddress(GetModuleHandleA("kernel32"), "FreeLibrary"),
                   reinterpret_cast<void*>(noteAndFree));

    library.reset();
    EXPECT_EQ(freed, loaded);
    EXPECT_EQ(handles(), std::vector<HMODULE>(3));
}

}  // namespace
}  // namespace tavrin::test
