// Stands in for the system's dialog by defining the import that the platform layer calls through.

#include <windows.h>

#include <commdlg.h>

#include "diagnostics/mat_file.h"
#include "diagnostics/scripted_user.h"
#include "support/expectations.h"

namespace tavrin::test {
namespace {

std::string answer;
// A copy of the structure only. Text its pointers lead to may be gone after the call, so the
// filter is copied separately.
OPENFILENAMEA request;
std::string filters;

BOOL WINAPI scriptedDialog(OPENFILENAMEA* dialog) {
    request = *dialog;
    // Copied by length, 15 bytes with the closing NUL, because the filter has NULs inside.
    filters.assign(dialog->lpstrFilter, sizeof "(*.mat)\0*.mat\0");
    EXPECT_STREQ(dialog->lpstrFile, "");
    std::strcpy(dialog->lpstrFile, answer.c_str());
    // False tells the caller that the user cancelled.
    return !answer.empty();
}

TEST(SaveDialog, AsksForAMatFileAndBeforeOverwriting) {
    answerNextDialog("");
    saveMat(Floats{1}.data(), 1, "x");
    // The size of the 32-bit structure without its last three fields.
    EXPECT_EQ(request.lStructSize, 76U);
    EXPECT_EQ(filters, std::string("(*.mat)\0*.mat\0\0", 15));
    EXPECT_EQ(request.Flags, 0x4006U);
    EXPECT_TRUE(request.nMaxFile == 256 && request.nMaxFileTitle == 256 && request.lpstrFileTitle);
    EXPECT_FALSE(request.hwndOwner || request.lpstrCustomFilter || request.nFilterIndex ||
                 request.lpstrInitialDir || request.lpstrTitle || request.lpstrDefExt);
}

}  // namespace

// The @4 counts the argument bytes of a 32-bit stdcall function, so this symbol name fits 32-bit
// builds only.
decltype(&GetSaveFileNameA) importedDialog asm("__imp__GetSaveFileNameA@4") = scriptedDialog;

void answerNextDialog(const std::string& path) {
    answer = path;
}

const char* const fullDisk = R"(Z:\dev\full)";  // as Wine shows the device

}  // namespace tavrin::test
