// A printed page as SVG of our own making: one path per pen run, and texts as <text> elements.
#pragma once

#include "platform/paper_surface.h"

#include <future>
#include <memory>
#include <string>

namespace kestrel {

class PaperFont;

class SvgPaperSurface final : public PaperDocument {
  public:
    SvgPaperSurface();
    ~SvgPaperSurface() override;
    SvgPaperSurface(const SvgPaperSurface&) = delete;
    SvgPaperSurface& operator=(const SvgPaperSurface&) = delete;

    // An SVG document is one page: each page begun replaces the one before.
    void beginPage(double widthMm, double heightMm) override;
    void endPage() override;
    void setPen(const PaperPen& pen) override;
    void line(double x1, double y1, double x2, double y2) override;
    void arc(const PaperArc& a) override;
    void dot(double x, double y, double radius, Rgb colour) override;
    void text(std::string_view utf8, double x, double y, double angle, double height, double width,
              Rgb colour) override;
    void textsFollow() override;

    // Ends the document; its bytes, or false when there is no page.
    bool finish(std::string& bytes) override;

  private:
    enum class Run { None, Stroke, Fill };
    void endRun();
    void strokeRun();
    double letterSpacing(const std::u32string& chars, double height, double width);

    std::string out_;
    bool pageOpen_ = false, paged_ = false;
    PaperPen pen_;
    Run run_ = Run::None;
    Rgb fill_{0, 0, 0};
    std::unique_ptr<PaperFont> font_;
    bool fontLooked_ = false;
    std::future<std::unique_ptr<PaperFont>> fontComing_;
};

} // namespace kestrel
