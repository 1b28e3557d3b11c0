// The object stream of a JWW file: tags, the one archive-wide index, and every entity class.
#include "drawing/jww_objects.h"

#include "drawing/jww_table_writer.h"
#include "platform/text_encoding.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace kestrel {

namespace {

// What an index of the archive stands for: an object, or a class of one of these kinds.
enum class Slot : std::uint8_t { Object, Line, Arc, Point, Text, Solid, Block, Dimension, List };

struct ClassName {
    std::string_view name;
    Slot slot;
};

constexpr ClassName ClassNames[] = {
    {"CDataSen", Slot::Line},         {"CDataEnko", Slot::Arc},    {"CDataTen", Slot::Point},
    {"CDataMoji", Slot::Text},        {"CDataSolid", Slot::Solid}, {"CDataBlock", Slot::Block},
    {"CDataSunpou", Slot::Dimension}, {"CDataList", Slot::List},
};

constexpr std::uint16_t NullTag = 0x0000;
constexpr std::uint16_t NewClassTag = 0xFFFF;
constexpr std::uint16_t BigTag = 0x7FFF;
constexpr std::uint16_t ClassTagBit = 0x8000;
constexpr std::uint32_t BigClassBit = 0x80000000u;
// No class name of the format is longer; a longer one cannot be known.
constexpr std::uint16_t LongestClassName = 32;
// A point: its tag, the shortest base and two doubles and a word.
constexpr std::size_t SmallestEntity = 2 + 13 + 16 + 4;

class StreamReader {
  public:
    StreamReader(JwwArchive& in, std::uint32_t version, JwwObjects& out)
        : in_(in), version_(version), out_(out) {}

    bool readEntityList(std::vector<JwwEntity>& list);
    bool readTopLevel(JwwTableWriter& w);
    bool readBlockList();
    bool readImages();
    JwwStreamResult result() const { return {problem_, problemOffset_}; }

  private:
    bool fail(JwwStreamProblem p) {
        if (problem_ == JwwStreamProblem::None) {
            problem_ = p;
            problemOffset_ = in_.position();
        }
        in_.fail();
        return false;
    }
    bool truncated() { return in_.failed() ? fail(JwwStreamProblem::Truncated) : false; }
    bool readTag(Slot& slot, bool& isNull);
    bool readOtherTag(std::uint16_t tag, Slot& slot, bool& isNull);
    bool newClass(Slot& slot);
    bool classAt(std::uint32_t index, Slot& slot);
    bool findClass(std::uint32_t index, Slot& slot);
    struct ClassIndex;
    const ClassIndex* lookUpClass(std::uint32_t index);
    std::size_t baseSize() const;
    bool decodeBase(std::span<const std::uint8_t> r, JwwBase& b) const;
    bool readBase(JwwBase& b);
    template <int N, bool Word, int M> bool readFixed(JwwEntity& e);
    bool readFixedByField(JwwEntity& e, int n, bool word, int m);
    bool readDoubles(JwwEntity& e, int first, int n);
    bool readLine(JwwEntity& e);
    bool readArc(JwwEntity& e);
    bool readPoint(JwwEntity& e);
    bool readText(JwwEntity& e);
    bool readBlock(JwwEntity& e);
    bool skipSolid();
    template <class Emit> bool readDimension(Emit&& emit);
    template <class Emit> bool readEntity(Slot slot, Emit&& emit);
    template <class Emit> bool readList(std::uint32_t count, Emit&& emit);
    bool readCount(std::uint32_t& count);
    bool readDefinition();
    template <bool Wide> bool readTopLevelList(std::uint32_t count, JwwTableWriter& w);
    template <bool Wide> std::uint32_t readQuickRun(std::uint32_t limit, JwwTableWriter& w);
    template <bool Wide>
    std::uint32_t readQuickSame(const std::uint8_t*& p, const std::uint8_t* end,
                                std::uint32_t limit, JwwTableWriter& w);

