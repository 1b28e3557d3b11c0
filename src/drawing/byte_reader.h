// Little-endian fields taken one by one from a byte span, with a sticky past-the-end flag.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace kestrel {

class ByteReader {
  public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t size() const { return bytes_.size(); }
    std::size_t position() const { return pos_; }
    std::size_t remaining() const { return failed_ ? 0 : bytes_.size() - pos_; }
    bool failed() const { return failed_; }

    // A seek past the end fails like a read past it.
    void seek(std::size_t offset) {
        if (offset > bytes_.size())
            failed_ = true;
        else
            pos_ = offset;
    }

    std::uint8_t U8() { return take(1) ? bytes_[pos_ - 1] : 0; }
    std::uint16_t U16() {
        if (!take(2)) return 0;
        return static_cast<std::uint16_t>(bytes_[pos_ - 2] | bytes_[pos_ - 1] << 8);
    }
    std::int16_t I16() { return static_cast<std::int16_t>(U16()); }
    std::uint32_t U32() {
        if (!take(4)) return 0;
        const auto* p = &bytes_[pos_ - 4];
        return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
               std::uint32_t(p[3]) << 24;
    }
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    float F32() { return std::bit_cast<float>(U32()); }

    // n raw bytes; empty (and failed) when fewer are left, so n never sizes an allocation alone.
    std::string Bytes(std::size_t n) {
        if (!take(n)) return {};
        return std::string(reinterpret_cast<const char*>(&bytes_[pos_ - n]), n);
    }
    void Skip(std::size_t n) { take(n); }
    // The next n bytes as they are, for a record of fixed size decoded in one go; empty (and
    // failed) when fewer are left.
    std::span<const std::uint8_t> Span(std::size_t n) {
        if (!take(n)) return {};
        return bytes_.subspan(pos_ - n, n);
    }
    // Every byte left, looked at without taking any (empty once failed).
    std::span<const std::uint8_t> rest() const {
        return failed_ ? std::span<const std::uint8_t>{} : bytes_.subspan(pos_);
    }

  private:
    bool take(std::size_t n) {
        if (failed_ || n > bytes_.size() - pos_) {
            failed_ = true;
            return false;
        }
        pos_ += n;
        return true;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
    bool failed_ = false;
};

} // namespace kestrel
