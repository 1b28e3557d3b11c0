// Comparing a recorded log with its golden file; on a mismatch the new log is written beside it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrel::test {

// Success when `lines`, one per line, equal the golden file. Otherwise writes them to
// GOLDEN.out, so a reviewer can diff the two files, and names the first line that differs.
testing::AssertionResult matchesGoldenFile(const std::vector<std::string>& lines,
                                           const std::string& goldenPath);

} // namespace kestrel::test
