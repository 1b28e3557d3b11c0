// SPLITNAME: the display name of a path, the part after its last folder separator.
#include "display/buhin.h"

namespace kestrel {

namespace {

bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}
bool isLeadByte(char c) {
    return static_cast<unsigned char>(c) >= 0xC0;
}

// Start of the character that ends just before `end`. A continuation byte without its lead
// byte counts as a character of its own, so an ASCII "/" is never swallowed by one.
std::size_t characterStart(std::string_view s, std::size_t end) {
    std::size_t start = end - 1;
    while (start > 0 && end - start < 4 && isContinuationByte(s[start])) --start;
    return isLeadByte(s[start]) ? start : end - 1;
}

} // namespace

// Walks back one UTF-8 character at a time, so a name is only ever cut between characters.
std::string SPLITNAME(std::string_view path) {
    std::size_t start = path.size();
    while (start > 0) {
        const std::size_t charStart = characterStart(path, start);
        if (path.substr(charStart, start - charStart) == "/")
            return std::string(path.substr(start));
        start = charStart;
    }
    // Without any separator the path names no file in a folder.
    return {};
}

} // namespace kestrel
