// Runs of fields moved whole: which runs qualify, what a run writes, and the other byte order.
#include "drawing/field_runs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <numeric>

namespace kestrel {
namespace {

// A record with a gap: two bytes of padding after `flag`, as an arc's flatness has.
struct Sample {
    std::uint32_t a = 0;
    std::uint16_t flag = 0;
    std::uint32_t b = 0;
    std::uint8_t c = 0;
    std::array<std::uint8_t, 3> bytes{};
};

// The file lays it out packed: a at 0, flag at 4, b at 6, c at 10, bytes at 11-13.
constexpr std::array<FieldPlace, 2> sampleFront = {
    scalarField(0, offsetof(Sample, a), sizeof(Sample::a)),
    scalarField(4, offsetof(Sample, flag), sizeof(Sample::flag)),
};
constexpr std::array<FieldPlace, 3> sampleBack = {
    scalarField(6, offsetof(Sample, b), sizeof(Sample::b)),
    scalarField(10, offsetof(Sample, c), sizeof(Sample::c)),
    byteFields(11, offsetof(Sample, bytes), sizeof(Sample::bytes)),
};

struct RunCase {
    const char* name;
    std::array<FieldPlace, 2> run;
    bool lies;
};

TEST(FieldRuns, ARunLiesAsInTheFileOnlyWithoutAGapOnEitherSide) {
    const RunCase cases[] = {
        {"packed in both", {scalarField(0, 0, 4), scalarField(4, 4, 2)}, true},
        {"gap in the record", {scalarField(0, 0, 2), scalarField(2, 4, 4)}, false},
        {"gap in the file", {scalarField(0, 0, 2), scalarField(4, 2, 4)}, false},
        {"another order", {scalarField(4, 0, 4), scalarField(0, 4, 4)}, false},
        {"a field of no bytes", {scalarField(0, 0, 4), scalarField(4, 4, 0)}, false},
        {"elements that do not divide", {scalarField(0, 0, 4), FieldPlace{4, 4, 3, 2}}, false},
    };
    for (const RunCase& c : cases) EXPECT_EQ(liesAsInFile(c.run), c.lies) << c.name;
    // The record's own padding makes it two runs, not one.
    std::array<FieldPlace, 5> whole{};
    std::copy(sampleFront.begin(), sampleFront.end(), whole.begin());
    std::copy(sampleBack.begin(), sampleBack.end(), whole.begin() + 2);
    EXPECT_FALSE(liesAsInFile(whole));
}

std::array<std::uint8_t, 14> fileRecord() {
    std::array<std::uint8_t, 14> bytes{};
    std::iota(bytes.begin(), bytes.end(), std::uint8_t{1});
    return bytes;
}

// Every byte of the record that is not a field of the runs keeps what it held.
TEST(FieldRuns, ARunWritesItsFieldsAndNothingElse) {
    const auto file = fileRecord();
    Sample s;
    std::memset(static_cast<void*>(&s), 0xEE, sizeof s);
    readRun<sampleFront, std::endian::little>(file.data(), s);
    readRun<sampleBack, std::endian::little>(file.data(), s);
    EXPECT_EQ(s.a, 0x04030201u);
    EXPECT_EQ(s.flag, 0x0605u);
    EXPECT_EQ(s.b, 0x0A090807u);
    EXPECT_EQ(s.c, 0x0B);
    EXPECT_EQ(s.bytes, (std::array<std::uint8_t, 3>{0x0C, 0x0D, 0x0E}));
    const auto* raw = reinterpret_cast<const std::uint8_t*>(&s);
    for (std::size_t i = offsetof(Sample, flag) + 2; i < offsetof(Sample, b); ++i)
        EXPECT_EQ(raw[i], 0xEE) << "padding byte " << i;
    for (std::size_t i = offsetof(Sample, bytes) + 3; i < sizeof s; ++i)
        EXPECT_EQ(raw[i], 0xEE) << "padding byte " << i;
}

// On a big-endian machine each field is turned round on its own; the bytes of a byte array
// are left in their order.
TEST(FieldRuns, AnotherByteOrderTurnsEachFieldRound) {
    const auto file = fileRecord();
    Sample s;
    readRun<sampleFront, std::endian::big>(file.data(), s);
    readRun<sampleBack, std::endian::big>(file.data(), s);
    auto* raw = reinterpret_cast<const std::uint8_t*>(&s);
    const std::uint8_t a[] = {4, 3, 2, 1}, flag[] = {6, 5}, b[] = {10, 9, 8, 7};
    EXPECT_EQ(std::memcmp(raw + offsetof(Sample, a), a, 4), 0);
    EXPECT_EQ(std::memcmp(raw + offsetof(Sample, flag), flag, 2), 0);
    EXPECT_EQ(std::memcmp(raw + offsetof(Sample, b), b, 4), 0);
    EXPECT_EQ(s.c, 11);
    EXPECT_EQ(s.bytes, (std::array<std::uint8_t, 3>{12, 13, 14}));
}

// A record with no padding that the file lays out as memory does.
struct Packed {
    std::uint32_t a = 0;
    std::uint16_t b = 0;
    std::uint8_t c = 0, d = 0;
};
constexpr std::array<FieldPlace, 4> packedFields = {
    scalarField(0, offsetof(Packed, a), sizeof(Packed::a)),
    scalarField(4, offsetof(Packed, b), sizeof(Packed::b)),
    scalarField(6, offsetof(Packed, c), sizeof(Packed::c)),
    scalarField(7, offsetof(Packed, d), sizeof(Packed::d)),
};
static_assert(isWholeRecord<Packed, 8>(packedFields));
static_assert(!isWholeRecord<Packed, 9>(packedFields)); // a file record with a byte more
static_assert(!isWholeRecord<Sample, 14>(sampleBack));

// A table moved whole holds what moving its records one by one gives, and ends at `count`.
TEST(FieldRuns, ATableOfWholeRecordsReadsAsItsRecordsOneByOne) {
    std::array<std::uint8_t, 8 * 5> file{};
    std::iota(file.begin(), file.end(), std::uint8_t{0x40});
    std::array<Packed, 5> whole{}, oneByOne{};
    whole[4].a = oneByOne[4].a = 0xDEADBEEF;
    readRecordRuns<8, packedFields>(file.data(), whole.data(), 4);
    for (std::size_t i = 0; i < 4; ++i) readRun<packedFields>(file.data() + 8 * i, oneByOne[i]);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(whole[i].a, oneByOne[i].a) << i;
        EXPECT_EQ(whole[i].b, oneByOne[i].b) << i;
        EXPECT_EQ(whole[i].c, oneByOne[i].c) << i;
        EXPECT_EQ(whole[i].d, oneByOne[i].d) << i;
    }
    EXPECT_EQ(whole[4].a, 0xDEADBEEFu);
}

// Records of two runs each, with a gap between them, are taken record by record.
TEST(FieldRuns, RecordsOfSeveralRunsAreReadRecordByRecord) {
    std::array<std::uint8_t, 14 * 3> file{};
    std::iota(file.begin(), file.end(), std::uint8_t{1});
    std::array<Sample, 3> records{};
    records[2].a = 0xDEADBEEF;
    readRecordRuns<14, sampleFront, sampleBack>(file.data(), records.data(), 2);
    EXPECT_EQ(records[0].a, 0x04030201u);
    EXPECT_EQ(records[0].bytes, (std::array<std::uint8_t, 3>{12, 13, 14}));
    EXPECT_EQ(records[1].a, 0x1211100Fu);
    EXPECT_EQ(records[1].flag, 0x1413u);
    EXPECT_EQ(records[1].b, 0x18171615u);
    EXPECT_EQ(records[1].bytes, (std::array<std::uint8_t, 3>{26, 27, 28}));
    EXPECT_EQ(records[2].a, 0xDEADBEEFu);
}

} // namespace
} // namespace kestrel
