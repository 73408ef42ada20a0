/*
 * Alternates two questions on the terminal until one yields a path or a cancellation.
 */
#include "platform/save_dialog.h"

#include <unistd.h>

#include <cstdio>

namespace tavrin {
namespace {

std::string ask(const std::string& question) {
    std::fputs(question.c_str(), stderr);
    std::string answer;
    // An int keeps EOF apart from the byte 0xFF.
    for (int c = std::getchar(); c != EOF && c != '\n'; c = std::getchar()) {
        answer += static_cast<char>(c);
    }
    return answer;
}

}  // namespace

std::optional<std::string> askForSavePath(const std::string& pattern) {
    while (true) {
        std::string path = ask("Save as (" + pattern + "), or nothing to cancel: ");
        if (path.empty()) return std::nullopt;
        // Only existence is tested: a path in a missing folder is returned too.
        if (access(path.c_str(), F_OK) != 0) return path;

        const std::string answer = ask(path + " already exists. Replace it? (y/n) ");
        if (answer.empty()) return std::nullopt;
        // Any other answer, such as "n", leads back to the first question.
        if (answer == "y" || answer == "Y" || answer == "yes") return path;
    }
}

}  // namespace tavrin
