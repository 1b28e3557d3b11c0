// Running kestrel-cli through the shell, as a user would.
#include "cli_runner.h"

#include "temp_folder.h"

#include <cstdlib>
#include <sys/wait.h>

namespace kestrel::test {

// A single quote cannot stand inside single quotes, so each one closes the quoting, adds an
// escaped quote and opens it again: it's becomes 'it'\''s'. An empty text becomes '', which still
// counts as an argument.
std::string shellQuoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string cliProgram() {
    return shellQuoted(KESTREL_BINARY_DIR "/bin/kestrel-cli");
}

CliRun runShell(const std::filesystem::path& folder, const std::string& commandLine,
                const std::filesystem::path& streams) {
    const std::filesystem::path kept = streams.empty() ? folder : streams;
    // The shell opens these after its cd, while fileContents reads them from the test's own
    // folder, so both paths must be absolute to name the same files.
    const std::filesystem::path out = kept / "stdout.bin", err = kept / "stderr.txt";
    // Braced so that the redirections take the whole line, pipes included.
    const std::string command = "cd " + shellQuoted(folder.string()) + " && { " + commandLine +
                                "; } 2>" + shellQuoted(err.string()) + " >" +
                                shellQuoted(out.string());
    CliRun run;
    const int raw = std::system(command.c_str());
    // std::system returns a wait status, not an exit code. For a pipe the shell reports its last
    // command.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = fileContents(out);
    run.err = fileContents(err);
    return run;
}

CliRun runCli(const std::filesystem::path& folder, const std::vector<std::string>& args,
              const std::filesystem::path& streams) {
    std::string command = cliProgram();
    for (const std::string& a : args) command += " " + shellQuoted(a);
    return runShell(folder, command, streams);
}

} // namespace kestrel::test
