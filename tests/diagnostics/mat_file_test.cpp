/*
 * Compares saved files byte by byte with images built here from a header, a name and the values in
 * column order. Both ways of choosing the file are used, a scripted dialog and a name passed in,
 * for vectors and for matrices. Taking a file's bytes also deletes it, so each check needs a fresh
 * save. The remaining tests hold failures to -1 and a cancelled dialog to 0.
 */
#include "diagnostics/mat_file.h"

#include <filesystem>
#include <fstream>

#include "diagnostics/scripted_user.h"
#include "support/allocation_probe.h"
#include "support/expectations.h"

namespace tavrin::test {
namespace {

constexpr const char* path = "dump.mat";

/// The file's bytes; it is removed, so that it cannot stand in for the next one.
std::string takeFile() {
    std::string bytes;
    {
        // The inner scope closes the stream before the file is removed, since Windows refuses to
        // delete an open one. A missing file gives an empty string.
        std::ifstream file(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(file), {});
    }
    std::remove(path);
    return bytes;
}

template <class T>
std::string bytesOf(const std::vector<T>& values) {
    return {reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T)};
}

template <class T>
std::string matFile(int type, int rows, int columns, const std::vector<T>& byColumn) {
    // The header is five 32-bit integers, the last being the name's length with its NUL: 3 for
    // "ab". The NUL is added on its own because a literal would be cut off at it.
    return bytesOf<std::int32_t>({type, rows, columns, 0, 3}) + "ab" + '\0' + bytesOf(byColumn);
}

template <class T>
void expectBothShapes(int type) {
    Channels<T> matrix{{1, 2, 10}, {4, 5, 13}};  // with line ends, which a text file would mangle
    answerNextDialog(path);
    EXPECT_EQ(saveMat(matrix[0].data(), 3, "ab"), 0);
    EXPECT_EQ(takeFile(), matFile<T>(type, 3, 1, {1, 2, 10}));
    answerNextDialog(path);
    EXPECT_EQ(saveMat(matrix.at(), 3, 2, "ab"), 0);
    EXPECT_EQ(takeFile(), matFile<T>(type, 2, 3, {1, 4, 2, 5, 10, 13}));
}

class SaveMat : public ::testing::Test {
protected:
    SaveMat() {
        std::remove(path);
        // Unless a test scripts an answer, a dialog is cancelled, so an unexpected question leaves
        // no file.
        answerNextDialog("");
    }

    Channels<> matrix{{1, 2}, {3, 4}, {5, 6}};
    // Points into the matrix's first row, so it must be declared after the matrix.
    const float* vector = matrix[0].data();
};

TEST_F(SaveMat, EveryElementTypeHasThePublishedBytes) {
    expectBothShapes<double>(0);
    expectBothShapes<float>(10);
    expectBothShapes<std::int32_t>(20);
    expectBothShapes<std::int16_t>(30);
    expectBothShapes<std::uint16_t>(40);
}

TEST_F(SaveMat, NamedFileReplacesAnOldOneAndOnlyAnEmptyNameAsks) {
    // Longer than the 31 and 47 bytes written below, so an old tail left in place would show.
    std::ofstream(path) << std::string(100, 'x');
    for (const char* name : {path, ""}) {
        // With a name given, the dialog is set to cancel, so asking by mistake would produce no
        // file.
        answerNextDialog(*name ? "" : path);
        EXPECT_EQ(saveMat(vector, 2, "ab", name), 0);
        EXPECT_EQ(takeFile(), matFile<float>(10, 1, 2, {1, 2}));
        answerNextDialog(*name ? "" : path);
        EXPECT_EQ(saveMat(matrix.at(), 2, 3, "ab", name), 0);
        EXPECT_EQ(takeFile(), matFile<float>(10, 3, 2, {1, 3, 5, 2, 4, 6}));
    }
    // No elements and no name still make a valid file of 21 bytes: a header for 1 row and 0
    // columns, and the name's NUL.
    EXPECT_EQ(saveMat(static_cast<float*>(nullptr), 0, "", path), 0);
    EXPECT_EQ(takeFile(), bytesOf<std::int32_t>({10, 1, 0, 0, 1}) + '\0');
}

TEST_F(SaveMat, CancelIsNoFailure) {
    EXPECT_EQ(saveMat(vector, 2, "ab"), 0);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(SaveMat, MissingFolderAndFullDiskAreReported) {
    EXPECT_EQ(saveMat(vector, 2, "ab", "no-such-folder/dump.mat"), -1);
    EXPECT_EQ(saveMat(vector, 2, "ab", fullDisk), -1);
    // Without data only the header and name are written, and their loss has to be reported as
    // well.
    EXPECT_EQ(saveMat(vector, 0, "ab", fullDisk), -1);
}

TEST_F(SaveMat, BadSizesAndNoMemoryFailBeforeAFileIsMade) {
    EXPECT_EQ(saveMat(vector, -1, "ab", path), -1);
    // 2^30 floats take 2^32 bytes, which wraps to 0 in 32 bits, as does 65536 * 65536 below. The
    // product of -2 and -3 is a harmless looking 6, so each size needs its own check.
    EXPECT_EQ(saveMat(vector, 1 << 30, "ab", path), -1);
    EXPECT_EQ(saveMat(matrix.at(), -2, -3, "ab", path), -1);
    EXPECT_EQ(saveMat(matrix.at(), 65536, 65536, "ab", path), -1);
    {
        const AllocationProbe probe(0);
        EXPECT_EQ(saveMat(matrix.at(), 2, 3, "ab", path), -1);
    }
    EXPECT_FALSE(std::filesystem::exists(path));

    const AllocationProbe probe;
    EXPECT_EQ(saveMat(matrix.at(), 2, 3, "ab", path), 0);
    // Putting the matrix into column order may take one copy of its 24 bytes and no more.
    EXPECT_EQ(probe.bytes, 6 * sizeof(float));
    EXPECT_EQ(probe.outstanding, 0);
}

}  // namespace
}  // namespace tavrin::test
