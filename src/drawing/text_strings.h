// The text strings of a drawing: N slots of raw Shift-JIS bytes, each read as a string_view.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace kestrel {

// How a test failure shows a slot: its bytes, quoted, anything but plain ASCII as \xNN.
void printTextString(std::string_view s, std::ostream* out);

// A slot holds its own string, or a place in one shared area of bytes. A JWC drawing keeps
// its thousands of strings one after the other in one area of the file; copying that area once
// and noting where each string lies is several times cheaper than filling as many strings.
template <std::size_t N> class TextStringTable {
  public:
    using value_type = std::string;

    // One slot, to assign, clear or compare.
    class Slot {
      public:
        Slot(TextStringTable& table, std::size_t i) : table_(&table), i_(i) {}
        Slot(const Slot&) = default;
        Slot& operator=(std::string_view s) {
            table_->assign(i_, s);
            return *this;
        }
        Slot& operator=(const Slot& other) { return *this = std::string_view(other); }
        operator std::string_view() const { return std::as_const(*table_)[i_]; }
        void clear() { table_->assign(i_, {}); }
        friend bool operator==(const Slot& a, std::string_view b) {
            return std::string_view(a) == b;
        }
        friend bool operator==(const Slot& a, const Slot& b) {
            return std::string_view(a) == std::string_view(b);
        }
        friend void PrintTo(const Slot& s, std::ostream* out) { printTextString(s, out); }

      private:
        TextStringTable* table_;
        std::size_t i_;
    };

    template <class Table, class Value> class Iterator {
      public:
        Iterator(Table& table, std::size_t i) : table_(&table), i_(i) {}
        Value operator*() const { return (*table_)[i_]; }
        Iterator& operator++() { return ++i_, *this; }
        bool operator==(const Iterator& other) const { return i_ == other.i_; }

      private:
        Table* table_;
        std::size_t i_;
    };

    // Provided, so that a table made with {} is not first zeroed whole: its members set
    // themselves.
    TextStringTable() {}

    std::string_view operator[](std::size_t i) const {
        const std::uint64_t p = places_[i];
        const auto length1 = static_cast<std::uint32_t>(p >> 32);
        if (length1 == 0) return owned_[i];
        return {area_.data() + static_cast<std::uint32_t>(p), length1 - 1};
    }
    Slot operator[](std::size_t i) { return {*this, i}; }
    Slot at(std::size_t i) { return (*this)[checked(i)]; }

    auto begin() { return Iterator<TextStringTable, Slot>(*this, 0); }
    auto end() { return Iterator<TextStringTable, Slot>(*this, N); }
    auto begin() const { return Iterator<const TextStringTable, std::string_view>(*this, 0); }
    auto end() const { return Iterator<const TextStringTable, std::string_view>(*this, N); }

    void assign(std::size_t i, std::string_view s) {
        owned_[i].assign(s.data(), s.size());
        places_[i] = {};
    }

    // The slot's own string, to be filled in place; it no longer reads from the area.
    std::string* ownedSlot(std::size_t i) {
        places_[i] = {};
        return &owned_[i];
    }

    // Every slot empty.
    void clear() {
        for (std::string& s : owned_) s.clear();
        std::fill_n(places_.begin(), areaSlots_, Place{});
        area_.clear();
        areaSlots_ = 0;
    }

    // Slot i reads `length` bytes at `begin` of the area that finishArea gives next.
    void place(std::size_t i, std::uint32_t begin, std::uint32_t length) {
        places_[i] = begin | std::uint64_t{length + 1} << 32;
    }
    // The area of the slots placed, [0, count): bytes[0, n). A slot at or after count that was
    // placed in the old area is given its own copy of its string first, since that area goes.
    void finishArea(std::size_t count, const char* bytes, std::size_t n) {
        for (std::size_t i = count; i < areaSlots_; ++i)
            if (places_[i] != 0) assign(i, std::as_const(*this)[i]);
        areaSlots_ = count;
        area_.assign(bytes, n);
    }

  private:
    // Where a slot's string lies in the area: its first byte in the low half, its length plus
    // one in the high half; 0 marks a slot that holds its own string.
    using Place = std::uint64_t;

    static std::size_t checked(std::size_t i) {
        if (i >= N) throw std::out_of_range("text string slot");
        return i;
    }

    std::array<std::string, N> owned_{};
    std::array<Place, N> places_{};
    std::string area_;
    // How many slots the last finishArea placed: no slot after them reads from the area.
    std::size_t areaSlots_ = 0;
};

} // namespace kestrel
