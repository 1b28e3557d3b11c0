// Runs the built kestrel-cli in a folder and collects its exit status and its output.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kestrel::test {

struct CliRun {
    int status = -1; // the exit status; -1 when the program did not exit normally
    std::string out; // standard output, also left as "stdout.bin" where the streams are kept
    std::string err; // standard error, also left as "stderr.txt" there
};

// kestrel-cli with the arguments exactly as given (each one quoted for the shell), run with
// `folder` as the current folder so that relative names resolve there. The standard streams
// are kept in `streams`, or in `folder` itself when it is empty; a test that looks at what
// the program left in its folder keeps them elsewhere.
CliRun runCli(const std::filesystem::path& folder, const std::vector<std::string>& args,
              const std::filesystem::path& streams = {});

// A whole command line run by the shell in `folder` (for a pipe, another program, or
// arguments a test spells itself), its streams kept as runCli keeps them.
CliRun runShell(const std::filesystem::path& folder, const std::string& commandLine,
                const std::filesystem::path& streams = {});

// The built kestrel-cli's path, quoted for the shell, to begin a command line with.
std::string cliProgram();

// A text quoted for the shell, whatever it holds.
std::string shellQuoted(const std::string& s);

} // namespace kestrel::test
