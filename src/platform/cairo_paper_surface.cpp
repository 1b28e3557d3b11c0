// Printed pages through Cairo, which writes native dashes and curves and subsets the font it
// embeds.
#include "platform/cairo_paper_surface.h"

#include "platform/utf8_decode.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace kestrel {

namespace {

constexpr double PointsPerMm = 72 / 25.4;
constexpr double MaxPngSide = 32767;
constexpr const char* FontFamily = "IPAPGothic";
// A curve flatter than this is drawn as chords: Cairo cannot turn space flat to nothing.
constexpr double FlattestRatio = 1e-6;
constexpr int FlatChords = 64;
// How far a text's characters may be pushed together or apart to fill its base line.
constexpr double MinSpread = 0.1, MaxSpread = 100;

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

double channel(std::uint8_t v) {
    return v / 255.0;
}

int pngPixels(double mm, double dpi) {
    return static_cast<int>(std::lround(mm / 25.4 * dpi));
}

// Moves the glyphs' start points apart (or together) so that the last glyph ends at width.
void spread(cairo_t* cr, cairo_glyph_t* glyphs, int count, double width) {
    if (count < 2 || !(width > 0)) return;
    cairo_text_extents_t e;
    cairo_scaled_font_glyph_extents(cairo_get_scaled_font(cr), glyphs, count, &e);
    const double lastStart = glyphs[count - 1].x, lastAdvance = e.x_advance - lastStart;
    if (!(lastStart > 0)) return;
    const double k = std::clamp((width - lastAdvance) / lastStart, MinSpread, MaxSpread);
    for (int i = 0; i < count; ++i) glyphs[i].x *= k;
}

} // namespace

CairoPaperSurface::CairoPaperSurface(Format format, double dpi) : format_(format), dpi_(dpi) {}

CairoPaperSurface::~CairoPaperSurface() {
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
}

bool CairoPaperSurface::pngFits(double widthMm, double heightMm, double dpi) {
    const int w = pngPixels(widthMm, dpi), h = pngPixels(heightMm, dpi);
    return w >= 1 && h >= 1 && w <= MaxPngSide && h <= MaxPngSide;
}

void CairoPaperSurface::startSurface(double widthMm, double heightMm) {
    if (cr_) cairo_destroy(cr_), cr_ = nullptr;
    if (surface_) cairo_surface_destroy(surface_), surface_ = nullptr;
    bytes_.clear();
    const double w = widthMm * PointsPerMm, h = heightMm * PointsPerMm;
    if (format_ == Format::Pdf) {
        surface_ = cairo_pdf_surface_create_for_stream(appendBytes, &bytes_, w, h);
        cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, "KESTREL");
    } else if (format_ == Format::Svg) {
        // With millimetres as the document's unit, Cairo takes the size and every length in them.
        surface_ = cairo_svg_surface_create_for_stream(appendBytes, &bytes_, widthMm, heightMm);
        cairo_svg_surface_set_document_unit(surface_, CAIRO_SVG_UNIT_MM);
    } else {
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, pngPixels(widthMm, dpi_),
                                              pngPixels(heightMm, dpi_));
    }
    cr_ = cairo_create(surface_);
    cairo_select_font_face(cr_, FontFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
}

void CairoPaperSurface::beginPage(double widthMm, double heightMm) {
    if (failed_) return;
    if (format_ == Format::Png && !pngFits(widthMm, heightMm, dpi_)) {
        failed_ = true;
        return;
    }
    if (format_ != Format::Pdf || !cr_)
        startSurface(widthMm, heightMm);
    else
        cairo_pdf_surface_set_size(surface_, widthMm * PointsPerMm, heightMm * PointsPerMm);
    ++pages_;
    cairo_identity_matrix(cr_);
    const double unit = format_ == Format::Png   ? dpi_ / 25.4
                        : format_ == Format::Svg ? 1
                                                 : PointsPerMm;
    cairo_scale(cr_, unit, unit);
    cairo_set_source_rgb(cr_, 1, 1, 1);
    cairo_paint(cr_);
    colourIsPen_ = false;
    pathOpen_ = false;
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
}

void CairoPaperSurface::endPage() {
    if (!cr_) return;
    stroke();
    if (format_ == Format::Pdf) cairo_show_page(cr_);
}

void CairoPaperSurface::useColour(Rgb c) {
    cairo_set_source_rgb(cr_, channel(c.r), channel(c.g), channel(c.b));
}

