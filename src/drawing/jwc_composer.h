// JwcComposer: writes any JWC drawing, true or lying, as bytes or as a file (tests, samples,
// seeds).
#pragma once

#include "drawing/element_records.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

// Where each section of a composed drawing starts, in bytes from the start of the file.
struct JwcLayout {
    std::size_t layerStates = 0; // 1829 in variant 0, 1861 in variant 1
    std::size_t lines = 0;       // 2389 in variant 0, 2421 in variant 1
    std::size_t arcs = 0;
    std::size_t texts = 0;
    std::size_t textArea = 0;
    std::size_t points = 0;
    std::size_t extra = 0; // bytes between the points and the names block
    std::size_t names = 0; // the last 2304 bytes
    std::size_t size = 0;
};

// The address that starts the text area unless told otherwise: segment 4000, offset 0000.
inline constexpr std::uint32_t DefaultTextAreaBase = 0x40000000u;

// Every part of the file has a default that makes a valid drawing: the element counts, the
// text addresses and the end address of the text area follow from the elements added. Every
// value can be overridden, including the counts and addresses, so a test can compose a file
// that lies about itself.
class JwcComposer {
  public:
    JwcComposer();

    // Bytes 0-199: identification, variant text, free text, the unread rest.
    // 0: "a...m..............." and int16 scales at 1797, elements at 2389; otherwise another
    // variant text, float32 scales and elements at 2421. Sets the variant text too, so a
    // variantText() meant to lie about the variant comes after it.
    JwcComposer& variant(int v);
    JwcComposer& identification(std::string_view text); // bytes 0-19, blank padded or cut
    JwcComposer& variantText(std::string_view text);    // bytes 20-39, blank padded or cut
    JwcComposer& freeText(std::string_view text);       // bytes 40-103 (HeaderLines[1])
    JwcComposer& unreadText(std::string_view text);     // bytes 104-199

    // Header fields 2-85, each written followed by a comma, blocks padded with blanks.
    JwcComposer& field(int number, std::string_view text);
    // A whole 200-byte block as raw bytes (0 = A at 200, 1 = B at 400, 2 = C at 600).
    JwcComposer& headerBlock(int block, std::string_view raw);
    JwcComposer& paperCode(int code); // field 13
    JwcComposer& sheetWidth(float w); // field 32

    // Bytes 800 up to the element data.
    JwcComposer& setting(int index, std::uint32_t first, std::uint32_t second, std::uint8_t third);
    JwcComposer& textStyle(int style, std::int16_t attr1, std::int16_t attr2, std::int16_t attr3,
                           std::int16_t attr4);
    JwcComposer& groupScale(int group, float scale); // rounded to int16 in variant 0
    JwcComposer& groupState(int group, std::uint8_t stateA, std::uint8_t stateB);
    JwcComposer& layerState(int code, std::uint8_t stateA, std::uint8_t stateB);
    JwcComposer& allStates(std::uint8_t stateA, std::uint8_t stateB); // groups and layers
    JwcComposer& groupTrailer(int index, std::uint8_t value);

    // Elements, in file order within each kind.
    JwcComposer& line(const LineRecord& r);
    JwcComposer& line(float x1, float y1, float x2, float y2, std::uint8_t lineType = 1,
                      std::uint8_t pen = 1, std::uint8_t layer = 0);
    JwcComposer& arc(const ArcRecord& r);
    JwcComposer& circle(float cx, float cy, float radius, std::uint8_t lineType = 1,
                        std::uint8_t pen = 1, std::uint8_t layer = 0);
    // The record's textAddress is replaced by the laid-out address unless textAddress() is used.
    JwcComposer& text(const TextRecord& r, std::string_view str);
    JwcComposer& text(float x1, float y1, float x2, float y2, std::string_view str,
                      std::uint8_t style = 1, std::uint8_t layer = 0, std::uint8_t flags = 0);
    JwcComposer& point(const PointRecord& r);
    JwcComposer& point(float x, float y, std::uint8_t layer = 0, std::uint8_t pen = 1);

    // Text area: each string followed by one terminating byte, addresses counted from the base.
    JwcComposer& textAreaBase(std::uint32_t address);
    JwcComposer& terminator(std::uint8_t byte);
    JwcComposer& textAddress(int index, std::int32_t address); // one record's address, as is
    // Replaces the laid-out area; the record addresses and field 63 stay as laid out.
    JwcComposer& textArea(std::string_view raw);

    JwcComposer& extraBytes(std::string_view raw); // between the points and the names block
    JwcComposer& extraBytes(std::size_t count, std::uint8_t value);
    JwcComposer& layerName(int code, std::string_view name);  // 8 bytes, zero padded or cut
    JwcComposer& groupName(int group, std::string_view name); // 16 bytes, zero padded or cut

    std::vector<std::uint8_t> bytes() const;
    // Written beside the target and renamed over it; false when that fails.
    bool writeFile(const std::string& path) const;
    JwcLayout layout() const;

    // What the composed file says: the laid-out address of text i and the default fields.
    std::int32_t laidOutTextAddress(int index) const;
    std::string fieldText(int number) const;

    std::size_t lineCount() const { return lines_.size(); }
    std::size_t arcCount() const { return arcs_.size(); }
    std::size_t textCount() const { return texts_.size(); }
    std::size_t pointCount() const { return points_.size(); }

  private:
    struct ComposedText {
        TextRecord record;
        std::string str;
        std::optional<std::int32_t> address;
    };

    void writePreface(std::vector<std::uint8_t>& out) const;
    void writeHeaderBlocks(std::vector<std::uint8_t>& out) const;
    void writeTables(std::vector<std::uint8_t>& out) const;
    void writeLayerStates(std::vector<std::uint8_t>& out) const;
    void writeElements(std::vector<std::uint8_t>& out) const;
    void writeNames(std::vector<std::uint8_t>& out) const;
    std::string composedTextArea() const;
    std::uint32_t textAreaEnd() const;

    int variant_ = 0;
    std::string identification_;
    std::string variantText_;
    std::string freeText_;
    std::string unreadText_;
    std::array<std::optional<std::string>, 86> fields_{};
    std::array<std::optional<std::string>, 3> blocks_{};
    std::array<SettingsEntry, 101> settings_{};
    std::array<TextStyle, 11> styles_{};
    std::array<float, 16> groupScales_{};
    LayerPlane stateA_{};
    LayerPlane stateB_{};
    std::array<std::uint8_t, 16> trailer_{};
    std::vector<LineRecord> lines_;
    std::vector<ArcRecord> arcs_;
    std::vector<ComposedText> texts_;
    std::vector<PointRecord> points_;
    std::uint32_t textAreaBase_ = DefaultTextAreaBase;
    std::uint8_t terminator_ = 0;
    std::optional<std::string> textArea_;
    std::string extra_;
    std::array<std::array<std::uint8_t, 8>, 256> layerNames_{};
    std::array<std::array<std::uint8_t, 16>, 16> groupNames_{};
};

} // namespace kestrel
