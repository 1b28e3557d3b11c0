// Printed pages as a PDF of our own making: few, compact strokes, and real text in a font subset.
#pragma once

#include "platform/paper_surface.h"

#include <future>
#include <memory>
#include <string>
#include <vector>

namespace kestrel {

class PaperFont;

class PdfPaperSurface final : public PaperDocument {
  public:
    // A page's content past pieceBytes is cut into streams of about that size, each deflated
    // on a thread of its own while drawing goes on.
    static constexpr std::size_t PieceBytes = 128 * 1024;
    explicit PdfPaperSurface(std::size_t pieceBytes = PieceBytes);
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
    void textsFollow() override;

    // Ends the document; its bytes, or false when there is no page.
    bool finish(std::string& bytes) override;

  private:
    // A stream's bytes as written: deflated, or as they were when that failed.
    struct Packed {
        std::string bytes;
        bool flate = false;
    };
    struct Page {
        double widthPt, heightPt;
        std::vector<int> contents; // one stream, or the pieces a long page was cut into
    };
    enum class Run { None, Stroke, Dots };

    int newObject();
    void beginObject(int id);
    void writeStream(int id, const std::string& data, const std::string& extra = {});
    void writePacked(int id, const Packed& packed, const std::string& extra);
    static Packed packedOf(std::string data);
    void cutWhenLong();
    void endRun();
    void strokeColour(Rgb c);
    void fillColour(Rgb c);
    void point(double x, double y);
    void writeFont();
    void writePages();

    std::string out_;
    std::vector<std::size_t> offsets_; // by object id; 0 is the free head
    std::vector<Page> pages_;
    std::size_t pieceBytes_;
    std::string content_;
    // The page's pieces so far, each deflated on a thread of its own while drawing goes on.
    std::vector<std::future<Packed>> pieces_;
    bool pageOpen_ = false;
    PaperPen pen_;
    bool penWritten_ = false;
    Run run_ = Run::None;
    Rgb stroke_{0, 0, 0}, fill_{0, 0, 0};
    double dotRadius_ = 0;
    std::unique_ptr<PaperFont> font_;
    bool fontLooked_ = false;
    std::future<std::unique_ptr<PaperFont>> fontComing_;
    // The subset of the glyphs used when the last page ended, and how many they were.
    std::future<std::string> subsetComing_;
    std::size_t subsetGlyphs_ = 0;
    int fontObject_ = 0;
};

} // namespace kestrel
