// kestrel-cli: the program without a window; the first argument names the subcommand.
#include "cli/cli_commands.h"

#include <iostream>
#include <string_view>

namespace {

struct Subcommand {
    std::string_view name;
    int (*run)(int argc, char** argv);
    std::string_view usage; // the arguments after the name
};

constexpr Subcommand Subcommands[] = {
    {"info", kestrel::runInfo, "FILE.jwc"},
    {"convert", kestrel::runConvert,
     "[--angle TEXT] [--distance TEXT] [--eye-distance TEXT] [--eye-height TEXT] [--horizon] "
     "-o OUT.jwc|OUT.dxf IN.jwc [...]"},
    {"render", kestrel::runRender,
     "[--result] [view options] [--dpi=N] [--monochrome] [--pen-widths=LIST] [--screen] "
     "[--format=png|svg|pdf|dxf] [-o OUT.png|.svg|.pdf|.dxf|-] IN.jwc [...]"},
};

int usage() {
    std::cerr << "usage:\n";
    for (const auto& s : Subcommands)
        std::cerr << "  kestrel-cli " << s.name << ' ' << s.usage << '\n';
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    for (const auto& s : Subcommands)
        if (s.name == argv[1]) return s.run(argc - 1, argv + 1);
    std::cerr << "kestrel-cli: unknown command \"" << argv[1] << "\"\n";
    return usage();
}
