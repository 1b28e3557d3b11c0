// Runs of a file record's fields that lie in our record as they lie in the file.
//
// A record is read field by field, but a field's move is a load and a store, and those, not the
// arithmetic, are what reading 25,000 records costs. Where fields follow one another in our
// record in the file's order, with the same widths and no gap, the file's bytes from the first
// to the last are, on a little-endian machine, the record's bytes of those same fields: the run
// is moved whole, two or three wide moves where it was one for each field. Whether a run does
// lie so is checked when compiling, from each field's place in both; the struct is never laid
// over the file's bytes, and padding is never written. A record that is one such run, as long
// in the file as in memory, has no padding at all: a table of them lies in memory as the file
// lays them out, and is moved whole.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace kestrel {

// One field: where it lies in the file's record and in ours (offsetof), its size, and the size
// of its elements (a byte array's are 1: no byte order to mend).
struct FieldPlace {
    std::size_t file = 0, record = 0, size = 0, element = 0;
};

constexpr FieldPlace scalarField(std::size_t file, std::size_t record, std::size_t size) {
    return {file, record, size, size};
}
constexpr FieldPlace byteFields(std::size_t file, std::size_t record, std::size_t count) {
    return {file, record, count, 1};
}

// True when each field starts where the one before ends, in the file and in the record alike.
template <std::size_t N> constexpr bool liesAsInFile(const std::array<FieldPlace, N>& run) {
    for (std::size_t k = 0; k < N; ++k) {
        if (run[k].size == 0 || run[k].element == 0 || run[k].size % run[k].element != 0)
            return false;
        if (k == 0) continue;
        if (run[k].file != run[k - 1].file + run[k - 1].size) return false;
        if (run[k].record != run[k - 1].record + run[k - 1].size) return false;
    }
    return N > 0;
}

// The fields of `Run` from the file's record at p into r. `Order` is the machine's; another
// order than the file's moves each element on its own, its bytes turned round.
template <const auto& Run, std::endian Order = std::endian::native, class Record>
void readRun(const std::uint8_t* p, Record& r) {
    static_assert(std::is_trivially_copyable_v<Record> && std::is_standard_layout_v<Record>);
    static_assert(liesAsInFile(Run), "the fields do not lie in the record as in the file");
    constexpr FieldPlace first = Run.front(), last = Run.back();
    constexpr std::size_t length = last.file + last.size - first.file;
    static_assert(first.record + length <= sizeof(Record));
    auto* out = reinterpret_cast<unsigned char*>(&r);
    if constexpr (Order == std::endian::little) {
        std::memcpy(out + first.record, p + first.file, length);
    } else {
        for (const FieldPlace& f : Run)
            for (std::size_t e = 0; e < f.size; e += f.element)
                for (std::size_t i = 0; i < f.element; ++i)
                    out[f.record + e + i] = p[f.file + e + f.element - 1 - i];
    }
}

// True when the run is the whole of a record that is as long in the file as in memory.
template <class Record, std::size_t FileSize, std::size_t N>
constexpr bool isWholeRecord(const std::array<FieldPlace, N>& run) {
    return liesAsInFile(run) && run.front().file == 0 && run.front().record == 0 &&
           run.back().file + run.back().size == FileSize && sizeof(Record) == FileSize;
}

// `count` records of `FileSize` bytes each, one after the other from p, into out[0 .. count),
// each record the runs `Runs`.
template <std::size_t FileSize, const auto&... Runs, class Record>
void readRecordRuns(const std::uint8_t* p, Record* out, std::size_t count) {
    if constexpr (std::endian::native == std::endian::little && sizeof...(Runs) == 1 &&
                  (isWholeRecord<Record, FileSize>(Runs) && ...)) {
        std::memcpy(static_cast<void*>(out), p, count * FileSize);
    } else {
        for (std::size_t i = 0; i < count; ++i) (readRun<Runs>(p + i * FileSize, out[i]), ...);
    }
}

} // namespace kestrel
