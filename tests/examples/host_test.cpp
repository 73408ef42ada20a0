// Runs tavrin-host as a user would.

#include <filesystem>
#include <fstream>
#include <sndfile.hh>

#include "support/expectations.h"

namespace tavrin::test {
namespace {

namespace fs = std::filesystem;

constexpr int sampleRate = 8000;
constexpr int frames = 70000;  // more than the host copies at a time

std::string contentsOf(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    // An empty iterator marks the end of the stream. A file that cannot be opened gives an empty
    // string.
    return {std::istreambuf_iterator<char>(file), {}};
}

/// Interleaved, with full scale at 1.
void write(const char* path, int format, int channels, const Doubles& samples) {
    SndfileHandle file(path, SFM_WRITE, format, channels, sampleRate);
    // Without clipping, a sample of 1 in an integer format would go one step past the largest
    // value and wrap to a negative one.
    file.command(SFC_SET_CLIPPING, nullptr, SF_TRUE);
    ASSERT_EQ(file.write(samples.data(), std::ssize(samples)), std::ssize(samples));
}

Doubles read(const char* path) {
    SndfileHandle file(path);
    // A file that cannot be opened has no frames, so the result is empty.
    Doubles samples(file.frames() * file.channels());
    file.read(samples.data(), std::ssize(samples));
    return samples;
}

/// With noise below a float's precision, which a careless copy would lose.
Doubles stereoTones() {
    const Channels<> audio{tones(frames, sampleRate, 0), tones(frames, sampleRate, 1)};
    Doubles samples = noise<double>(2 * frames, 1, 1e-8);
    // Samples alternate between the channels: i % 2 is the channel and i / 2 the frame.
    for (int i = 0; i < 2 * frames; ++i) samples[i] += audio[i % 2][i / 2];
    return samples;
}

/// A mono W64 file of four 32-bit zeros, with the extensible kind of header and a chunk before it.
void writeExtensibleW64(const char* path, char encoding) {
    using namespace std::string_literals;
    // name is a 16-byte identifier, and the size after it counts itself and the name, 24 bytes in
    // all, but not the padding to a multiple of 8. The body "odd" gives a size of 27 and takes up
    // 32 bytes. Only the lowest size byte is filled in, so a chunk must stay below 256 bytes.
    const auto chunk = [](const std::string& name, const std::string& body) {
        std::string bytes = name + static_cast<char>(24 + body.size()) + std::string(7, 0) + body;
        bytes.resize((bytes.size() + 7) / 8 * 8);
        return bytes;
    };
    // The s suffix keeps the zero bytes inside these literals; a plain C string would end at the
    // first one.
    const std::string guid = "\xF3\xAC\xD3\x11\x8C\xD1\x00\xC0\x4F\x8E\xDB\x8A"s;
    const std::string format = "\xFE\xFF\1\0\x40\x1F\0\0\0\x7D\0\0\4\0\x20\0\x16\0\x20\0\4\0\0\0"s +
                               encoding + "\0\0\0\0\0\x10\0\x80\0\0\xAA\0\x38\x9B\x71"s;
    // The temporary stream closes at the end of the statement, so the file is complete when the
    // function returns.
    std::ofstream(path, std::ios::binary)
        << chunk("riff\x2E\x91\xCF\x11\xA5\xD6\x28\xDB\x04\xC1\0\0"s,
                 "wave" + guid + chunk("junk" + guid, "odd") + chunk("fmt " + guid, format) +
                     chunk("data" + guid, std::string(16, 0)));
}

class Host : public ::testing::Test {
protected:
    // Removes what an earlier test left, since the tests count the entries in this directory. The
    // names are relative and shared, so two of these tests must not run at once in one working
    // directory.
    Host() {
        fs::remove_all("files");
        fs::create_directory("files");
    }

    /// Returns whether it succeeded, and keeps what it printed.
    bool run(const std::string& arguments, const std::string& setup = "") {
        // setup runs in the same shell before the host, so a ulimit in it applies to the host. The
        // output goes beside the files directory, not into it, to keep the entry counts right.
        const std::string command = setup + "'" TAVRIN_HOST "' " + arguments + " >printed.txt 2>&1";
        const int status = std::system(command.c_str());
        printed = contentsOf("printed.txt");
        return status == 0;
    }

