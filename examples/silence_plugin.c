/* The smallest method plug-in: it mutes the selection. */

#include <tavrin/tavrin.h>

void init(int32_t value1, int32_t value2) {
    (void)value1;
    (void)value2;
}

void getMethodDescription(MethodDescription* description) {
    description->name = "Silence";
    description->description = "Mute the selected samples";
    description->maxSelectionMs = 10000;
}

int32_t process(int32_t hostValue, float** channels, int32_t channelCount, int32_t sampleRate,
                int32_t start, int32_t length, int32_t method, int32_t* fadeIn, int32_t* fadeOut) {
    (void)hostValue, (void)sampleRate, (void)method, (void)fadeIn, (void)fadeOut;
    for (int32_t c = 0; c < channelCount; ++c) {
        for (int32_t i = 0; i < length; ++i) channels[c][start + i] = 0;
    }
    return TAVRIN_OK;
}
