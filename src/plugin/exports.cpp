// The three exports. Their contract is in "tavrin/tavrin.h".

#include "tavrin/tavrin.h"

#include "plugin/builtin_methods.h"
#include "plugin/method_plugins.h"

static_assert(sizeof(void*) != 4 || sizeof(MethodDescription) == 36,
              "hosts and plug-ins exchange this record as nine 32-bit words");

namespace {

constexpr int firstPluginMethod = TAVRIN_BUILTIN_METHOD_COUNT;

// Kept for the plug-ins, which receive both values before each process call; zero until the host
// calls init.
int32_t initValue1 = 0;
int32_t initValue2 = 0;

void reportFades(int32_t* fadeIn, int32_t* fadeOut, int fade) {
    if (fadeIn) *fadeIn = fade;
    if (fadeOut) *fadeOut = fade;
}

}  // namespace

void init(int32_t value1, int32_t value2) {
    initValue1 = value1;
    initValue2 = value2;
}

// The index field is the request and the whole record is the answer; an index without a method
// leaves it as it was.
void getMethodDescription(MethodDescription* description) {
    if (!description || description->index < 0) return;
    const int index = description->index;
    // Index 9 is plug-in 2, since the built-in methods take 0 to 6.
    const MethodDescription* record = index < firstPluginMethod
                                          ? &tavrin::builtinMethods[index]
                                          : tavrin::describeMethodPlugin(index - firstPluginMethod);
    if (record) *description = *record;
}

int32_t process(int32_t hostValue, float** channels, int32_t channelCount, int32_t sampleRate,
                int32_t start, int32_t length, int32_t method, int32_t* fadeIn, int32_t* fadeOut) {
    if (method < 0) return TAVRIN_OK;

    if (method < firstPluginMethod) {
        const tavrin::Selection selection{channels, channelCount, sampleRate, start, length};
        // A built-in method needs both fade pointers; with one missing it is refused, and the
        // other still gets 0.
        const auto [status, fade] = fadeIn && fadeOut ? tavrin::runBuiltinMethod(method, selection)
                                                      : tavrin::Outcome{TAVRIN_REFUSED};
        reportFades(fadeIn, fadeOut, fade);
        return status;
    }

    // This lookup never loads, so plug-in methods run only after getMethodDescription has been
    // asked for an index of 7 or more; until then the call returns TAVRIN_OK and leaves the audio
    // alone.
    const tavrin::Module* plugin = tavrin::findMethodPlugin(method - firstPluginMethod);
    if (!plugin) return TAVRIN_OK;
    // Set first, so the fades hold 0 even when an export is missing.
    reportFades(fadeIn, fadeOut, 0);

    const auto pluginInit = plugin->find<TavrinInit>("init");
    const auto pluginProcess = plugin->find<TavrinProcess>("process");
    if (!pluginInit || !pluginProcess) return TAVRIN_REFUSED;
    pluginInit(initValue1, initValue2);
    return pluginProcess(hostValue, channels, channelCount, sampleRate, start, length, method,
                         fadeIn, fadeOut);
}