    std::string printed;
};

TEST_F(Host, ListsMethodsAndHelps) {
    EXPECT_TRUE(run("list"));
    EXPECT_NE(printed.find(" 6  Waveform Replacment Right (up to 250 ms)"), std::string::npos);
    EXPECT_TRUE(run("--help"));
    EXPECT_TRUE(printed.starts_with("Usage:"));
}

TEST_F(Host, KeepsTheFormatAndEverySampleOutsideTheRepair) {
    constexpr int start = 65500;
    constexpr int length = 100;
    const Doubles clean = stereoTones();
    Doubles damaged = clean;
    // Offsets and counts are doubled because the two channels are interleaved.
    std::fill_n(&damaged[2 * start], 2 * length, 0.0);

    for (const int format : {SF_FORMAT_WAV | SF_FORMAT_PCM_U8, SF_FORMAT_AIFF | SF_FORMAT_PCM_16,
                             SF_FORMAT_FLAC | SF_FORMAT_PCM_24, SF_FORMAT_WAVEX | SF_FORMAT_PCM_32,
                             SF_FORMAT_WAV | SF_FORMAT_FLOAT, SF_FORMAT_W64 | SF_FORMAT_FLOAT,
                             SF_FORMAT_WAV | SF_FORMAT_DOUBLE}) {
        SCOPED_TRACE(::testing::Message() << std::hex << format);
        write("files/in", format, 2, damaged);
        ASSERT_TRUE(run("repair files/in files/out 4 65500 100")) << printed;
        EXPECT_EQ(SndfileHandle("files/out").format(), format);

        const Doubles in = read("files/in");
        Doubles out = read("files/out");
        EXPECT_LT(errorDb(slice(out, 2 * start, 2 * length), slice(clean, 2 * start, 2 * length)),
                  -30);
        // The repair may also change up to 79 frames on either side of the gap. These 79 + 100 +
        // 79 = 258 frames are taken from the input, after which the whole output must equal it
        // exactly.
        const int first = 2 * (start - 79);
        std::copy_n(&in[first], 2 * (79 + length + 79), &out[first]);
        EXPECT_TRUE(out == in);
    }
}

TEST_F(Host, PadsWithSilenceBeyondBothEnds) {
    write("files/in", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, {1, 0.5, 0.5, 1});
    // Each run repairs one end. The missing neighbour counts as 0, so the replaced sample is (0 +
    // 0.5) / 2 = 0.25 both times.
    ASSERT_TRUE(run("repair files/in files/half 0 0 1") &&
                run("repair files/half files/out 0 3 1"));
    EXPECT_EQ(read("files/out"), (Doubles{0.25, 0.5, 0.5, 0.25}));
}

TEST_F(Host, RepairAboveFullScaleClips) {
    Doubles loud(2000);  // so slow and so loud that only the selected crest is cut off
    for (int i = 0; i < 2000; ++i) {
        loud[i] = 1.2 * std::cos(0.3 * (i - 1000)) * std::exp(-std::pow((i - 1000) / 40.0, 2));
    }
    write("files/in", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, loud);
    ASSERT_TRUE(run("repair files/in files/out 1 997 7"));
    // The curve peaks at 1.2 on frame 1000, in the middle of the repaired frames 997 to 1003. The
    // result must stop at the largest 16-bit value instead of wrapping.
    EXPECT_EQ(read("files/out")[1000], 32767 / 32768.0);
}

TEST_F(Host, FailureIsOneLineAndLeavesNoTrace) {
    Doubles samples = stereoTones();
    // Frame 5000 is NaN in both channels, 100 frames before the place where one case expects no
    // match.
    samples[2 * 5000] = samples[2 * 5000 + 1] = notANumber;
    write("files/in", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, samples);
    const std::string input = contentsOf("files/in");
    // 69997 + 4 ends one frame past the 70000 in the file, and files/./in is the input under
    // another spelling. The ulimit allows 20 blocks, far below the 560000 bytes of samples, so
    // that write fails partway.
    const struct {
        const char *arguments, *complaint, *setup = "";
    } cases[] = {{"repair files/none files/out 1 100 4", "cannot read files/none"},
                 {"repair files/in files/out 7 100 4", "no method 7"},
                 {"repair files/in files/out 1 69997 4", "outside the file"},
                 {"repair files/in files/out 1 -1 4", "outside the file"},
                 {"repair files/in files/out 1 100 9", "too long"},
                 {"repair files/in files/out 4 5100 4", "no match"},
                 {"repair files/in files/out 1 100 4x", "not a valid length"},
                 {"repair files/in files/./in 1 100 4", "it is the input"},
                 {"repair files/in files/no/out 1 100 4", "cannot write files/no/out"},
                 {"repair files/in files/out 1 100 4", "cannot write files/out", "ulimit -f 20; "},
                 {"repair - files/in 1 100 4 <files/in", "cannot read -"},
                 {"repair", "--help"}};

    for (const auto& [arguments, complaint, setup] : cases) {
        EXPECT_FALSE(run(arguments, setup)) << arguments;
        EXPECT_NE(printed.find(complaint), std::string::npos) << printed;
        EXPECT_EQ(std::ranges::count(printed, '\n'), 1);
        // Only the input may remain, so neither a partial output nor a temporary file is left
        // behind.
        EXPECT_EQ(std::distance(fs::directory_iterator("files"), {}), 1);
        EXPECT_TRUE(contentsOf("files/in") == input);
    }
}

TEST_F(Host, ExtensibleW64IsTakenOnlyWhenItHoldsIntegers) {
    // The two files differ only in their encoding byte, so that byte alone must decide between
    // refusal and success.
    writeExtensibleW64("files/floats", 3);
    EXPECT_FALSE(run("repair files/floats files/out 0 1 1"));
    EXPECT_NE(printed.find("only for integer PCM"), std::string::npos) << printed;
    EXPECT_EQ(std::ranges::count(printed, '\n'), 1);
    EXPECT_EQ(std::distance(fs::directory_iterator("files"), {}), 1);

    writeExtensibleW64("files/integers", 1);
    EXPECT_TRUE(run("repair files/integers files/out 0 1 1")) << printed;
}

TEST_F(Host, WriteThatFailsOnlyAsTheEncoderClosesIsAFailureToo) {
    for (const int format :
         {SF_FORMAT_FLAC | SF_FORMAT_PCM_16, SF_FORMAT_CAF | SF_FORMAT_ALAC_16}) {
        // 4000 interleaved samples are only 2000 frames, few enough for an encoder to hold back
        // until it closes. The host must therefore check the close as well as the writes.
        write("files/in", format, 2, slice(stereoTones(), 0, 4000));
        EXPECT_FALSE(run("repair files/in files/out 1 100 4", "ulimit -f 2; "));
        EXPECT_EQ(std::distance(fs::directory_iterator("files"), {}), 1);
    }
}

}  // namespace
}  // namespace tavrin::test
