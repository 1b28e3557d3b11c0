// Little-endian fields read from bytes whose room the caller has checked: one load each where
// the machine's own order is the file's. A record is read into values first and stored after:
// a store into the tables could otherwise alias the file's bytes, and the compiler would have
// to take every field anew.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace kestrel::little_endian {

namespace detail {
template <std::size_t Size>
using Word = std::conditional_t<
    Size == 8, std::uint64_t,
    std::conditional_t<Size == 4, std::uint32_t,
                       std::conditional_t<Size == 2, std::uint16_t, std::uint8_t>>>;
} // namespace detail

// N consecutive fields of type T from p.
template <class T, std::size_t N> std::array<T, N> fields(const std::uint8_t* p) {
    std::array<T, N> v;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(v.data(), p, sizeof v);
    } else {
        using Word = detail::Word<sizeof(T)>;
        static_assert(sizeof(Word) == sizeof(T));
        for (std::size_t k = 0; k < N; ++k) {
            Word w = 0;
            for (std::size_t i = 0; i < sizeof(T); ++i)
                w = static_cast<Word>(w | Word(p[k * sizeof(T) + i]) << (8 * i));
            v[k] = std::bit_cast<T>(w);
        }
    }
    return v;
}

template <class T> T field(const std::uint8_t* p) {
    return fields<T, 1>(p)[0];
}

} // namespace kestrel::little_endian
