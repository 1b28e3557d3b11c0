// The preview font lookup and device-space clipping shared by the Qt surfaces.
#include "platform/qt/qt_preview_painting.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <algorithm>
#include <array>
#include <cmath>

namespace kestrel {

namespace {

// The first source that yields a name wins: the preferred list, then the first family Qt lists for
// Japanese, then the application's font.
QString findJapaneseFamily() {
    const QStringList installed = QFontDatabase::families();
    // Proportional faces first: the drawings were made with a proportional Gothic.
    static const std::array<const char*, 6> preferred = {"IPAPGothic", "IPA Pゴシック",
                                                         "IPAGothic",  "Noto Sans CJK JP",
                                                         "VL PGothic", "TakaoPGothic"};
    // The list's order decides, so "IPAGothic" beats "VL PGothic" when both are installed.
    for (const char* name : preferred)
        if (installed.contains(QString::fromUtf8(name), Qt::CaseInsensitive))
            return QString::fromUtf8(name);
    const QStringList japanese = QFontDatabase::families(QFontDatabase::Japanese);
    if (!japanese.isEmpty()) return japanese.front();
    return QGuiApplication::font().family();
}

} // namespace

const QString& previewFontFamily() {
    // Initialised on the first call, which needs the QGuiApplication to exist; fonts installed
    // later go unnoticed.
    static const QString family = findJapaneseFamily();
    return family;
}

int boundedFontPixels(int pixels) {
    // 0 and negative heights become 1, 20000 becomes 16384.
    return std::clamp(pixels, MinFontPixels, MaxFontPixels);
}

QFont previewFont(int pixels) {
    QFont font(previewFontFamily());
    font.setPixelSize(boundedFontPixels(pixels));
    return font;
}

QuarterTurn quarterTurn(int direction) {
    static constexpr std::array<QuarterTurn, 4> turns = {{{1, 0}, {0, -1}, {-1, 0}, {0, 1}}};
    // The mask wraps any direction into the table, negatives too: 5 gives entry 1, -1 gives entry
    // 3.
    return turns[static_cast<unsigned>(direction) & 3u];
}

} // namespace kestrel