void CairoPaperSurface::setPen(const PaperPen& pen) {
    if (!cr_) return;
    stroke();
    pen_ = pen;
    cairo_set_line_width(cr_, pen.width);
    cairo_set_dash(cr_, pen.dashes.data(), static_cast<int>(pen.dashes.size()), pen.dashOffset);
    // Dashes keep their lengths with flat ends; solid lines meet without gaps with round ones.
    cairo_set_line_cap(cr_, pen.dashes.empty() ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
    colourIsPen_ = false;
}

// All lines and curves of one pen go out as one path, each its own sub-path: the pattern
// starts afresh on every one of them.
void CairoPaperSurface::stroke() {
    if (!pathOpen_) return;
    if (!colourIsPen_) useColour(pen_.colour), colourIsPen_ = true;
    cairo_stroke(cr_);
    pathOpen_ = false;
}

void CairoPaperSurface::line(double x1, double y1, double x2, double y2) {
    if (!cr_ || !std::isfinite(x1 + y1 + x2 + y2)) return;
    cairo_move_to(cr_, x1, y1);
    cairo_line_to(cr_, x2, y2);
    pathOpen_ = true;
}

void CairoPaperSurface::arc(const PaperArc& a) {
    if (!cr_ || !std::isfinite(a.cx + a.cy + a.rx + a.ry + a.tilt + a.start + a.end)) return;
    const double rx = std::abs(a.rx), ry = std::abs(a.ry);
    if (!(rx > 0)) return;
    if (ry < rx * FlattestRatio) {
        const double c = std::cos(a.tilt), s = std::sin(a.tilt);
        for (int i = 0; i <= FlatChords; ++i) {
            const double t = a.start + (a.end - a.start) * i / FlatChords;
            const double u = a.rx * std::cos(t), v = a.ry * std::sin(t);
            (i == 0 ? cairo_move_to : cairo_line_to)(cr_, a.cx + u * c - v * s,
                                                     a.cy + u * s + v * c);
        }
        pathOpen_ = true;
        return;
    }
    // The curve is laid out in the ellipse's own space; the stroke happens outside it, so the
    // pen stays round.
    cairo_save(cr_);
    cairo_translate(cr_, a.cx, a.cy);
    cairo_rotate(cr_, a.tilt);
    cairo_scale(cr_, a.rx, a.ry);
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, 0, 0, 1, a.start, a.end);
    cairo_restore(cr_);
    pathOpen_ = true;
}

void CairoPaperSurface::dot(double x, double y, double radius, Rgb colour) {
    if (!cr_ || !std::isfinite(x + y + radius) || !(radius > 0)) return;
    stroke();
    cairo_new_path(cr_);
    cairo_arc(cr_, x, y, radius, 0, 2 * M_PI);
    useColour(colour);
    colourIsPen_ = false;
    cairo_fill(cr_);
}

// Glyphs keep the font's shapes and are spread along the base line to its width: a scaled font
// per text (a stretch in the matrix) would make Cairo build and embed a font for every text.
// The clusters tie glyphs to the characters, so that the PDF's text can be searched.
void CairoPaperSurface::text(std::string_view utf8, double x, double y, double angle, double height,
                             double width, Rgb colour) {
    // Cairo stops drawing for good after text that is not UTF-8, so such text never reaches it.
    if (!cr_ || utf8.empty() || !decodeUtf8(utf8)) return;
    if (!std::isfinite(x + y + angle + height + width) || !(height > 0)) return;
    stroke();
    cairo_save(cr_);
    cairo_translate(cr_, x, y);
    cairo_rotate(cr_, angle);
    cairo_set_font_size(cr_, height);
    cairo_scaled_font_t* font = cairo_get_scaled_font(cr_);
    cairo_glyph_t* glyphs = nullptr;
    cairo_text_cluster_t* clusters = nullptr;
    int glyphCount = 0, clusterCount = 0;
    cairo_text_cluster_flags_t flags{};
    const int length = static_cast<int>(utf8.size());
    if (cairo_scaled_font_text_to_glyphs(font, 0, 0, utf8.data(), length, &glyphs, &glyphCount,
                                         &clusters, &clusterCount,
                                         &flags) == CAIRO_STATUS_SUCCESS) {
        spread(cr_, glyphs, glyphCount, width);
        useColour(colour);
        colourIsPen_ = false;
        cairo_show_text_glyphs(cr_, utf8.data(), length, glyphs, glyphCount, clusters, clusterCount,
                               flags);
    }
    cairo_glyph_free(glyphs);
    cairo_text_cluster_free(clusters);
    cairo_restore(cr_);
}

bool CairoPaperSurface::finish(std::string& bytes) {
    if (!cr_ || pages_ == 0 || failed_) return false;
    stroke();
    const bool drawn = cairo_status(cr_) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr_), cr_ = nullptr;
    if (format_ == Format::Png) {
        cairo_surface_flush(surface_);
        if (cairo_surface_write_to_png_stream(surface_, appendBytes, &bytes_) !=
            CAIRO_STATUS_SUCCESS)
            failed_ = true;
    } else {
        cairo_surface_finish(surface_);
    }
    failed_ = failed_ || !drawn || cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface_), surface_ = nullptr;
    if (failed_) return false;
    bytes = std::move(bytes_);
    return true;
}

} // namespace kestrel
