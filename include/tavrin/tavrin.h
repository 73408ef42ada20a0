/*
 * Tavrin's boundary: all that a host editor or a method plug-in includes. Valid C99 and C++.
 *
 * Tavrin and every method plug-in export the same three functions, undecorated and cdecl. A host
 * looks them up by name and calls them through the pointer types at the end of this file.
 *
 * THE BUFFERS
 *
 * `channels` holds one buffer of 32-bit floats per channel, each laid out alike:
 *
 *     |<-- preContextMs -->|<-- length -->|<-- postContextMs -->|
 *     0                  start                             bufferLength
 *
 *     samplesPerMs = sampleRate / 1000, rounded down (44 at 44.1 kHz)
 *     start        = preContextMs * samplesPerMs
 *     bufferLength = length + (preContextMs + postContextMs) * samplesPerMs
 *
 * Where the recording ends before the context does, the host pads with silence. The longest
 * selection that a method accepts is maxSelectionMs * samplesPerMs.
 *
 * `start` may differ from the above. Methods 0 to 2 look only around the selection: they take
 * samples before index 0 for silence, and always need their full context after it. Methods 3 to 6
 * always keep to the first bufferLength samples.
 *
 * The buffers stay the host's. They are repaired in place, and no pointer to them is kept.
 *
 * METHOD PLUG-INS
 *
 * A plug-in is a library in the folder system\tavrin\ below that of the host's executable (*.dll;
 * system/tavrin/ and *.so elsewhere), and contributes one method. Plug-ins are loaded once, when
 * an index of TAVRIN_BUILTIN_METHOD_COUNT or more is first described, and take the indices from
 * there on in the order in which they are found. They are released in that order when Tavrin is.
 *
 *   - `getMethodDescription` is called once, with a zeroed record, and fills it. The texts must
 *     stay valid while the plug-in is loaded. A library without this export is no plug-in.
 *   - `init` is called before every `process`, with the host's latest two values.
 *   - `process` receives the host's nine arguments unchanged and unchecked, the method index
 *     included, with both fades set to 0. Its status goes to the host as it is.
 *
 * THREADS
 *
 * All work is done on the calling thread. Built-in methods may repair separate buffers on several
 * threads at once. `init`, and whatever concerns a plug-in method, are for one thread at a time.
 */
#ifndef TAVRIN_TAVRIN_H
#define TAVRIN_TAVRIN_H

#include <stdint.h>

#ifdef _WIN32
#define TAVRIN_EXPORT __declspec(dllexport)
#define TAVRIN_CALL __cdecl
#else
#define TAVRIN_EXPORT __attribute__((visibility("default")))
#define TAVRIN_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

enum { TAVRIN_BUILTIN_METHOD_COUNT = 7 };

/* What `process` returns. After anything but TAVRIN_OK from a built-in method, the audio is
 * untouched and both fades are 0. */
enum {
    /* Repaired, or there was nothing to do: no channels, or an index that names no method. */
    TAVRIN_OK = 0,

    /* The selection is too long for method 1, 2 or 6. Method 0 takes any length. */
    TAVRIN_TOO_LONG = 1,

    /* The selection is too long for method 3, 4 or 5. */
    TAVRIN_TOO_LONG_TO_REPLACE = -1,

    /* The request cannot be carried out:
     *   - a null pointer that would be used, a negative start or length, a sample rate below 1000,
     *     sizes beyond 32 bits, or not enough memory;
     *   - for methods 3 to 6, the selection, a crossfade or the 1000 samples before the selection
     *     outside the buffer, or too little context to search;
     *   - for methods 3 to 6, no match for those 1000 samples in any channel, as when they hold NaN
     *     (but see `process` for silence);
     *   - a plug-in that lacks `init` or `process`. */
    TAVRIN_REFUSED = -2
};

/* One repair method. 36 bytes in a 32-bit process. */
typedef struct MethodDescription {
    const char* name;        /* for a menu; owned by the library, and valid until it is unloaded */
    const char* description; /* one sentence, owned likewise */
    int32_t index;           /* in: the method wanted; out: for a plug-in, whatever it left here */
    int32_t id;              /* an identifier for the host's own use */
    int32_t maxSelectionMs;  /* the longest selection that it repairs */
    int32_t preContextMs;    /* audio that the host must supply before the selection */
    int32_t postContextMs;   /* and after it */
    int32_t reserved1;
    int32_t reserved2;
} MethodDescription;

/* Keeps two values of the host's for the method plug-ins. Both are 0 until this is called. */
TAVRIN_EXPORT void TAVRIN_CALL init(int32_t value1, int32_t value2);

/* Fills the record for the method whose index it holds. When there is no such method the record is
 * left untouched: count up from 0 with a null `name` to list them all. */
TAVRIN_EXPORT void TAVRIN_CALL getMethodDescription(MethodDescription* description);

/* Repairs the `length` samples from index `start` on, in every channel, and returns a status.
 *
 * Through `fadeIn` and `fadeOut` it reports how many samples before and after the selection may
 * have changed as well: none for methods 0 to 2, and 80 to 500 for methods 3 to 6. `hostValue`
 * is only handed on to a plug-in.
 *
 * Where the 1000 samples before the selection are all zeros in every channel, methods 3 to 6 put
 * silence in its place, with the usual crossfades and status.
 *
 * For an index that names no method nothing at all is touched. That includes a plug-in's index
 * before `getMethodDescription` has loaded the plug-ins. */
TAVRIN_EXPORT int32_t TAVRIN_CALL process(int32_t hostValue, float** channels, int32_t channelCount,
                                          int32_t sampleRate, int32_t start, int32_t length,
                                          int32_t method, int32_t* fadeIn, int32_t* fadeOut);

typedef void(TAVRIN_CALL* TavrinInit)(int32_t, int32_t);
typedef void(TAVRIN_CALL* TavrinGetMethodDescription)(MethodDescription*);
typedef int32_t(TAVRIN_CALL* TavrinProcess)(int32_t, float**, int32_t, int32_t, int32_t, int32_t,
                                            int32_t, int32_t*, int32_t*);

#ifdef __cplusplus
}
#endif

#endif
