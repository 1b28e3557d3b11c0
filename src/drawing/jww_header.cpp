// The header of a JWW drawing, every field in file order, the unused ones skipped by name.
#include "drawing/jww_header.h"

namespace kestrel {

namespace {

void readGroups(JwwArchive& in, JwwHeader& h) {
    in.U32(); // the group being written to
    for (JwwGroup& g : h.groups) {
        g.state = in.U32();
        in.U32(); // the layer being written to in this group
        g.scale = in.F64();
        in.U32(); // group protection
        for (auto& layer : g.layerStates) {
            layer = in.U32();
            in.U32(); // layer protection
        }
    }
}

// Dimension settings, printer, grid: nothing of them reaches the tables.
void skipSettingsBeforeNames(JwwArchive& in) {
    in.SkipU32(14); // unused words
    in.SkipU32(5);  // dimension settings
    in.SkipU32(1);  // unused word
    in.SkipU32(1);  // the widest line drawn
    in.SkipF64(3);  // printer origin x, y and scale
    in.SkipU32(2);  // printer turn and grid mode
    in.SkipF64(5);  // grid spacing and origin
}

void readNames(JwwArchive& in, JwwHeader& h) {
    for (auto& name : h.layerNames) in.String(name);
    for (auto& name : h.groupNames) in.String(name);
}

void skipViewSettings(JwwArchive& in, std::uint32_t v) {
    in.SkipF64(2), in.SkipU32(1), in.SkipF64(1); // shadow levels, latitude, hours flag
    if (v >= 300) in.SkipF64(2);                 // sky-map level and diameter
    in.SkipU32(1);                               // 2.5D unit flag
    in.SkipF64(6);                               // the saved view and the remembered range
    if (v >= 300) {
        for (int i = 0; i < 8; ++i) in.SkipF64(3), in.SkipU32(1);   // mark-jump views
        in.SkipF64(3), in.SkipU32(1), in.SkipF64(3), in.SkipU32(1); // text background
    } else {
        in.SkipF64(4 * 3);
    }
    in.SkipF64(11); // parallel-line distances and end offset
}

void readPens(JwwArchive& in, JwwHeader& h) {
    for (auto& colour : h.penColours) {
        colour = in.U32();
        in.U32(); // screen width
    }
    for (int pen = 0; pen < 10; ++pen) in.SkipU32(2), in.SkipF64(1); // printer colour, width, dot
    in.SkipU32(8 * 4);                                               // line types 2-9
    in.SkipU32(5 * 5);                                               // random lines 11-15
    in.SkipU32(4 * 4);                                               // double-length types 16-19
    in.SkipU32(11); // point, drawing-order and printing flags
    in.SkipU32(5);  // drawing time, 2.5D eye flags and horizontal angles
    in.SkipF64(5);  // 2.5D eye heights, distances and vertical angle
    in.SkipF64(4);  // last line length, box size and circle radius
    in.SkipU32(2);  // solid colour flag and default solid colour
}

void readSxfTables(JwwArchive& in, JwwHeader& h) {
    h.hasSxfColours = true;
    for (auto& colour : h.sxfColours) {
        colour = in.U32();
        in.U32(); // screen width
    }
    for (int i = 0; i < 257; ++i) in.SkipString(), in.SkipU32(2), in.SkipF64(1);
    in.SkipU32(33 * 4); // SXF line-type patterns
    for (int i = 0; i < 33; ++i) in.SkipString(), in.SkipU32(1), in.SkipF64(10);
}

void readTextStyles(JwwArchive& in, JwwHeader& h) {
    for (JwwTextStyle& s : h.textStyles) {
        s.width = in.F64(), s.height = in.F64(), s.spacing = in.F64();
        s.colour = in.U32();
    }
    in.SkipF64(3), in.SkipU32(2); // the current text's size, spacing, colour and style
    in.SkipF64(2), in.SkipU32(1); // text arranging pitch and count, offset flag
    in.SkipF64(6);                // reference-point offsets
}

} // namespace

bool startsWithJwwSignature(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < JwwSignature.size()) return false;
    for (std::size_t i = 0; i < JwwSignature.size(); ++i)
        if (bytes[i] != static_cast<std::uint8_t>(JwwSignature[i])) return false;
    return true;
}

JwwHeaderStatus readJwwHeader(JwwArchive& in, JwwHeader& h) {
    const std::string signature = in.raw().Bytes(JwwSignature.size());
    if (signature != JwwSignature) return JwwHeaderStatus::NotJww;
    h.version = in.U32();
    if (in.failed()) return JwwHeaderStatus::Truncated;
    if (h.version < JwwOldestVersion || h.version > JwwNewestVersion)
        return JwwHeaderStatus::UnknownVersion;
    in.SkipString(); // the memo
    h.paper = in.U32();
    readGroups(in, h);
    skipSettingsBeforeNames(in);
    readNames(in, h);
    skipViewSettings(in, h.version);
    readPens(in, h);
    if (h.version >= 420) readSxfTables(in, h);
    readTextStyles(in, h);
    return in.failed() ? JwwHeaderStatus::Truncated : JwwHeaderStatus::Ok;
}

} // namespace kestrel
