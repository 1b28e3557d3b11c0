// A detached xdg-open: the document outlives the program, and no child is left to reap.
#include "platform/document_launcher.h"

#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace kestrel {

namespace {

// The launcher's full path, found on PATH before forking, since only async-signal-safe calls
// may follow a fork in a program with threads.
std::string findOnPath(std::string_view name) {
    const char* path = std::getenv("PATH");
    std::string_view folders = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    while (true) {
        const auto colon = folders.find(':');
        const std::string_view folder = folders.substr(0, colon);
        std::string candidate =
            std::string(folder.empty() ? "." : folder) + "/" + std::string(name);
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        if (colon == std::string_view::npos) return {};
        folders.remove_prefix(colon + 1);
    }
}

} // namespace

std::string launcherArgument(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.front() == '.') return path;
    return "./" + path;
}

bool launchDocument(const std::string& path) {
    const std::string program = findOnPath("xdg-open");
    if (program.empty() || path.empty()) return false;
    const std::string argument = launcherArgument(path);
    std::vector<char*> argv{const_cast<char*>("xdg-open"), const_cast<char*>(argument.c_str()),
                            nullptr};
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        // The grandchild runs the launcher; the child ends at once, so the launcher is
        // adopted by init and the caller reaps only the child.
        ::setsid();
        const pid_t grandchild = ::fork();
        if (grandchild == 0) {
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
        ::_exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace kestrel
