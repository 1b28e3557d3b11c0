// kestrel-cli info [--json] FILE: what the reader makes of a drawing, or why it refuses it.
#include "cli/cli_commands.h"

#include "app/messages.h"
#include "cli/command_line.h"
#include "cli/info_json.h"
#include "drawing/drawing_reader.h"
#include "drawing/jwc_format.h"
#include "drawing/leading_number.h"
#include "platform/bounded_read.h"

#include <iostream>
#include <memory>
#include <string>

namespace kestrel {

namespace {

// The info command checks its one file in stages, and each stage has its own exit status. A wrong
// call or a file that cannot be opened ends with 2, a drawing the reader refuses with 1, and a
// drawing that was read with 0. Refusals go to standard error, so standard output carries nothing
// but the tables of an accepted drawing, as plain lines or as JSON.
constexpr int Readable = 0, Rejected = 1, NotReadable = 2;
constexpr const char* Usage = "usage: kestrel-cli info [--json] FILE.jwc|FILE.jww\n";

void printDrawing(const DrawingTables& t) {
    // The counters hold the index of the last element, hence the + 1: -1 prints as 0 lines.
    std::cout << "variant: " << t.FileVariant << '\n'
              << "lines: " << t.LineLast + 1 << '\n'
              << "arcs: " << t.ArcLast + 1 << '\n'
              << "texts: " << t.TextLast + 1 << '\n'
              << "points: " << t.PointLast + 1 << '\n'
              << "paper code: " << leadingNumber(t.HeaderLines[jwc::PaperCodeField]) << '\n'
              << "sheet width: " << leadingNumber(t.HeaderLines[jwc::SheetWidthField]) << '\n'
              << "group 0 scale: " << t.GroupScale[0] << '\n'
              << "format: " << formatName(t) << '\n'
              << "version: " << formatVersion(t) << '\n';
}

// The same words and counts the preview shows for a refused drawing.
void printOverflow(const std::string& path, const DrawingTables& t) {
    // The message is built from the header lines and not from the table counters.
    std::cerr << path << ": " << overflowMessage(t.HeaderLines) << '\n';
}

} // namespace

int runInfo(int argc, char** argv) {
    const cli::Parsed parsed = cli::parseCommandLine(cli::Info, argc, argv, cli::keepArgument);
    if (!parsed.error.empty()) return cli::badCall("info", parsed.error, Usage);
    // No file and several files are both refused here, since the parser accepts any number of
    // arguments.
    if (parsed.line.args.size() != 1) {
        std::cerr << Usage;
        return NotReadable;
    }
    const std::string path = parsed.line.args.front();
    // Opening is tried before reading so that a missing file gives status 2 and not the 1 of a
    // refused drawing.
    if (!canOpenForReading(path)) {
        std::cerr << path << ": " << DocumentMissingMessage.text << '\n';
        return NotReadable;
    }
    auto tables = std::make_unique<DrawingTables>();
    // Counters of "no previous drawing", so a file broken before its counts shows none.
    tables->LineLast = tables->ArcLast = tables->TextLast = tables->PointLast = -1;
    int overflow = 0;
    // The outcome is judged from the filled tables and `overflow`, so both checks below must come
    // before anything is printed.
    READDRAWING(path, *tables, tables->FileVariant, overflow);
    // This test comes first: a file that is no drawing is reported as such even if `overflow` was
    // set too. The reader's own problem text is preferred, and the general one serves when it is
    // empty.
    if (variantOf(*tables) == JwcVariant::NotJwc) {
        const std::string& problem = tables->ReadProblem;
        std::cerr << path << ": " << (problem.empty() ? NotJwcText : problem) << '\n';
        return Rejected;
    }
    if (overflow == 1) {
        printOverflow(path, *tables);
        return Rejected;
    }
    if (parsed.line.json)
        printDrawingJson(std::cout, *tables);
    else
        printDrawing(*tables);
    return Readable;
}

} // namespace kestrel
