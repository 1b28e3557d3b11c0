// A TrueType font for our own PDF and SVG pages: glyphs and widths by character, and its subset.
#pragma once

#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace kestrel {

struct PaperGlyph {
    std::uint16_t id = 0;
    int width = 0; // the advance in thousandths of the font's size
};

// The font's facts a PDF font descriptor states, in thousandths of its size.
struct PaperFontMetrics {
    int ascent = 880, descent = -120;
    int xMin = 0, yMin = -120, xMax = 1000, yMax = 880;
};

class PaperFont {
  public:
    // The font fontconfig gives for the family; nothing when there is none or it has no
    // TrueType outlines (which a PDF embeds as they are).
    static std::unique_ptr<PaperFont> open(std::string_view family);
    ~PaperFont();
    PaperFont(const PaperFont&) = delete;
    PaperFont& operator=(const PaperFont&) = delete;

    // The glyph drawing c, remembered for the subset and for the text a reader extracts.
    PaperGlyph glyph(char32_t c);
    bool used() const { return used_.size() > 0; }
    // Glyph id to the character it was first used for, in glyph order.
    const std::map<std::uint16_t, char32_t>& usedGlyphs() const { return used_; }
    int width(std::uint16_t id) const;
    const PaperFontMetrics& metrics() const { return metrics_; }
    const std::string& postScriptName() const { return name_; }
    // The font cut down to the glyphs used, which keep their ids; empty when that failed.
    std::string subset() const;
    // The same, of the glyphs used so far, made on a thread of its own.
    std::future<std::string> subsetAhead() const;

  private:
    struct Handles;
    explicit PaperFont(std::unique_ptr<Handles> h);
    std::unique_ptr<Handles> h_;
    std::map<std::uint16_t, char32_t> used_;
    std::map<std::uint16_t, int> widths_;
    std::map<char32_t, PaperGlyph> byChar_;
    PaperFontMetrics metrics_;
    std::string name_;
};

// The family's font looked up on a thread of its own, for pages that will soon need it:
// fontconfig reads its whole configuration first, some milliseconds.
std::future<std::unique_ptr<PaperFont>> openAhead(std::string_view family);

} // namespace kestrel
