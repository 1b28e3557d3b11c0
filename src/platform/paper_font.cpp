// A TrueType font for our own pages, found by fontconfig and cut down by HarfBuzz's subsetter.
#include "platform/paper_font.h"

#include <fontconfig/fontconfig.h>
#include <hb-subset.h>
#include <hb.h>

#include <cmath>
#include <vector>

namespace kestrel {

struct PaperFont::Handles {
    hb_face_t* face = nullptr;
    hb_font_t* font = nullptr;
    unsigned upem = 1000;
    ~Handles() {
        if (font) hb_font_destroy(font);
        if (face) hb_face_destroy(face);
    }
};

namespace {

struct FontFile {
    std::string path;
    int index = 0;
};

FontFile matchFamily(std::string_view family) {
    FontFile file;
    FcPattern* pattern = FcPatternCreate();
    const std::string name(family);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* path = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
            file.path = reinterpret_cast<const char*>(path);
        FcPatternGetInteger(match, FC_INDEX, 0, &file.index);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return file;
}

int thousandths(double fontUnits, unsigned upem) {
    return static_cast<int>(std::lround(fontUnits * 1000 / upem));
}

// TrueType tables are big-endian; the blob's length bounds every read.
int bigEndian16(hb_blob_t* blob, unsigned at) {
    unsigned length = 0;
    const char* data = hb_blob_get_data(blob, &length);
    if (!data || at + 2 > length) return 0;
    return static_cast<std::int16_t>(static_cast<std::uint8_t>(data[at]) << 8 |
                                     static_cast<std::uint8_t>(data[at + 1]));
}

bool hasTable(hb_face_t* face, hb_tag_t tag) {
    hb_blob_t* blob = hb_face_reference_table(face, tag);
    const bool present = hb_blob_get_length(blob) > 0;
    hb_blob_destroy(blob);
    return present;
}

// The font's own name, with nothing a PDF name would have to escape.
std::string postScriptNameOf(hb_face_t* face) {
    char buffer[128] = {};
    unsigned size = sizeof buffer;
    hb_ot_name_get_utf8(face, HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID, &size, buffer);
    std::string name;
    for (const char* c = buffer; *c; ++c)
        if ((*c >= 'A' && *c <= 'Z') || (*c >= 'a' && *c <= 'z') || (*c >= '0' && *c <= '9') ||
            *c == '-')
            name += *c;
    return name.empty() ? "Font" : name;
}

PaperFontMetrics metricsOf(hb_face_t* face, hb_font_t* font, unsigned upem) {
    PaperFontMetrics m;
    hb_font_extents_t e{};
    if (hb_font_get_h_extents(font, &e))
        m.ascent = thousandths(e.ascender, upem), m.descent = thousandths(e.descender, upem);
    // head: xMin, yMin, xMax, yMax at bytes 36-43.
    hb_blob_t* head = hb_face_reference_table(face, HB_TAG('h', 'e', 'a', 'd'));
    m.xMin = thousandths(bigEndian16(head, 36), upem);
    m.yMin = thousandths(bigEndian16(head, 38), upem);
    m.xMax = thousandths(bigEndian16(head, 40), upem);
    m.yMax = thousandths(bigEndian16(head, 42), upem);
    hb_blob_destroy(head);
    return m;
}

} // namespace

PaperFont::PaperFont(std::unique_ptr<Handles> h) : h_(std::move(h)) {
    metrics_ = metricsOf(h_->face, h_->font, h_->upem);
    name_ = postScriptNameOf(h_->face);
}

PaperFont::~PaperFont() = default;

std::unique_ptr<PaperFont> PaperFont::open(std::string_view family) {
    const FontFile file = matchFamily(family);
    if (file.path.empty()) return nullptr;
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(file.path.c_str());
    if (!blob) return nullptr;
    auto h = std::make_unique<Handles>();
    h->face = hb_face_create(blob, static_cast<unsigned>(file.index));
    hb_blob_destroy(blob);
    h->upem = hb_face_get_upem(h->face);
    if (h->upem == 0 || !hasTable(h->face, HB_TAG('g', 'l', 'y', 'f'))) return nullptr;
    h->font = hb_font_create(h->face);
    return std::unique_ptr<PaperFont>(new PaperFont(std::move(h)));
}

PaperGlyph PaperFont::glyph(char32_t c) {
    if (const auto it = byChar_.find(c); it != byChar_.end()) return it->second;
    hb_codepoint_t id = 0;
    if (!hb_font_get_nominal_glyph(h_->font, c, &id) || id > 0xFFFF) id = 0;
    PaperGlyph g;
    g.id = static_cast<std::uint16_t>(id);
    g.width = thousandths(hb_font_get_glyph_h_advance(h_->font, id), h_->upem);
    byChar_.emplace(c, g);
    used_.emplace(g.id, c);
    widths_.emplace(g.id, g.width);
    return g;
}

int PaperFont::width(std::uint16_t id) const {
    const auto it = widths_.find(id);
    return it == widths_.end() ? 0 : it->second;
}

namespace {

// The face cut down to the glyphs, which keep their ids; empty when that failed.
std::string subsetOf(hb_face_t* face, const std::vector<std::uint16_t>& ids) {
    hb_subset_input_t* input = hb_subset_input_create_or_fail();
    if (!input) return {};
    hb_set_t* glyphs = hb_subset_input_glyph_set(input);
    for (const std::uint16_t id : ids) hb_set_add(glyphs, id);
    // The page's content names glyphs by their ids in the whole font.
    hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_RETAIN_GIDS);
    // A PDF reader takes glyphs by id and lays nothing out: the character map, the layout
    // tables and the vertical metrics are of no use there, and cutting them down was most of
    // the subset's time.
    hb_set_t* dropped = hb_subset_input_set(input, HB_SUBSET_SETS_DROP_TABLE_TAG);
    for (const hb_tag_t tag :
         {HB_TAG('c', 'm', 'a', 'p'), HB_TAG('G', 'S', 'U', 'B'), HB_TAG('G', 'P', 'O', 'S'),
          HB_TAG('G', 'D', 'E', 'F'), HB_TAG('v', 'h', 'e', 'a'), HB_TAG('v', 'm', 't', 'x')})
        hb_set_add(dropped, tag);
    hb_face_t* cut = hb_subset_or_fail(face, input);
    hb_subset_input_destroy(input);
    if (!cut) return {};
    hb_blob_t* blob = hb_face_reference_blob(cut);
    unsigned length = 0;
    const char* data = hb_blob_get_data(blob, &length);
    std::string bytes = data ? std::string(data, length) : std::string();
    hb_blob_destroy(blob);
    hb_face_destroy(cut);
    return bytes;
}

std::vector<std::uint16_t> idsOf(const std::map<std::uint16_t, char32_t>& used) {
    std::vector<std::uint16_t> ids;
    ids.reserve(used.size());
    for (const auto& [id, c] : used) ids.push_back(id);
    return ids;
}

} // namespace

std::string PaperFont::subset() const {
    return subsetOf(h_->face, idsOf(used_));
}

// The glyphs are copied and the face held by its own reference: pages drawn meanwhile may
// add glyphs, and HarfBuzz's faces may be read from several threads at once.
std::future<std::string> PaperFont::subsetAhead() const {
    hb_face_t* face = hb_face_reference(h_->face);
    return std::async(std::launch::async, [face, ids = idsOf(used_)] {
        std::string bytes = subsetOf(face, ids);
        hb_face_destroy(face);
        return bytes;
    });
}

std::future<std::unique_ptr<PaperFont>> openAhead(std::string_view family) {
    return std::async(std::launch::async,
                      [name = std::string(family)] { return PaperFont::open(name); });
}

} // namespace kestrel
