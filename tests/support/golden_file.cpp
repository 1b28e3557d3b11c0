// Golden-file comparison of recorded logs.
#include "golden_file.h"

#include "temp_folder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kestrel::test {

namespace {

// A final newline adds no line: "a\nb\n" gives two. A logged entry that itself holds a newline
// comes back as two and cannot match.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

} // namespace

testing::AssertionResult matchesGoldenFile(const std::vector<std::string>& lines,
                                           const std::string& goldenPath) {
    // Asked separately, so that an empty log cannot match a golden file that does not exist.
    const bool present = std::filesystem::exists(goldenPath);
    const std::vector<std::string> golden = splitLines(fileContents(goldenPath));
    if (present && golden == lines) return testing::AssertionSuccess();
    std::ofstream out(goldenPath + ".out", std::ios::binary | std::ios::trunc);
    for (const std::string& line : lines) out << line << '\n';
    auto failure = testing::AssertionFailure();
    if (!present)
        return failure << goldenPath << " is missing; the log is in " << goldenPath << ".out";
    const auto differ = std::mismatch(golden.begin(), golden.end(), lines.begin(), lines.end());
    const auto at = differ.first - golden.begin();
    failure << "line " << at + 1 << " differs from " << goldenPath << " (see .out beside it)";
    if (differ.first != golden.end()) failure << "\n  golden: " << *differ.first;
    if (differ.second != lines.end()) failure << "\n  now:    " << *differ.second;
    return failure;
}

} // namespace kestrel::test
