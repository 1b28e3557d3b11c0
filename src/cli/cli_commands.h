// The subcommands of kestrel-cli; main.cpp picks one by its name from a table.
#pragma once

namespace kestrel {

// Each receives the arguments from the subcommand's name on: argv[0] is "info", "convert" or
// "render", argv[1] the first argument after it. Each returns the program's exit status.
int runInfo(int argc, char** argv);
int runConvert(int argc, char** argv);
int runRender(int argc, char** argv);

} // namespace kestrel
