#include "platform/save_dialog.h"

#include <windows.h>

#include <commdlg.h>

namespace tavrin {

std::optional<std::string> askForSavePath(const std::string& pattern) {
    // A label and a pattern, each ended by a NUL; the string's own NUL ends the list.
    const std::string filters = "(" + pattern + ")" + '\0' + pattern + '\0';
    char path[256] = "";
    char title[256] = "";

    OPENFILENAMEA dialog{};
    dialog.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
    dialog.lpstrFilter = filters.c_str();
    dialog.lpstrFile = path;
    dialog.nMaxFile = sizeof path;
    dialog.lpstrFileTitle = title;
    dialog.nMaxFileTitle = sizeof title;
    dialog.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_SHAREAWARE;

    if (!GetSaveFileNameA(&dialog)) return std::nullopt;
    return path;
}

}  // namespace tavrin
