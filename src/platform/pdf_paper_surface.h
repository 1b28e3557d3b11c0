// Printed pages as a PDF of our own making: few, compact strokes, and real text in a font subset.
#pragma once

#include "platform/paper_surface.h"

#include <memory>
#include <string>
#include <vector>

namespace kestrel {

class PaperFont;

class PdfPaperSurface final : public PaperSurface {
  public:
    PdfPaperSurface();
    ~PdfPaperSurface() override;
    PdfPaperSurface(const PdfPaperSurface&) = delete;
    PdfPaperSurface& operator=(const PdfPaperSurface&) = delete;

    void beginPage(double widthMm, double heightMm) override;
    void endPage() override;
    void setPen(const PaperPen& pen) override;
    void line(double x1, double y1, double x2, double y2) override;
    void arc(const PaperArc& a) override;
    void dot(double x, double y, double radius, Rgb colour) override;
    void text(std::string_view utf8, double x, double y, double angle, double height, double width,
              Rgb colour) override;

    // Ends the document; its bytes, or false when there is no page.
    bool finish(std::string& bytes);

  private:
    struct Page {
        double widthPt, heightPt;
        int contents;
    };
    enum class Run { None, Stroke, Dots };

    int newObject();
    void beginObject(int id);
    void writeStream(int id, const std::string& data, const std::string& extra = {});
    void endRun();
    void strokeColour(Rgb c);
    void fillColour(Rgb c);
    void point(double x, double y);
    void writeFont();
    void writePages();

    std::string out_;
    std::vector<std::size_t> offsets_; // by object id; 0 is the free head
    std::vector<Page> pages_;
    std::string content_;
    bool pageOpen_ = false;
    PaperPen pen_;
    bool penWritten_ = false;
    Run run_ = Run::None;
    Rgb stroke_{0, 0, 0}, fill_{0, 0, 0};
    double dotRadius_ = 0;
    std::unique_ptr<PaperFont> font_;
    bool fontLooked_ = false;
    int fontObject_ = 0;
};

} // namespace kestrel
