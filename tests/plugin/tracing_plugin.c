/* A plug-in named PLUGIN_NAME that prints all that happens to it. The LACKS_... macros leave
 * exports out. */

#include <stdio.h>
#include <tavrin/tavrin.h>

#define TRACE(...) (printf(PLUGIN_NAME " " __VA_ARGS__), fflush(stdout))

__attribute__((constructor)) static void loaded(void) {
    TRACE("loaded; ");
}

__attribute__((destructor)) static void released(void) {
    TRACE("released; ");
}

#ifndef LACKS_DESCRIPTION
void getMethodDescription(MethodDescription* description) {
    const MethodDescription own = {PLUGIN_NAME, "", 40, 41, 42, 43, 44, 45, 46};
    const int zeroed = !description->name && !description->index && !description->reserved2;
    TRACE("described from %s; ", zeroed ? "zeros" : "leftovers");
    *description = own;
}
#endif

#ifndef LACKS_INIT
void init(int32_t value1, int32_t value2) {
    TRACE("init %d %d; ", value1, value2);
}
#endif

#ifndef LACKS_PROCESS
int32_t process(int32_t hostValue, float** channels, int32_t channelCount, int32_t sampleRate,
                int32_t start, int32_t length, int32_t method, int32_t* fadeIn, int32_t* fadeOut) {
    TRACE("process %d %g %d %d %d %d %d %d %d; ", hostValue, channels[0][0], channelCount,
          sampleRate, start, length, method, *fadeIn, *fadeOut);
    *fadeIn = 11;
    *fadeOut = 12;
    return 13;
}
#endif
