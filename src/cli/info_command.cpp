// kestrel-cli info FILE.jwc: what the reader makes of a drawing, or why it refuses it.
#include "cli/cli_commands.h"

#include "drawing/jwc_reader.h"
#include "drawing/leading_number.h"
#include "platform/bounded_read.h"

#include <iostream>
#include <memory>
#include <string>

namespace kestrel {

namespace {

constexpr int Readable = 0, Rejected = 1, NotReadable = 2;

void printDrawing(const DrawingTables& t) {
    std::cout << "variant: " << t.FileVariant << '\n'
              << "lines: " << t.LineLast + 1 << '\n'
              << "arcs: " << t.ArcLast + 1 << '\n'
              << "texts: " << t.TextLast + 1 << '\n'
              << "points: " << t.PointLast + 1 << '\n'
              << "paper code: " << leadingNumber(t.HeaderLines[13]) << '\n'
              << "sheet width: " << leadingNumber(t.HeaderLines[32]) << '\n'
              << "group 0 scale: " << t.GroupScale[0] << '\n';
}

// The same words and counts the preview shows for a refused drawing.
void printOverflow(const std::string& path, const DrawingTables& t) {
    std::cerr << path << ": 要素数オーバー\n"
              << "  線  の数：" << t.HeaderLines[2] << '\n'
              << "円  弧の数：" << t.HeaderLines[3] << '\n'
              << "文字列の数：" << t.HeaderLines[4] << '\n'
              << "実  点の数：" << t.HeaderLines[5] << '\n';
}

} // namespace

int runInfo(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: kestrel-cli info FILE.jwc\n";
        return NotReadable;
    }
    const std::string path = argv[1];
    if (!canOpenForReading(path)) {
        std::cerr << path << ": ファイルがありません！\n";
        return NotReadable;
    }
    auto tables = std::make_unique<DrawingTables>();
    // Counters of "no previous drawing", so a file broken before its counts shows none.
    tables->LineLast = tables->ArcLast = tables->TextLast = tables->PointLast = -1;
    int overflow = 0;
    READFIRST(path, *tables, tables->FileVariant, overflow);
    if (tables->FileVariant == -1) {
        std::cerr << path << ": ｊｗｃファイルではありません\n";
        return Rejected;
    }
    if (overflow == 1) {
        printOverflow(path, *tables);
        return Rejected;
    }
    printDrawing(*tables);
    return Readable;
}

} // namespace kestrel
