// The primitive fields of a JWW file: doubles, escaped counts and both string forms.
#include "drawing/jww_archive.h"

#include "platform/text_encoding.h"

namespace kestrel {

std::uint32_t JwwArchive::Count() {
    const std::uint16_t n = in_.U16();
    return n == 0xFFFF ? in_.U32() : n;
}

// The length scheme of every string: a BYTE below 0xFF; else a WORD below 0xFFFE; else, after
// 0xFFFF, a DWORD. The WORD 0xFFFE announces UTF-16, and the length then follows again.
std::uint32_t JwwArchive::stringLength(bool& unicode) {
    unicode = false;
    for (int prefix = 0; prefix < 2; ++prefix) {
        const std::uint8_t b = in_.U8();
        if (b < 0xFF) return b;
        const std::uint16_t w = in_.U16();
        if (w == 0xFFFE && !unicode) {
            unicode = true;
            continue;
        }
        if (w < 0xFFFE) return w;
        if (w == 0xFFFF) return in_.U32();
        break; // a second marker: no such string
    }
    fail();
    return 0;
}

std::string JwwArchive::String() {
    bool unicode = false;
    const std::uint32_t n = stringLength(unicode);
    if (in_.failed()) return {};
    if (!unicode) return in_.Bytes(n);
    // The length is checked against what is left before anything is allocated for it.
    if (static_cast<std::uint64_t>(n) * 2 > in_.remaining()) {
        fail();
        return {};
    }
    std::u16string units(n, u'\0');
    for (auto& u : units) u = static_cast<char16_t>(in_.U16());
    return utf16ToSjis(units);
}

void JwwArchive::SkipString() {
    bool unicode = false;
    const std::uint64_t n = stringLength(unicode);
    in_.Skip(static_cast<std::size_t>(unicode ? 2 * n : n));
}

} // namespace kestrel