    JwwArchive& in_;
    std::uint32_t version_;
    JwwObjects& out_;
    // The classes by the archive index each took, in rising order. Objects take indices too
    // but are never referred to, so only the next index is counted for them.
    struct ClassIndex {
        std::uint64_t index;
        Slot slot;
    };
    std::vector<ClassIndex> classes_;
    // The classes looked up last, by the low bits of their index: a list refers to a handful
    // of classes over and over.
    std::array<ClassIndex, 8> recent_{};
    std::uint64_t nextIndex_ = 1; // index 0 is the null object
    // Each entity is read into this one and handed on: its text keeps its room from one
    // entity to the next instead of being allocated and freed for every one.
    JwwEntity scratch_;
    JwwStreamProblem problem_ = JwwStreamProblem::None;
    std::size_t problemOffset_ = 0;
};

bool StreamReader::newClass(Slot& slot) {
    in_.U16(); // schema: the version that wrote the class
    const std::uint16_t length = in_.U16();
    if (in_.failed()) return fail(JwwStreamProblem::Truncated);
    if (length > LongestClassName) return fail(JwwStreamProblem::UnknownClass);
    const std::string name = in_.raw().Bytes(length);
    if (in_.failed()) return fail(JwwStreamProblem::Truncated);
    for (const ClassName& c : ClassNames) {
        if (c.name != name) continue;
        slot = c.slot;
        classes_.push_back({nextIndex_++, slot});
        return true;
    }
    return fail(JwwStreamProblem::UnknownClass);
}

// A file may declare the same class again and again, so the look-up is a binary search, not
// a walk that a hostile file could make quadratic.
bool StreamReader::classAt(std::uint32_t index, Slot& slot) {
    const ClassIndex& cached = recent_[index % recent_.size()];
    if (cached.index == index && index != 0) {
        slot = cached.slot;
        return true;
    }
    return findClass(index, slot);
}

bool StreamReader::findClass(std::uint32_t index, Slot& slot) {
    const ClassIndex* found = lookUpClass(index);
    if (!found) return fail(JwwStreamProblem::BadReference);
    slot = found->slot;
    return true;
}

// The class declared at index, kept among the recent ones; null when none was.
const StreamReader::ClassIndex* StreamReader::lookUpClass(std::uint32_t index) {
    const auto found =
        std::lower_bound(classes_.begin(), classes_.end(), index,
                         [](const ClassIndex& c, std::uint64_t i) { return c.index < i; });
    if (found == classes_.end() || found->index != index) return nullptr;
    return &(recent_[index % recent_.size()] = *found);
}

// The tag before every object. Each object read takes the next index of the archive, after
// the index its class takes when the class is new. The usual tag, a class looked up a moment
// ago, is settled here; every other one in readOtherTag, kept out of line so that this path
// stays short.
bool StreamReader::readTag(Slot& slot, bool& isNull) {
    isNull = false;
    const std::uint16_t tag = in_.U16();
    if (in_.failed()) return fail(JwwStreamProblem::Truncated);
    if (tag & ClassTagBit && tag != NewClassTag) {
        const std::uint32_t index = tag & ~ClassTagBit;
        const ClassIndex& cached = recent_[index % recent_.size()];
        if (cached.index == index && index != 0) {
            slot = cached.slot;
            ++nextIndex_;
            return true;
        }
    }
    return readOtherTag(tag, slot, isNull);
}

[[gnu::noinline]] bool StreamReader::readOtherTag(std::uint16_t tag, Slot& slot, bool& isNull) {
    bool ok = false;
    if (tag == NullTag) {
        isNull = true;
        return true;
    } else if (tag == NewClassTag) {
        ok = newClass(slot);
    } else if (tag == BigTag) {
        const std::uint32_t big = in_.U32();
        if (in_.failed()) return fail(JwwStreamProblem::Truncated);
        if (!(big & BigClassBit)) return fail(JwwStreamProblem::BadReference);
        ok = classAt(big & ~BigClassBit, slot);
    } else if (tag & ClassTagBit) {
        ok = classAt(tag & ~ClassTagBit, slot);
    } else {
        return fail(JwwStreamProblem::BadReference); // Jw_cad never writes one in these lists
    }
    if (ok) ++nextIndex_;
    return ok;
}

std::size_t StreamReader::baseSize() const {
    return version_ >= 351 ? 15 : 13;
}

// The base decoded from the front of a span already taken whole; false for a layer or group
// out of range, which the caller reports.
bool StreamReader::decodeBase(std::span<const std::uint8_t> r, JwwBase& b) const {
    const bool width = version_ >= 351;
    std::size_t k = 0;
    b.curve = JwwArchive::U32At(r, k), k += 4;
    b.penStyle = r[k], k += 1;
    b.penColour = JwwArchive::U16At(r, k), k += 2;
    b.penWidth = width ? JwwArchive::U16At(r, k) : 0;
    k += width ? 2 : 0;
    b.layer = JwwArchive::U16At(r, k), k += 2;
    b.group = JwwArchive::U16At(r, k), k += 2;
    b.flags = JwwArchive::U16At(r, k);
    return b.layer <= 15 && b.group <= 15;
}

bool StreamReader::readBase(JwwBase& b) {
    const auto r = in_.Span(baseSize());
    if (r.empty()) return fail(JwwStreamProblem::Truncated);
    return decodeBase(r, b) || fail(JwwStreamProblem::LayerOutOfRange);
}

bool StreamReader::readDoubles(JwwEntity& e, int first, int n) {
    const auto r = in_.Span(8 * static_cast<std::size_t>(n));
    if (r.empty()) return fail(JwwStreamProblem::Truncated);
    for (int i = 0; i < n; ++i)
        e.v[first + i] = JwwArchive::F64At(r, 8 * static_cast<std::size_t>(i));
    return true;
}

// The fixed front every entity class has: the base, n doubles, the class's word (when it has
// one) and m more doubles. When the file holds all of it, it is taken as one span and decoded
// from it: checking each field against the end of the file costs more than the decoding. Near
// the end it is read field by field, so that a file cut inside reports the very offset it ends
// at; a layer out of range reports the offset after the base either way.
// The counts are template arguments so that each class's decoding is straight-line code.
template <int N, bool Word, int M> bool StreamReader::readFixed(JwwEntity& e) {
    static_assert(N + M <= std::tuple_size_v<decltype(e.v)>);
    const std::size_t base = baseSize();
    const std::size_t total = base + 8 * (N + M) + (Word ? 4 : 0);
    e.number = 0;
    for (std::size_t i = N + M; i < e.v.size(); ++i) e.v[i] = 0;
    if (in_.remaining() < total) return readFixedByField(e, N, Word, M);
    const std::size_t start = in_.position();
    const auto r = in_.Span(total);
    if (!decodeBase(r, e.base)) {
        in_.raw().seek(start + base);
        return fail(JwwStreamProblem::LayerOutOfRange);
    }
    const auto fields = r.subspan(base);
    for (int i = 0; i < N; ++i) e.v[i] = JwwArchive::F64At(fields, 8 * i);
    if constexpr (Word) e.number = JwwArchive::U32At(fields, 8 * N);
    for (int i = N; i < N + M; ++i) e.v[i] = JwwArchive::F64At(fields, 8 * i + (Word ? 4 : 0));
    return true;
}

bool StreamReader::readFixedByField(JwwEntity& e, int n, bool word, int m) {
    if (!readBase(e.base) || !readDoubles(e, 0, n)) return false;
    if (word) e.number = in_.U32();
    if (truncated()) return false;
    return m == 0 || readDoubles(e, n, m);
}

bool StreamReader::readLine(JwwEntity& e) {
    e.kind = JwwKind::Line;
    e.text.clear();
    return readFixed<4, false, 0>(e);
}

bool StreamReader::readArc(JwwEntity& e) {
    e.kind = JwwKind::Arc;
    e.text.clear();
    return readFixed<7, true, 0>(e);
}

// A point written with pen style 100 carries a marker: its code, turn and scale follow.
bool StreamReader::readPoint(JwwEntity& e) {
    e.kind = JwwKind::Point;
    e.text.clear();
    if (!readFixed<2, true, 0>(e)) return false;
    if (e.base.penStyle == 100) {
        in_.U32();      // marker code
        in_.SkipF64(2); // marker turn and scale
    }
    return !truncated();
}

bool StreamReader::readText(JwwEntity& e) {
    e.kind = JwwKind::Text;
    if (!readFixed<4, true, 4>(e)) return false;
    in_.SkipString(); // font name
    in_.String(e.text);
    return !truncated();
}

bool StreamReader::readBlock(JwwEntity& e) {
    e.kind = JwwKind::Block;
    e.text.clear();
    return readFixed<5, true, 0>(e);
}

// Four corners, or a circle solid's eight values; pen colour 10 adds its own RGB colour.
bool StreamReader::skipSolid() {
    JwwBase b;
    if (!readBase(b)) return false;
    in_.SkipF64(8);
    if (b.penColour == 10) in_.U32();
    ++out_.solids;
    return !truncated();
}

// A dimension holds its parts by value, without tags: a line and a text, and from version
// 420 two extension lines and four points (arrow ends and reference points, not kept).
template <class Emit> bool StreamReader::readDimension(Emit&& emit) {
    JwwBase own;
    if (!readBase(own)) return false;
    if (!readLine(scratch_)) return false;
    emit(scratch_);
    if (!readText(scratch_)) return false;
    emit(scratch_);
    if (version_ < 420) return true;
    in_.U16(); // SXF mode
    for (int i = 0; i < 2; ++i) {
        if (!readLine(scratch_)) return false;
        emit(scratch_);
    }
    for (int i = 0; i < 4; ++i)
        if (!readPoint(scratch_)) return false;
    return true;
}

template <class Emit> bool StreamReader::readEntity(Slot slot, Emit&& emit) {
    if (slot == Slot::Solid) return skipSolid();
    if (slot == Slot::Dimension) return readDimension(emit);
    if (slot == Slot::List) return fail(JwwStreamProblem::WrongKind);
    JwwEntity& e = scratch_;
    bool ok = false;
    switch (slot) {
    case Slot::Line:
        ok = readLine(e);
        break;
    case Slot::Arc:
        ok = readArc(e);
        break;
    case Slot::Point:
        ok = readPoint(e);
        break;
    case Slot::Text:
        ok = readText(e);
        break;
    case Slot::Block:
        ok = readBlock(e);
        break;
    default:
        break;
    }
    if (ok) emit(e);
    return ok;
}

bool StreamReader::readCount(std::uint32_t& count) {
    count = in_.Count();
    return in_.failed() ? fail(JwwStreamProblem::Truncated) : true;
}

// The count decides how many objects follow; each takes at least its two tag bytes, so a
// lying count ends at the end of the file, not in an endless loop.
template <class Emit> bool StreamReader::readList(std::uint32_t count, Emit&& emit) {
    for (std::uint32_t i = 0; i < count; ++i) {
        Slot slot{};
        bool isNull = false;
        if (!readTag(slot, isNull)) return false;
        if (!isNull && !readEntity(slot, emit)) return false;
    }
    return true;
}

bool StreamReader::readEntityList(std::vector<JwwEntity>& list) {
    std::uint32_t count = 0;
    if (!readCount(count)) return false;
    // Room for as many entities as the bytes left can hold, and no more than the count says.
    list.reserve(list.size() + std::min<std::size_t>(count, in_.remaining() / SmallestEntity));
    return readList(count, [&list](const JwwEntity& e) { list.push_back(e); });
}

// Each entity of the top-level list goes to the tables as soon as it is read.
bool StreamReader::readTopLevel(JwwTableWriter& w) {
    std::uint32_t count = 0;
    if (!readCount(count)) return false;
    return version_ >= 351 ? readTopLevelList<true>(count, w) : readTopLevelList<false>(count, w);
}

template <bool Wide> bool StreamReader::readTopLevelList(std::uint32_t count, JwwTableWriter& w) {
    const auto take = [&w](JwwEntity& e) { w.take(e); };
    for (std::uint32_t i = 0; i < count; ++i) {
        i += readQuickRun<Wide>(count - i, w);
        if (i == count) break;
        Slot slot{};
        bool isNull = false;
        if (!readTag(slot, isNull)) return false;
        if (!isNull && !readEntity(slot, take)) return false;
    }
    return true;
}

namespace quick {

using A = JwwArchive;

// The base at p, of a file whose version has (Wide) or lacks the pen width; false for a layer
// or group out of range.
template <bool Wide> bool decodeBase(const std::uint8_t* p, JwwBase& b) {
    constexpr std::size_t k = Wide ? 9 : 7;
    b.curve = A::U32At(p);
    b.penStyle = p[4];
    b.penColour = A::U16At(p + 5);
    b.penWidth = Wide ? A::U16At(p + 7) : 0;
    b.layer = A::U16At(p + k);
    b.group = A::U16At(p + k + 2);
    b.flags = A::U16At(p + k + 4);
    return (b.layer <= 15) & (b.group <= 15);
}

// A string in one of the two short forms at p, with `left` bytes from p to the end: a length
// byte and CP932 bytes, or the UTF-16 marker, a length byte and that many units. Its bytes
// start at `units`; 0 when the string is of another form or runs past the end, else the bytes
// it takes.
struct ShortString {
    const std::uint8_t* units = nullptr;
    std::size_t length = 0; // in bytes
    bool unicode = false;
};

inline std::size_t shortString(const std::uint8_t* p, std::size_t left, ShortString& s) {
    if (left < 4) return 0;
    std::size_t prefix = 1;
    s.length = p[0];
    s.unicode = p[0] == 0xFF;
    if (s.unicode) {
        if (p[1] != 0xFE || p[2] != 0xFF || p[3] == 0xFF) return 0;
        s.length = 2 * std::size_t{p[3]}, prefix = 4;
    }
    if (left - prefix < s.length) return 0;
    s.units = p + prefix;
    return prefix + s.length;
}

// A text: its fixed fields, the font name (not kept) and the string, converted straight into
// the table's slot.
template <std::size_t Front>
std::size_t text(const std::uint8_t* p, std::size_t left, const JwwBase& base, JwwTableWriter& w,
                 JwwCursor& c) {
    constexpr std::size_t Fixed = Front + 68;
    ShortString font, text;
    if (left < Fixed) return 0;
    const std::size_t fontBytes = shortString(p + Fixed, left - Fixed, font);
    if (fontBytes == 0) return 0;
    const std::size_t textBytes =
        shortString(p + Fixed + fontBytes, left - Fixed - fontBytes, text);
    if (textBytes == 0) return 0;
    const std::uint8_t* f = p + Front;
    // The text type stands between the base line's four doubles and the other four.
    const JwwRecordDoubles<4> v{f};
    if (std::string* slot = w.text(c, base, v, A::U32At(f + 32))) {
        if (text.unicode)
            w.utf16String(c, slot, {text.units, text.length});
        else
            slot->assign(reinterpret_cast<const char*>(text.units), text.length);
    }
    return Fixed + fontBytes + textBytes;
}

// One entity of class S whose tag has been read, at p with `left` bytes before the end: the
// bytes it took, or 0 when it is not one of the common case.
template <bool Wide, Slot S>
std::size_t entity(const std::uint8_t* p, std::size_t left, JwwTableWriter& w, JwwCursor& c) {
    constexpr std::size_t Front = 2 + (Wide ? 15 : 13); // the tag and the base
    if (left < Front) return 0;
    JwwBase base;
    if (!decodeBase<Wide>(p + 2, base)) return 0;
    const std::uint8_t* f = p + Front;
    const JwwRecordDoubles<> v{f};
    if constexpr (S == Slot::Line) {
        if (left < Front + 32) return 0;
        w.line(c, base, v);
        return Front + 32;
    } else if constexpr (S == Slot::Arc) {
        if (left < Front + 60) return 0;
        w.arc(c, base, v, A::U32At(f + 56));
        return Front + 60;
    } else if constexpr (S == Slot::Point) { // a marked point has a code, turn and scale more
        const std::size_t used = Front + 20 + (base.penStyle == 100 ? 20 : 0);
        if (left < used) return 0;
        w.point(c, base, v);
        return used;
    } else {
        return text<Front>(p, left, base, w, c);
    }
}

// Entities of class S one after another, each with the very tag `tag`, from p on: a drawing
// holds its elements mostly in long runs of one kind, and within a run neither the class nor
// the kind of the next one needs looking up. Each run has a loop of its own, for its own
// registers. Moves p past them and returns how many (at most `limit`) it took.
template <bool Wide, Slot S>
[[gnu::noinline]] std::uint32_t run(const std::uint8_t*& p, const std::uint8_t* end,
                                    std::uint16_t tag, std::uint32_t limit, JwwTableWriter& w) {
    const std::uint8_t* q = p;
    std::uint32_t n = 0;
    JwwCursor c = w.cursor();
    while (n < limit && end - q >= 2 && A::U16At(q) == tag) {
        const std::size_t used = entity<Wide, S>(q, static_cast<std::size_t>(end - q), w, c);
        if (used == 0) break;
        q += used, ++n;
    }
    w.resume(c);
    p = q;
    return n;
}

} // namespace quick

// The common case of the top-level list, decoded straight into the tables: entities of a class
// looked up a moment ago, wholly inside the file, their layers in range, their strings short.
// The run stops before any other entity, having touched nothing of it, so that every problem
// is found, and reported at its offset, by the field-by-field reader alone. Returns how many
// entities (at most `limit`) it took.
template <bool Wide>
std::uint32_t StreamReader::readQuickRun(std::uint32_t limit, JwwTableWriter& w) {
    const auto rest = in_.rest();
    const std::uint8_t* const begin = rest.data();
    const std::uint8_t* const end = begin + rest.size();
    const std::uint8_t* p = begin;
    std::uint32_t done = 0;
    while (done < limit) {
        const std::uint32_t taken = readQuickSame<Wide>(p, end, limit - done, w);
        if (taken == 0) break;
        done += taken;
    }
    in_.Skip(static_cast<std::size_t>(p - begin));
    nextIndex_ += done;
    return done;
}

// The entity at p and those right after it with the same tag; moves p past them and returns
// how many it took, 0 when the one at p is not of the common case.
template <bool Wide>
std::uint32_t StreamReader::readQuickSame(const std::uint8_t*& p, const std::uint8_t* end,
                                          std::uint32_t limit, JwwTableWriter& w) {
    if (end - p < 2) return 0;
    const std::uint16_t tag = JwwArchive::U16At(p);
    const std::uint32_t index = tag & ~ClassTagBit;
    if (!(tag & ClassTagBit) || tag == NewClassTag || index == 0) return 0;
    // Classes whose indices share a slot of the recent ones take turns in it: the one not
    // there is looked up again, not left to the field-by-field reader.
    const ClassIndex* cached = &recent_[index % recent_.size()];
    if (cached->index != index && !(cached = lookUpClass(index))) return 0;
    switch (cached->slot) {
    case Slot::Line:
        return quick::run<Wide, Slot::Line>(p, end, tag, limit, w);
    case Slot::Arc:
        return quick::run<Wide, Slot::Arc>(p, end, tag, limit, w);
    case Slot::Point:
        return quick::run<Wide, Slot::Point>(p, end, tag, limit, w);
    case Slot::Text:
        return quick::run<Wide, Slot::Text>(p, end, tag, limit, w);
    default:
        return 0;
    }
}

// A definition's own index is taken before its nested list is read.
bool StreamReader::readDefinition() {
    JwwBase base;
    if (!readBase(base)) return false;
    JwwBlockDefinition def;
    def.number = in_.U32();
    in_.U32();   // referenced flag
    in_.Skip(4); // creation time
    def.name = in_.String();
    if (truncated()) return false;
    if (!readEntityList(def.entities)) return false;
    out_.blocks.push_back(std::move(def));
    return true;
}

bool StreamReader::readBlockList() {
    const std::uint32_t count = in_.Count();
    if (in_.failed()) return fail(JwwStreamProblem::Truncated);
    for (std::uint32_t i = 0; i < count; ++i) {
        Slot slot{};
        bool isNull = false;
        if (!readTag(slot, isNull)) return false;
        if (isNull) continue;
        if (slot != Slot::List) return fail(JwwStreamProblem::WrongKind);
        if (!readDefinition()) return false;
    }
    return true;
}

bool StreamReader::readImages() {
    const std::uint32_t count = in_.U32();
    if (in_.failed()) return fail(JwwStreamProblem::Truncated);
    for (std::uint32_t i = 0; i < count; ++i) {
        in_.SkipString(); // file name
        const std::uint32_t size = in_.U32();
        in_.Skip(size);
        if (in_.failed()) return fail(JwwStreamProblem::Truncated);
        ++out_.images;
    }
    return true;
}

} // namespace

JwwStreamResult readJwwObjects(JwwArchive& in, std::uint32_t version, JwwObjects& out,
                               JwwTableWriter* topLevel) {
    StreamReader reader(in, version, out);
    const bool listRead =
        topLevel ? reader.readTopLevel(*topLevel) : reader.readEntityList(out.entities);
    if (listRead && reader.readBlockList() && version >= 700) reader.readImages();
    return reader.result();
}

} // namespace kestrel
