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
    // The two forms nearly every string takes, a short ANSI one and a short UTF-16 one, are
    // told from their first bytes at once.
    if (in_.remaining() >= 4) {
        const std::size_t at = in_.position();
        const auto p = in_.Span(4);
        if (p[0] < 0xFF) {
            in_.seek(at + 1);
            return p[0];
        }
        if (p[1] == 0xFE && p[2] == 0xFF && p[3] < 0xFF) {
            unicode = true;
            return p[3];
        }
        in_.seek(at);
    }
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
    std::string s;
    String(s);
    return s;
}

void JwwArchive::String(std::string& out) {
    out.clear();
    bool unicode = false;
    const std::uint32_t n = stringLength(unicode);
    if (in_.failed()) return;
    // The length is checked against what is left before anything is allocated for it.
    const auto units = in_.Span(unicode ? 2 * static_cast<std::size_t>(n) : n);
    if (in_.failed() || units.empty()) return; // out is empty already
    if (unicode) return assignUtf16leAsSjis(units, out);
    out.assign(reinterpret_cast<const char*>(units.data()), units.size());
}

void JwwArchive::SkipString() {
    bool unicode = false;
    const std::uint64_t n = stringLength(unicode);
    in_.Skip(static_cast<std::size_t>(unicode ? 2 * n : n));
}

} // namespace kestrel
