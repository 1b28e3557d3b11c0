// The primitive fields of a JWW file (an MFC archive): doubles, counts and both string forms.
#pragma once

#include "drawing/byte_reader.h"
#include "platform/little_endian.h"

#include <bit>
#include <cstdint>
#include <string>

namespace kestrel {

// A ByteReader that also knows the archive's own encodings. Every read past the end leaves the
// sticky failure of the underlying reader set and returns zero or an empty string.
class JwwArchive {
  public:
    explicit JwwArchive(std::span<const std::uint8_t> bytes) : in_(bytes) {}

    ByteReader& raw() { return in_; }
    bool failed() const { return in_.failed(); }
    std::size_t position() const { return in_.position(); }
    std::size_t remaining() const { return in_.remaining(); }

    std::uint8_t U8() { return in_.U8(); }
    std::uint16_t U16() { return in_.U16(); }
    std::uint32_t U32() { return in_.U32(); }
    std::int32_t I32() { return in_.I32(); }
    double F64() {
        const auto r = in_.Span(8);
        return r.empty() ? 0.0 : F64At(r, 0);
    }
    void Skip(std::size_t n) { in_.Skip(n); }
    std::span<const std::uint8_t> Span(std::size_t n) { return in_.Span(n); }
    std::span<const std::uint8_t> rest() const { return in_.rest(); }
    void SkipU32(std::size_t n) { in_.Skip(4 * n); }
    void SkipF64(std::size_t n) { in_.Skip(8 * n); }

    // An object count: a WORD, or 0xFFFF and the real count in a DWORD (65,535 or more).
    std::uint32_t Count();
    // A string in Shift-JIS (CP932) bytes: ANSI strings as stored, UTF-16 strings converted.
    std::string String();
    // The same into out, whose room is used again: no allocation for a string that fits it.
    void String(std::string& out);
    // Skips a string of either form without converting it.
    void SkipString();
    // Marks the archive broken, as a read past its end would.
    void fail() { in_.seek(static_cast<std::size_t>(-1)); }

    // Little-endian fields at offset k of a span already taken whole. On a little-endian
    // machine each is one load of its bytes, not a byte-by-byte assembly; the span's own
    // length has been checked by whoever took it.
    static std::uint16_t U16At(std::span<const std::uint8_t> b, std::size_t k) {
        return load<std::uint16_t>(b.data() + k);
    }
    static std::uint32_t U32At(std::span<const std::uint8_t> b, std::size_t k) {
        return load<std::uint32_t>(b.data() + k);
    }
    static double F64At(std::span<const std::uint8_t> b, std::size_t k) {
        return std::bit_cast<double>(load<std::uint64_t>(b.data() + k));
    }
    // The same at p, for a caller that has checked the room itself.
    static std::uint16_t U16At(const std::uint8_t* p) { return load<std::uint16_t>(p); }
    static std::uint32_t U32At(const std::uint8_t* p) { return load<std::uint32_t>(p); }
    static double F64At(const std::uint8_t* p) {
        return std::bit_cast<double>(load<std::uint64_t>(p));
    }

  private:
    // The length prefix; sets unicode when the FF FE FF marker came first.
    std::uint32_t stringLength(bool& unicode);

    template <class T> static T load(const std::uint8_t* p) { return little_endian::field<T>(p); }

    ByteReader in_;
};

} // namespace kestrel
