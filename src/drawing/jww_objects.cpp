// The object stream of a JWW file: tags, the one archive-wide index, and every entity class.
#include "drawing/jww_objects.h"

#include <algorithm>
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
        : in_(in), version_(version), out_(out) {
        slots_.push_back(Slot::Object); // index 0 is the null object
    }

    bool readEntityList(std::vector<JwwEntity>& list);
    bool readTopLevel(JwwEntitySink& sink);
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
    bool newClass(Slot& slot);
    bool classAt(std::uint32_t index, Slot& slot);
    bool readBase(JwwBase& b);
    bool readDoubles(JwwEntity& e, int first, int n);
    bool readLine(JwwEntity& e);
    bool readArc(JwwEntity& e);
    bool readPoint(JwwEntity& e);
    bool readText(JwwEntity& e);
    bool readBlock(JwwEntity& e);
    bool skipSolid();
    bool readDimension(std::vector<JwwEntity>& list);
    bool readEntity(Slot slot, std::vector<JwwEntity>& list);
    bool readDefinition();

    JwwArchive& in_;
    std::uint32_t version_;
    JwwObjects& out_;
    std::vector<Slot> slots_; // by archive index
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
        slots_.push_back(slot);
        return true;
    }
    return fail(JwwStreamProblem::UnknownClass);
}

bool StreamReader::classAt(std::uint32_t index, Slot& slot) {
    if (index == 0 || index >= slots_.size() || slots_[index] == Slot::Object)
        return fail(JwwStreamProblem::BadReference);
    slot = slots_[index];
    return true;
}

// The tag before every object. Each object read takes the next index of the archive, after
// the index its class takes when the class is new.
bool StreamReader::readTag(Slot& slot, bool& isNull) {
    isNull = false;
    const std::uint16_t tag = in_.U16();
    if (in_.failed()) return fail(JwwStreamProblem::Truncated);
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
    if (ok) slots_.push_back(Slot::Object);
    return ok;
}

// The base and the doubles after it are taken as one span and decoded from it: checking each
// field against the end of the file costs more than the reading itself.
bool StreamReader::readBase(JwwBase& b) {
    const bool width = version_ >= 351;
    const auto r = in_.Span(width ? 15 : 13);
    if (r.empty()) return fail(JwwStreamProblem::Truncated);
    std::size_t k = 0;
    b.curve = JwwArchive::U32At(r, k), k += 4;
    b.penStyle = r[k], k += 1;
    b.penColour = JwwArchive::U16At(r, k), k += 2;
    if (width) b.penWidth = JwwArchive::U16At(r, k), k += 2;
    b.layer = JwwArchive::U16At(r, k), k += 2;
    b.group = JwwArchive::U16At(r, k), k += 2;
    b.flags = JwwArchive::U16At(r, k);
    if (b.layer > 15 || b.group > 15) return fail(JwwStreamProblem::LayerOutOfRange);
    return true;
}

bool StreamReader::readDoubles(JwwEntity& e, int first, int n) {
    const auto r = in_.Span(8 * static_cast<std::size_t>(n));
    if (r.empty()) return fail(JwwStreamProblem::Truncated);
    for (int i = 0; i < n; ++i)
        e.v[first + i] = JwwArchive::F64At(r, 8 * static_cast<std::size_t>(i));
    return true;
}

bool StreamReader::readLine(JwwEntity& e) {
    e.kind = JwwKind::Line;
    return readBase(e.base) && readDoubles(e, 0, 4);
}

bool StreamReader::readArc(JwwEntity& e) {
    e.kind = JwwKind::Arc;
    if (!readBase(e.base) || !readDoubles(e, 0, 7)) return false;
    e.number = in_.U32();
    return !truncated();
}

// A point written with pen style 100 carries a marker: its code, turn and scale follow.
bool StreamReader::readPoint(JwwEntity& e) {
    e.kind = JwwKind::Point;
    if (!readBase(e.base) || !readDoubles(e, 0, 2)) return false;
    e.number = in_.U32();
    if (e.base.penStyle == 100) {
        in_.U32();      // marker code
        in_.SkipF64(2); // marker turn and scale
    }
    return !truncated();
}

bool StreamReader::readText(JwwEntity& e) {
    e.kind = JwwKind::Text;
    if (!readBase(e.base) || !readDoubles(e, 0, 4)) return false;
    e.number = in_.U32();
    if (!readDoubles(e, 4, 4)) return false;
    in_.SkipString(); // font name
    e.text = in_.String();
    return !truncated();
}

bool StreamReader::readBlock(JwwEntity& e) {
    e.kind = JwwKind::Block;
    if (!readBase(e.base) || !readDoubles(e, 0, 5)) return false;
    e.number = in_.U32();
    return !truncated();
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
bool StreamReader::readDimension(std::vector<JwwEntity>& list) {
    JwwBase own;
    if (!readBase(own)) return false;
    JwwEntity line, text;
    if (!readLine(line) || !readText(text)) return false;
    list.push_back(std::move(line));
    list.push_back(std::move(text));
    if (version_ < 420) return true;
    in_.U16(); // SXF mode
    for (int i = 0; i < 2; ++i) {
        JwwEntity extension;
        if (!readLine(extension)) return false;
        list.push_back(std::move(extension));
    }
    for (int i = 0; i < 4; ++i) {
        JwwEntity point;
        if (!readPoint(point)) return false;
    }
    return true;
}

bool StreamReader::readEntity(Slot slot, std::vector<JwwEntity>& list) {
    if (slot == Slot::Solid) return skipSolid();
    if (slot == Slot::Dimension) return readDimension(list);
    if (slot == Slot::List) return fail(JwwStreamProblem::WrongKind);
    JwwEntity e;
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
    if (ok) list.push_back(std::move(e));
    return ok;
}

// The count decides how many objects follow; each takes at least its two tag bytes, so a
// lying count ends at the end of the file, not in an endless loop.
bool StreamReader::readEntityList(std::vector<JwwEntity>& list) {
    const std::uint32_t count = in_.Count();
    if (in_.failed()) return fail(JwwStreamProblem::Truncated);
    // Room for as many entities as the bytes left can hold, and no more than the count says.
    list.reserve(list.size() + std::min<std::size_t>(count, in_.remaining() / SmallestEntity));
    for (std::uint32_t i = 0; i < count; ++i) {
        Slot slot{};
        bool isNull = false;
        if (!readTag(slot, isNull)) return false;
        if (!isNull && !readEntity(slot, list)) return false;
    }
    return true;
}

// The same as readEntityList, each entity handed on as soon as it is read.
bool StreamReader::readTopLevel(JwwEntitySink& sink) {
    const std::uint32_t count = in_.Count();
    if (in_.failed()) return fail(JwwStreamProblem::Truncated);
    std::vector<JwwEntity> read; // one entity, or the parts of one dimension
    for (std::uint32_t i = 0; i < count; ++i) {
        Slot slot{};
        bool isNull = false;
        if (!readTag(slot, isNull)) return false;
        if (isNull) continue;
        if (!readEntity(slot, read)) return false;
        for (JwwEntity& e : read) sink.take(e);
        read.clear();
    }
    return true;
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
                               JwwEntitySink* topLevel) {
    StreamReader reader(in, version, out);
    const bool listRead =
        topLevel ? reader.readTopLevel(*topLevel) : reader.readEntityList(out.entities);
    if (listRead && reader.readBlockList() && version >= 700) reader.readImages();
    return reader.result();
}

} // namespace kestrel
