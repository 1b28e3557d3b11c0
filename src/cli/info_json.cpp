// kestrel-cli info --json: format, version, paper, scales and the four element tables.
#include "cli/info_json.h"

#include "drawing/jwc_format.h"
#include "drawing/leading_number.h"
#include "platform/text_encoding.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

namespace kestrel {

namespace {

// The shortest text that reads back as the same float; JSON has no NaN or infinity.
std::string number(double v) {
    if (!std::isfinite(v)) return "null";
    char buf[32];
    // The cast to float gives the short form: 0.1 held as a float and widened would otherwise
    // print as 0.10000000149011612. to_chars writes no closing zero, so the string is cut at
    // r.ptr, and it ignores the locale, so the decimal sign is a point.
    const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<float>(v));
    return std::string(buf, r.ptr);
}

std::string quoted(std::string_view utf8) {
    std::string out = "\"";
    for (const char c : utf8) {
        // Where char is signed, the bytes of a multi-byte UTF-8 character are negative and would
        // pass the test for control characters below.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\', out += c;
        } else if (u < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", u);
            out += buf;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Rows of a table, one per line, each a JSON array of the fields `row` writes.
template <class Row>
void table(std::ostream& out, const char* name, int last, Row row, bool lastTable = false) {
    // With `last` at -1 the loop does not run and the table closes at once as [].
    out << "  \"" << name << "\": [";
    for (int i = 0; i <= last; ++i) out << (i ? ",\n    [" : "\n    [") << row(i) << ']';
    out << (last >= 0 ? "\n  ]" : "]") << (lastTable ? "\n" : ",\n");
}

std::string join(std::initializer_list<std::string> fields) {
    std::string s;
    // The separator depends on the text so far, so the first field must not be empty. Callers pass
    // numbers or quoted texts, which have at least one character.
    for (const auto& f : fields) s += (s.empty() ? "" : ", ") + f;
    return s;
}

} // namespace

long formatVersion(const DrawingTables& t) {
    return t.Format == DrawingFormat::Jww ? static_cast<long>(t.FormatVersion) : t.FileVariant;
}

const char* formatName(const DrawingTables& t) {
    return t.Format == DrawingFormat::Jww ? "JWW" : "JWC";
}

long paperCode(const DrawingTables& t) {
    // A JWW drawing has its paper in a field of its own; for JWC the number is taken from the
    // header line, and any fraction is dropped.
    if (t.Format == DrawingFormat::Jww) return t.SourcePaper;
    return static_cast<long>(leadingNumber(t.HeaderLines[jwc::PaperCodeField]));
}

void printDrawingJson(std::ostream& out, const DrawingTables& t) {
    // `last` is an index, so a counter equal to the capacity is cut to capacity - 1, the last row
    // that exists. The -1 of an empty table passes unchanged.
    const auto clampLast = [](int last, int capacity) {
        return last < capacity ? last : capacity - 1;
    };
    out << "{\n  \"format\": " << quoted(formatName(t)) << ",\n  \"version\": " << formatVersion(t)
        << ",\n  \"paper\": " << paperCode(t)
        << ",\n  \"sheetWidth\": " << number(leadingNumber(t.HeaderLines[jwc::SheetWidthField]))
        << ",\n  \"groupScales\": [";
    for (int g = 0; g < 16; ++g) out << (g ? ", " : "") << number(t.GroupScale[g]);
    out << "],\n";
    table(out, "lines", clampLast(t.LineLast, MaxLines), [&](int i) {
        const LineRecord& l = t.LineTable[i];
        // Rows carry no field names, so the order of the columns is what a consumer of the JSON
        // relies on; the same holds for the tables below.
        return join({number(l.x1), number(l.y1), number(l.x2), number(l.y2),
                     std::to_string(l.lineType), std::to_string(l.pen), std::to_string(l.layer)});
    });
    table(out, "arcs", clampLast(t.ArcLast, MaxArcs), [&](int i) {
        const ArcRecord& a = t.ArcTable[i];
        // The stored values are scaled: a flatness of 5000 prints as 0.5, and a tilt of 2949120 as
        // 45. The divisors are floating-point, so fractions survive.
        return join({number(a.cx), number(a.cy), number(a.radius), number(a.flatness / 10000.0),
                     number(a.tilt / 65536.0), number(a.startAngle / 65536.0),
                     number(a.endAngle / 65536.0), std::to_string(a.pen), std::to_string(a.layer)});
    });
    table(out, "texts", clampLast(t.TextLast, MaxTexts), [&](int i) {
        const TextRecord& x = t.TextTable[i];
        // The text is converted before it is quoted, because the second byte of a Shift_JIS
        // character can equal a backslash and would be escaped by mistake.
        return join({number(x.x1), number(x.y1), number(x.x2), number(x.y2),
                     std::to_string(x.style), std::to_string(x.layer),
                     quoted(sjisToUtf8(t.TextStrings[i]))});
    });
    table(
        out, "points", clampLast(t.PointLast, MaxPoints),
        [&](int i) {
            const PointRecord& p = t.PointTable[i];
            return join({number(p.x), number(p.y), std::to_string(p.layer)});
        },
        /*lastTable=*/true);
    out << "}\n";
}

} // namespace kestrel
