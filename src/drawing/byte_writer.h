// Little-endian fields appended one by one to a byte buffer; the mirror of ByteReader.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kestrel {

class ByteWriter {
  public:
    std::vector<std::uint8_t>& bytes() { return bytes_; }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::size_t size() const { return bytes_.size(); }

    void U8(std::uint8_t v) { bytes_.push_back(v); }
    void U16(std::uint16_t v) {
        U8(static_cast<std::uint8_t>(v));
        U8(static_cast<std::uint8_t>(v >> 8));
    }
    void I16(std::int16_t v) { U16(static_cast<std::uint16_t>(v)); }
    void U32(std::uint32_t v) {
        for (int shift = 0; shift < 32; shift += 8) U8(static_cast<std::uint8_t>(v >> shift));
    }
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    void F32(float v) { U32(std::bit_cast<std::uint32_t>(v)); }
    void Bytes(std::string_view s) { bytes_.insert(bytes_.end(), s.begin(), s.end()); }
    void Fill(std::size_t n, std::uint8_t value) { bytes_.insert(bytes_.end(), n, value); }
    // Text padded with blanks, or cut by bytes, to exactly n bytes.
    void Padded(std::string_view s, std::size_t n) {
        Bytes(s.substr(0, n));
        if (s.size() < n) Fill(n - s.size(), ' ');
    }

  private:
    std::vector<std::uint8_t> bytes_;
};

} // namespace kestrel
