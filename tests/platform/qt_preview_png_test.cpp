// The preview's PNG: palette colours when the picture allows, and never a pixel changed.
#include "platform/palette.h"
#include "platform/qt/qt_preview_png.h"

#include <QBuffer>
#include <gtest/gtest.h>

#include <functional>

namespace kestrel {
namespace {

// Column x of a 320 x 40 picture in the colour the case gives it.
struct PngCase {
    const char* name;
    std::function<QRgb(int x)> colourOf;
    int colourType; // as the PNG header says: 3 palette, 2 full colour
};

class PreviewPngTest : public testing::TestWithParam<PngCase> {};

TEST_P(PreviewPngTest, KeepsEveryPixel) {
    QImage picture(320, 40, QImage::Format_RGB32);
    for (int x = 0; x < picture.width(); ++x)
        for (int y = 0; y < picture.height(); ++y) picture.setPixel(x, y, GetParam().colourOf(x));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(writePreviewPng(picture, buffer));
    const QByteArray png = buffer.data();
    ASSERT_GT(png.size(), 26);
    EXPECT_EQ(png[25], GetParam().colourType); // IHDR's colour type
    const QImage back = QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(back, picture);
}

QRgb paletteColour(int x) {
    const Rgb c = Palette[static_cast<std::size_t>(x % 16)];
    return qRgb(c.r, c.g, c.b);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, PreviewPngTest,
    testing::Values(
        PngCase{"theSixteenPenColours", paletteColour, 3},
        PngCase{"allOfAPalette", [](int x) { return qRgb(x % 256, 7, 9); }, 3},
        // One colour more than a palette holds: dithering would change pixels.
        PngCase{"oneColourTooMany",
                [](int x) { return x == 300 ? qRgb(1, 2, 3) : qRgb(x % 256, 7, 9); }, 2},
        PngCase{"aGradient", [](int x) { return qRgb(x % 256, x / 2, 255 - x % 200); }, 2}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kestrel
