// tavrin-host: a stand-in for the editor. It knows Tavrin only by its three exports.

#include <charconv>
#include <csignal>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/repair_library.h"
#include "host/sound_file.h"

namespace tavrin::examples {
namespace {

constexpr const char* help = R"(Usage: tavrin-host list
       tavrin-host repair INPUT OUTPUT METHOD START LENGTH

list    shows the repair methods, with their indices and limits.
repair  writes a copy of the sound file INPUT to OUTPUT, in which the LENGTH samples
        from sample START on (the first is 0) are repaired by the method of that index.

OUTPUT has the format of INPUT, whatever its name, and a lossy format is encoded anew
throughout. Cue points, loops, broadcast data and cover art are not copied.
)";

// Accepts only a number that fills the whole text: "12x", " 12", "+12" and an empty string are
// refused, and so is a value too large for `Integer`.
template <class Integer>
Integer parse(const std::string& text, const std::string& what) {
    Integer value = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    if (result.ec != std::errc{} || result.ptr != end) {
        throw std::runtime_error("'" + text + "' is not a valid " + what);
    }
    return value;
}

// Stops at the first index without a record, so the methods are expected to be numbered without
// gaps. A method may lack a description, which prints as an empty line.
void listMethods(const RepairLibrary& library) {
    for (int index = 0; const auto method = library.describe(index); ++index) {
        std::printf("%2d  %s (up to %d ms)\n    %s\n", index, method->name, method->maxSelectionMs,
                    method->description ? method->description : "");
    }
}

struct Request {
    int method;
    std::int64_t start;
    std::int64_t length;
};

/// The samples that the method wants before and after the selection.
struct Context {
    int before;
    int after;
};

// Checks the request against the file and the method's limits, then converts the context from
// milliseconds to samples. At 44100 Hz a millisecond counts as 44 samples, so a limit of 10 ms
// allows 440.
Context contextFor(const Request& request, const MethodDescription& method, const SoundFile& file) {
    // Subtracting `start` from the file's length, once it is known not to be negative, avoids the
    // overflow that adding two huge arguments could cause.
    if (request.start < 0 || request.length < 0 || request.length > file.frames() - request.start) {
        throw std::runtime_error("the selection lies outside the file, which has " +
                                 std::to_string(file.frames()) + " samples");
    }
    const std::int64_t samplesPerMs = file.sampleRate() / 1000;
    if (samplesPerMs < 1) throw std::runtime_error("the sample rate is below 1000 Hz");
    const std::int64_t longest = method.maxSelectionMs * samplesPerMs;
    if (request.length > longest) {
        throw std::runtime_error("the selection is too long: " + std::string(method.name) +
                                 " repairs up to " + std::to_string(longest) + " samples");
    }
    const std::int64_t before = method.preContextMs * samplesPerMs;
    const std::int64_t after = method.postContextMs * samplesPerMs;
    // The whole excerpt must fit an int, because `repair` adds these three numbers as ints and the
    // library takes its positions as such.
    if (before < 0 || after < 0 || before + request.length + after > INT32_MAX) {
        throw std::runtime_error(std::string(method.name) + " asks for an impossible context");
    }
    return {static_cast<int>(before), static_cast<int>(after)};
}

/// A plug-in's status means whatever its author chose, so only Tavrin's own is explained.
std::string describeStatus(int status, int method) {
    const std::string text = "status " + std::to_string(status);
    // The index tells whose status it is: from TAVRIN_BUILTIN_METHOD_COUNT on, the same number
    // gets no explanation.
    const bool isRefusal = status == TAVRIN_REFUSED && method < TAVRIN_BUILTIN_METHOD_COUNT;
    return text +
           (isRefusal ? ": no match for the audio before it, or too little context or memory" : "");
}

// Reads the selection with its context, repairs a copy of it in memory and saves the file with the
// changes. The output is not touched until the library has reported success.
void repair(const RepairLibrary& library, const std::string& inputPath,
            const std::string& outputPath, const Request& request) {
    const auto method = library.describe(request.method);
    if (!method) throw std::runtime_error("there is no method " + std::to_string(request.method));

    SoundFile input(inputPath);
    // Comes before the cast of the length below, which is lossless only because of these checks.
    const auto [before, after] = contextFor(request, *method, input);
    const int length = static_cast<int>(request.length);
    // The context may reach past either end of the file; `SoundFile::read` leaves those samples at
    // zero.
    const Excerpt original = input.read(request.start - before, before + length + after);

    // The untouched original is kept because `saveEdited` compares the two and encodes only
    // samples whose bits differ. The others are passed on as they were read.
    Excerpt repaired = original;
    std::vector<float*> channels;
    for (std::vector<float>& channel : repaired.channels) channels.push_back(channel.data());
    std::int32_t fadeIn = 0;
    std::int32_t fadeOut = 0;
    // The selection starts at `before` within the excerpt, not at its position in the file.
    const int status =
        library.process(0, channels.data(), static_cast<int>(channels.size()), input.sampleRate(),
                        before, length, request.method, &fadeIn, &fadeOut);
    if (status != TAVRIN_OK) {
        throw std::runtime_error(std::string(method->name) + " cannot repair this selection (" +
                                 describeStatus(status, request.method) + ")");
    }
    input.saveEdited(outputPath, original, repaired);
}

// The library is loaded only in the branches that use it, so the help appears even where
// libTavrin.so cannot be loaded.
void run(const std::vector<std::string>& arguments) {
    if (arguments == std::vector<std::string>{"--help"}) {
        std::fputs(help, stdout);
    } else if (arguments == std::vector<std::string>{"list"}) {
        listMethods(RepairLibrary());
    } else if (arguments.size() == 6 && arguments[0] == "repair") {
        repair(
            RepairLibrary(), arguments[1], arguments[2],
            {parse<int>(arguments[3], "method index"), parse<std::int64_t>(arguments[4], "start"),
             parse<std::int64_t>(arguments[5], "length")});
    } else {
        throw std::runtime_error("wrong arguments; see tavrin-host --help");
    }
    // Output is buffered, so a full disk may show only here. Without this check the program would
    // report success for a truncated list.
    if (std::fflush(stdout) != 0) throw std::runtime_error("cannot write to standard output");
}

}  // namespace
}  // namespace tavrin::examples

int main(int argc, char** argv) {
    // By default this signal would end the process in the middle of a write, before the partial
    // file could be removed.
    std::signal(SIGXFSZ, SIG_IGN);  // a file size limit is a failed write like any other
    try {
        tavrin::examples::run({argv + 1, argv + argc});
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tavrin-host: %s\n", error.what());
        return 1;
    }
}
