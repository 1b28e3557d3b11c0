// Runs the built kestrel-cli in a folder and collects its exit status and its output.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kestrel::test {

struct CliRun {
    int status = -1; // the exit status; -1 when the program did not exit normally
    std::string out; // standard output, also left in the folder as "stdout.bin"
    std::string err; // standard error
};

// kestrel-cli with the arguments exactly as given (each one quoted for the shell), run with
// `folder` as the current folder so that relative names resolve there.
CliRun runCli(const std::filesystem::path& folder, const std::vector<std::string>& args);

// A text quoted for the shell, whatever it holds.
std::string shellQuoted(const std::string& s);

} // namespace kestrel::test
