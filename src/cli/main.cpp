// kestrel-cli: the program without a window; the first argument names the subcommand.
#include "cli/cli_commands.h"

#include <iostream>
#include <ostream>
#include <string_view>

namespace {

struct Subcommand {
    std::string_view name;
    int (*run)(int argc, char** argv);
    std::string_view usage; // the arguments after the name
};

constexpr Subcommand Subcommands[] = {
    {"info", kestrel::runInfo, "[--json] FILE.jwc|FILE.jww"},
    {"convert", kestrel::runConvert,
     "[--angle TEXT] [--distance TEXT] [--eye-distance TEXT] [--eye-height TEXT] [--horizon] "
     "[--view=two-point|bird|parallel] [--pitch=DEG] -o OUT.jwc|OUT.dxf IN.jwc [...]"},
    {"render", kestrel::runRender,
     "[--result] [view options] [--dpi=N] [--monochrome] [--pen-widths=LIST] [--screen] "
     "[--format=png|svg|pdf|dxf] [-o OUT.png|.svg|.pdf|.dxf|-] IN.jwc [...]"},
};

void printUsage(std::ostream& out) {
    out << "usage:\n";
    for (const auto& s : Subcommands) out << "  kestrel-cli " << s.name << ' ' << s.usage << '\n';
    out << "  kestrel-cli --help | -h | --version\n";
}

// A wrong call: the usage goes where the error goes, and the status says it was wrong.
int usage() {
    printUsage(std::cerr);
    return 2;
}

// Asked for: the answer is the output itself, so it goes to standard output with success.
int help() {
    std::cout << "kestrel-cli: two-point perspectives from Jw_cad (JWC) drawings of a building's "
                 "plan and elevations\n";
    printUsage(std::cout);
    std::cout << "\nSee kestrel-cli(1) for the options, the messages and the exit status.\n";
    return 0;
}

int version() {
    std::cout << "kestrel-cli " KESTREL_VERSION "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string_view first = argv[1];
    if (first == "--help" || first == "-h") return help();
    if (first == "--version") return version();
    for (const auto& s : Subcommands)
        if (s.name == argv[1]) return s.run(argc - 1, argv + 1);
    std::cerr << "kestrel-cli: unknown command \"" << argv[1] << "\"\n";
    return usage();
}
