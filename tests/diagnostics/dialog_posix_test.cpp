// Types the answers into standard input, and reads the dumps back with libmatio.

#include <matio.h>
#include <sys/resource.h>

#include <csignal>
#include <fstream>

#include "diagnostics/mat_file.h"
#include "diagnostics/scripted_user.h"
#include "platform/save_dialog.h"
#include "support/expectations.h"

namespace {
bool closeFails = false;
}

// The linker's --wrap sends the platform layer's calls of `close` here.
extern "C" int __real_close(int file);
extern "C" int __wrap_close(int file) {
    // Closes for real even when a failure is to be reported, so no descriptor leaks.
    const int result = __real_close(file);
    return closeFails ? -1 : result;
}

namespace tavrin::test {
namespace {

constexpr const char* path = "read-back.mat";

void type(const std::string& keys) {
    // The temporary stream closes at the end of this statement, so the keys are on disk before
    // standard input is reopened on them. Reopening also clears the end-of-file state left by an
    // earlier script.
    std::ofstream("keys.txt") << keys;
    ASSERT_TRUE(std::freopen("keys.txt", "r", stdin));
}

TEST(SaveDialog, AsksBeforeOverwritingAndCancelsOnNoAnswer) {
    std::ofstream("taken.mat") << "precious";
    // No input or an empty line cancels, and the name typed after the empty line isn't used. For
    // the existing file, a missing answer cancels too, y accepts it and n leads to another name.
    const struct {
        const char* keys;
        std::optional<std::string> chosen;
    } cases[] = {{"", {}},
                 {"\nlater.mat\n", {}},
                 {"new name.mat\n", "new name.mat"},
                 {"taken.mat\n", {}},
                 {"taken.mat\ny\n", "taken.mat"},
                 {"taken.mat\nn\nother.mat\n", "other.mat"}};
    for (const auto& [keys, chosen] : cases) {
        type(keys);
        EXPECT_EQ(askForSavePath("*.mat"), chosen) << keys;
    }
}

void expectRead(matio_types type, std::size_t rows, std::size_t columns, const Doubles& byColumn) {
    mat_t* file = Mat_Open(path, MAT_ACC_RDONLY);
    ASSERT_TRUE(file);
    EXPECT_EQ(Mat_GetVersion(file), MAT_FT_MAT4);
    // The file is read twice because info gives the element type as stored, while the values come
    // from the full read.
    matvar_t* info = Mat_VarReadInfo(file, "signal");
    matvar_t* variable = Mat_VarRead(file, "signal");
    ASSERT_TRUE(info && variable);
    EXPECT_EQ(info->data_type, type);
    ASSERT_TRUE(variable->rank == 2 && variable->dims[0] == rows && variable->dims[1] == columns);

    // The reader widens every Level 4 type to double.
    ASSERT_EQ(variable->class_type, MAT_C_DOUBLE);
    const auto* values = static_cast<const double*>(variable->data);
    EXPECT_EQ(Doubles(values, values + rows * columns), byColumn);
    Mat_VarFree(info);
    Mat_VarFree(variable);
    Mat_Close(file);
    // A file left here would make the next dialog ask about overwriting, find no answer and
    // cancel.
    std::remove(path);
}

template <class T>
void expectBothShapesRead(matio_types type, T extreme) {
    Channels<T> matrix{{1, 2, extreme}, {4, 5, 6}};
    // Each element type used here fits a double exactly, so even -0.1F can be compared for
    // equality.
    const double wide = extreme;
    answerNextDialog(path);
    EXPECT_EQ(saveMat(matrix[0].data(), 3, "signal"), 0);
    expectRead(type, 3, 1, {1, 2, wide});
    answerNextDialog(path);
    // The row length comes before the number of rows, so 3, 2 is stored as 2 rows of 3 columns,
    // column by column.
    EXPECT_EQ(saveMat(matrix.at(), 3, 2, "signal"), 0);
    expectRead(type, 2, 3, {1, 4, 2, 5, wide, 6});
}

TEST(SaveMatForOthers, AllTwelveFormsAreReadByLibmatio) {
    std::remove(path);
    expectBothShapesRead<double>(MAT_T_DOUBLE, -1e300);
    expectBothShapesRead<float>(MAT_T_SINGLE, -0.1F);
    expectBothShapesRead<std::int32_t>(MAT_T_INT32, INT32_MIN);
    expectBothShapesRead<std::int16_t>(MAT_T_INT16, INT16_MIN);
    expectBothShapesRead<std::uint16_t>(MAT_T_UINT16, UINT16_MAX);

    Channels<> matrix{{1, 2}, {3, 4}, {5, 6}};
    EXPECT_EQ(saveMat(matrix[0].data(), 2, "signal", path), 0);
    // With a file name given, a vector is stored as one row, whereas the dialog form stores it as
    // one column.
    expectRead(MAT_T_SINGLE, 1, 2, {1, 2});
    EXPECT_EQ(saveMat(matrix.at(), 2, 3, "signal", path), 0);
    expectRead(MAT_T_SINGLE, 3, 2, {1, 3, 5, 2, 4, 6});
}

TEST(SaveMatForOthers, ShortDataWriteAndFailedCloseAreReported) {
    const Floats data(100);
    // By default this signal would end the process at the size limit. Ignored, it lets the write
    // fail with an error instead.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit usual{};
    getrlimit(RLIMIT_FSIZE, &usual);
    // Only the soft limit is lowered, so it can be raised again. Header and name take 27 bytes and
    // fit into the 100, but the 400 bytes of data don't.
    const rlimit tight{100, usual.rlim_max};
    setrlimit(RLIMIT_FSIZE, &tight);
    const int status = saveMat(data.data(), 100, "signal", path);
    // Restored before the check, so that output from the test framework isn't cut off too.
    setrlimit(RLIMIT_FSIZE, &usual);
    EXPECT_EQ(status, -1);

    closeFails = true;
    EXPECT_EQ(saveMat(data.data(), 100, "signal", path), -1);
    closeFails = false;
}

}  // namespace

void answerNextDialog(const std::string& path) {
    type(path + "\n");
}

// The extern declaration in the header gives this constant external linkage, which a const at
// namespace scope wouldn't have by itself.
const char* const fullDisk = "/dev/full";

}  // namespace tavrin::test
