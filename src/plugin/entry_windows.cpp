/*
 * Unloads the method plug-ins as Windows detaches this library from the process.
 */
#include <windows.h>

#include "plugin/method_plugins.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE /*instance*/, DWORD reason, LPVOID /*reserved*/) {
    if (reason == DLL_PROCESS_DETACH) tavrin::releaseMethodPlugins();
    return TRUE;
}
