// The preview font lookup and device-space clipping shared by the Qt surfaces.
#include "platform/qt_preview_painting.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <algorithm>
#include <array>
#include <cmath>

namespace kestrel {

namespace {

QString findJapaneseFamily() {
    const QStringList installed = QFontDatabase::families();
    // Proportional faces first: the drawings were made with a proportional Gothic.
    static const std::array<const char*, 6> preferred = {"IPAPGothic", "IPA Pゴシック",
                                                         "IPAGothic",  "Noto Sans CJK JP",
                                                         "VL PGothic", "TakaoPGothic"};
    for (const char* name : preferred)
        if (installed.contains(QString::fromUtf8(name), Qt::CaseInsensitive))
            return QString::fromUtf8(name);
    // With none of the preferred faces installed, the first family listed for Japanese serves, and
    // failing that the application's own font.
    const QStringList japanese = QFontDatabase::families(QFontDatabase::Japanese);
    if (!japanese.isEmpty()) return japanese.front();
    return QGuiApplication::font().family();
}

} // namespace

// The lookup runs once, on the first call, which needs a QGuiApplication in place; fonts installed
// later go unnoticed.
const QString& previewFontFamily() {
    static const QString family = findJapaneseFamily();
    return family;
}

// QtRasterSurface also keys its raw fonts by this result, so heights clamped to one size share an
// entry.
int boundedFontPixels(int pixels) {
    return std::clamp(pixels, MinFontPixels, MaxFontPixels);
}

QFont previewFont(int pixels) {
    QFont font(previewFontFamily());
    font.setPixelSize(boundedFontPixels(pixels));
    return font;
}

// Narrows the range t0..t1 of the segment edge by edge; the ends are written only on success, so
// false leaves them as they were.
bool clipSegment(double& x1, double& y1, double& x2, double& y2, double left, double top,
                 double right, double bottom) {
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
        return false;
    const double dx = x2 - x1, dy = y2 - y1;
    double t0 = 0, t1 = 1;
    // Each edge as p * t <= q: the parameter range of the segment on its inner side.
    const std::array<std::array<double, 2>, 4> edges = {
        {{-dx, x1 - left}, {dx, right - x1}, {-dy, y1 - top}, {dy, bottom - y1}}};
    for (const auto& [p, q] : edges) {
        // Parallel to this edge: wholly inside or outside it. A segment of zero length takes this
        // path four times and is kept if within.
        if (p == 0) {
            if (q < 0) return false;
            continue;
        }
        const double t = q / p;
        // Negative p enters at t, positive p leaves. From x = -10 to 30 between 0 and 20, t0 =
        // 10/40 and t1 = 30/40.
        if (p < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    const double ox = x1, oy = y1;
    // An end that needs no cut keeps its exact value.
    if (t1 < 1) x2 = ox + t1 * dx, y2 = oy + t1 * dy;
    if (t0 > 0) x1 = ox + t0 * dx, y1 = oy + t0 * dy;
    return true;
}

QuarterTurn quarterTurn(int direction) {
    // Cosine and sine; with y growing downward, sine -1 turns text upward for direction 1. The
    // mask wraps other values: 5 gives 1, -1 gives 3.
    static constexpr std::array<QuarterTurn, 4> turns = {{{1, 0}, {0, -1}, {-1, 0}, {0, 1}}};
    return turns[static_cast<unsigned>(direction) & 3u];
}

} // namespace kestrel
