// The one option parser of every kestrel-cli subcommand: a table of options, one row each.
#pragma once

#include "platform/batch_form.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel::cli {

// The sides a --size picture may have, in pixels: a picture nobody can see up to one that still
// fits the preview's 16-bit sizes and a few hundred megabytes.
inline constexpr int MinPictureSide = 16, MaxPictureSide = 8192;

// The subcommands, as bits so that one option row can serve several of them.
enum Command : unsigned { Info = 1u, Convert = 2u, Render = 4u };

// Everything the options of any subcommand can set. A new option adds its field here and its
// row to the table in command_line.cpp.
struct CommandLine {
    BatchOptions batch;        // the four view texts, the horizon, inputs and output
    bool result = false;       // render: the perspective instead of the drawing
    std::string lastRead;      // render: the drawing named last, the one the window shows
    std::string turn;          // render: --turn FROM:TO:STEP as typed
    bool turnGiven = false;    // render: --turn was named at all
    bool json = false;         // info: the tables as one JSON object
    bool fit = false;          // render: the drawn lines framed instead of the sheet
    int width = 0, height = 0; // render: --size WxH of a PNG picture; 0 for the preview's
    // render's printed outputs: values as typed, nothing when the option was not named
    std::optional<std::string> dpi, penWidths, format;
    bool screen = false, monochrome = false;
    std::vector<std::string> args; // the other arguments exactly as typed (info's file)
};

// Stores an option's value; returns the error text of a bad value, empty when it was taken.
using ApplyOption = std::string (*)(CommandLine& line, std::string_view value);

struct OptionRow {
    std::string_view name;  // "--angle"
    std::string_view alias; // a second spelling ("-o" beside "--output"), or empty
    bool takesValue;        // "--name VALUE" and "--name=VALUE"; otherwise a bare flag
    unsigned commands;      // the Command bits that accept it
    ApplyOption apply;      // the flag's apply receives an empty value
};

// What an argument that is no option does to the command line: an error text or empty.
using ApplyArgument = std::string (*)(CommandLine& line, std::string_view arg);

// Registers an input as convert and render do: as a full path, listed once, remembered as the
// drawing read last.
std::string addInput(CommandLine& line, std::string_view arg);
// Keeps the argument as typed.
std::string keepArgument(CommandLine& line, std::string_view arg);

struct Parsed {
    CommandLine line;
    std::string error; // the first problem met; empty when all arguments were taken
    // The problem is an option's value that cannot be used, which one line says in full; any
    // other problem is a call wrong as a whole, shown with the usage.
    bool badValue = false;
};

// Reads argv[1..argc-1] (argv[0] is the subcommand's name) with the rows that serve `command`.
// "-" and everything after "--" are arguments; the first error ends the reading.
Parsed parseCommandLine(Command command, int argc, char** argv, ApplyArgument argument);

// The rows of the table, for usage texts and tests.
std::span<const OptionRow> optionRows();

// "kestrel-cli NAME: ERROR", then the usage; the exit status of a bad call.
int badCall(std::string_view name, const std::string& error, std::string_view usage);
// "kestrel-cli NAME: ERROR" alone: a value that cannot be used is said in one line.
int badValue(std::string_view name, const std::string& error);

} // namespace kestrel::cli
