// The object stream of a JWW file: the entity list, the block definitions and the images.
#pragma once

#include "drawing/jww_archive.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kestrel {

// The fields every entity and block definition begins with.
struct JwwBase {
    std::uint32_t curve = 0;   // curve attribute: groups the pieces of one polyline
    std::uint8_t penStyle = 0; // line type; the reference point of a text; 100 a marked point
    std::uint16_t penColour = 0;
    std::uint16_t penWidth = 0; // only in files of version 351 and later
    std::uint16_t layer = 0, group = 0;
    std::uint16_t flags = 0;
};

enum class JwwKind : std::uint8_t { Line, Arc, Point, Text, Block };

// One element as the file holds it. The values by kind:
//   Line  v[0..3] x1, y1, x2, y2
//   Arc   v[0..6] cx, cy, radius, start, signed sweep, tilt (radians), flatness; number = full
//   Point v[0..1] x, y; number = temporary-point flag
//   Text  v[0..7] x1, y1, x2, y2 (base line), size x, size y, spacing, angle (degrees);
//         number = text type (style 1-10 or 0, plus 10000/20000 for italic and bold)
//   Block v[0..4] insertion x, y, scale x, scale y, rotation (radians); number = definition
// Dimensions arrive as their line, their text and their two extension lines; solids and
// images are read past and not kept.
struct JwwEntity {
    JwwKind kind = JwwKind::Line;
    JwwBase base;
    std::array<double, 8> v{};
    std::uint32_t number = 0;
    std::string text; // Shift-JIS
};

struct JwwBlockDefinition {
    std::uint32_t number = 0;
    std::string name; // Shift-JIS, with any "@@SfigorgFlag@@k" suffix as stored
    std::vector<JwwEntity> entities;
};

struct JwwObjects {
    std::vector<JwwEntity> entities;
    std::vector<JwwBlockDefinition> blocks;
    std::size_t solids = 0;
    std::size_t images = 0;
};

enum class JwwStreamProblem {
    None,
    Truncated,      // the file ends inside the stream
    UnknownClass,   // a class name that no entity kind has
    BadReference,   // an object back-reference, or a class index never declared
    WrongKind,      // a block definition among the entities, or an entity among the definitions
    LayerOutOfRange // a layer or a group above 15
};

struct JwwStreamResult {
    JwwStreamProblem problem = JwwStreamProblem::None;
    std::size_t offset = 0; // where the problem was found
};

class JwwTableWriter;

// Reads both lists and the image section from where the header ended. With a table writer,
// the entities of the top-level list go straight into its tables instead of into
// out.entities: a large drawing is then never held twice.
JwwStreamResult readJwwObjects(JwwArchive& in, std::uint32_t version, JwwObjects& out,
                               JwwTableWriter* topLevel = nullptr);

} // namespace kestrel
