// SVG and PDF output of the preview: valid documents of the preview's size, same placement.
#include "platform/qt/qt_vector_surface.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <gtest/gtest.h>

namespace kestrel {
namespace {

// The same small scene on any surface: black sheet, a white line, a yellow dot, a text.
void drawScene(Surface& s) {
    s.setWindow(0, 0, float(s.width()), float(s.height()));
    s.setBackground(0);
    s.clear();
    s.line(20, 100, 400, 100, 15);
    s.dot(500, 300, 4, 13);
    s.setFontHeight(24);
    s.text("\x93\xfa\x96\x7b", 100, 200, 0, 9); // 日本 in green
}

QByteArray write(VectorSurface::Format format, void (*draw)(Surface&)) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    VectorSurface s(buffer, format);
    EXPECT_TRUE(s.ok());
    draw(s);
    EXPECT_TRUE(s.finish());
    return bytes;
}

QImage renderSvg(const QByteArray& svg) {
    QSvgRenderer renderer(svg);
    QImage im(630, 448, QImage::Format_RGB32);
    im.fill(Qt::red); // anything the document leaves unpainted shows
    QPainter p(&im);
    renderer.render(&p, QRectF(0, 0, 630, 448));
    return im;
}

TEST(VectorSurfaceTest, SvgHasThePreviewSizeAndShowsTheScene) {
    const QByteArray svg = write(VectorSurface::Format::Svg, drawScene);
    QSvgRenderer renderer(svg);
    ASSERT_TRUE(renderer.isValid());
    EXPECT_EQ(renderer.viewBox(), QRect(0, 0, 630, 448));
    const QImage im = renderSvg(svg);
    EXPECT_EQ(im.pixel(5, 5), qRgb(0, 0, 0)) << "cleared to black";
    EXPECT_EQ(im.pixel(200, 100), qRgb(255, 255, 255)) << "the line covers its pixel row";
    EXPECT_EQ(im.pixel(200, 102), qRgb(0, 0, 0));
    EXPECT_EQ(im.pixel(500, 300), qRgb(255, 255, 0));
    // The text's ink lies right of and below its corner, within two cells of 24 pixels.
    int inkLeft = 1000, inkTop = 1000, inkRight = -1, inkBottom = -1;
    for (int y = 150; y < 260; ++y)
        for (int x = 50; x < 200; ++x)
            if (qGreen(im.pixel(x, y)) > 128 && qRed(im.pixel(x, y)) < 128)
                inkLeft = std::min(inkLeft, x), inkRight = std::max(inkRight, x),
                inkTop = std::min(inkTop, y), inkBottom = std::max(inkBottom, y);
    EXPECT_GE(inkLeft, 100);
    EXPECT_LE(inkLeft, 108);
    EXPECT_GE(inkTop, 200);
    EXPECT_LE(inkTop, 208);
    EXPECT_LE(inkRight, 100 + 48);
    EXPECT_LE(inkBottom, 200 + 30);
}

int pdfPageCount(const QByteArray& pdf) {
    // Page objects, not the /Pages tree.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![s\\w])"));
    int n = 0;
    for (auto it = page.globalMatch(QString::fromLatin1(pdf)); it.hasNext(); it.next()) ++n;
    return n;
}

TEST(VectorSurfaceTest, PdfIsOnePageOfThePreviewSizeWithTheFontEmbedded) {
    const QByteArray pdf = write(VectorSurface::Format::Pdf, drawScene);
    ASSERT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_EQ(pdfPageCount(pdf), 1);
    // 630 x 448 pixels at 96 per inch are 472.5 x 336 points.
    static const QRegularExpression box(
        QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([\\d.]+)\\s+([\\d.]+)"));
    const auto m = box.match(QString::fromLatin1(pdf));
    ASSERT_TRUE(m.hasMatch());
    EXPECT_NEAR(m.captured(1).toDouble(), 472.5, 0.6);
    EXPECT_NEAR(m.captured(2).toDouble(), 336, 0.6);
    EXPECT_TRUE(pdf.contains("/FontFile2")) << "the Japanese font travels with the file";
}

TEST(VectorSurfaceTest, ZoomedLinesOutsideThePageAreLeftOut) {
    auto manyOutside = [](Surface& s) {
        s.setWindow(0, 0, float(s.width()), float(s.height()));
        for (int i = 0; i < 2000; ++i) s.line(1000.f + i, 10, 2000.f + i, 400, 15);
        s.line(-1e9f, 50, 1e9f, 50, 15); // crosses: kept, cut to the page
    };
    const QByteArray svg = write(VectorSurface::Format::Svg, manyOutside);
    EXPECT_LT(svg.size(), 4000) << "2000 invisible lines written";
    const QImage im = renderSvg(svg);
    EXPECT_EQ(im.pixel(0, 50), qRgb(255, 255, 255));
    EXPECT_EQ(im.pixel(629, 50), qRgb(255, 255, 255));
}

TEST(VectorSurfaceTest, ADeviceThatCannotBeWrittenIsReported) {
    QBuffer closed; // never opened
    VectorSurface s(closed, VectorSurface::Format::Pdf);
    drawScene(s);
    EXPECT_FALSE(s.ok() && s.finish());
}

} // namespace
} // namespace kestrel
