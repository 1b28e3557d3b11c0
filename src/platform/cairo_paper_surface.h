// Printed pages through Cairo: multi-page PDF with embedded font subsets, SVG, and PNG at a
// resolution.
#pragma once

#include "platform/paper_surface.h"

#include <string>

typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo cairo_t;

namespace kestrel {

class CairoPaperSurface final : public PaperDocument {
  public:
    enum class Format { Pdf, Svg, Png };

    // dpi is the resolution of a PNG; PDF and SVG are drawn in points, whatever it says.
    explicit CairoPaperSurface(Format format, double dpi = 96);
    ~CairoPaperSurface() override;
    CairoPaperSurface(const CairoPaperSurface&) = delete;
    CairoPaperSurface& operator=(const CairoPaperSurface&) = delete;

    // The page size in pixels a PNG of this resolution would have; false when Cairo cannot
    // hold it (over 32767 pixels a side).
    static bool pngFits(double widthMm, double heightMm, double dpi);

    void beginPage(double widthMm, double heightMm) override;
    void endPage() override;
    void setPen(const PaperPen& pen) override;
    void line(double x1, double y1, double x2, double y2) override;
    void arc(const PaperArc& a) override;
    void dot(double x, double y, double radius, Rgb colour) override;
    void text(std::string_view utf8, double x, double y, double angle, double height, double width,
              Rgb colour) override;

    // Ends the document; the file's bytes, or false when Cairo reported an error. SVG and PNG
    // hold the last page begun.
    bool finish(std::string& bytes) override;

  private:
    void startSurface(double widthMm, double heightMm);
    void stroke();
    void useColour(Rgb c);

    Format format_;
    double dpi_;
    std::string bytes_;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    PaperPen pen_;
    bool pathOpen_ = false;
    bool colourIsPen_ = false;
    int pages_ = 0;
    bool failed_ = false;
};

} // namespace kestrel
