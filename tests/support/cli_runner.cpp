// Running kestrel-cli through the shell, as a user would.
#include "cli_runner.h"

#include "temp_folder.h"

#include <cstdlib>
#include <sys/wait.h>

namespace kestrel::test {

std::string shellQuoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

CliRun runCli(const std::filesystem::path& folder, const std::vector<std::string>& args) {
    const std::filesystem::path out = folder / "stdout.bin", err = folder / "stderr.txt";
    std::string command = "cd " + shellQuoted(folder.string()) + " && " +
                          shellQuoted(KESTREL_BINARY_DIR "/bin/kestrel-cli");
    for (const std::string& a : args) command += " " + shellQuoted(a);
    command += " 2>" + shellQuoted(err.string()) + " >" + shellQuoted(out.string());
    CliRun run;
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = fileContents(out);
    run.err = fileContents(err);
    return run;
}

} // namespace kestrel::test
