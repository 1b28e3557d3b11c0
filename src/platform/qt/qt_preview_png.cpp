// The preview's picture as a PNG: a palette picture at zlib's fastest level, checked to hold
// the very pixels it was made from.
#include "platform/qt/qt_preview_png.h"

namespace kestrel {

namespace {

// Qt's PNG writer turns a quality of 80 into zlib level 1: on a full-capacity preview about a
// fifth of the default level's time, for a file no larger than the default's in full colour.
constexpr int FastestLevel = 80;

} // namespace

bool writePreviewPng(const QImage& picture, QIODevice& out) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    // The palette is exact up to 256 colours; past them Qt would dither, so the picture is
    // compared back and kept in full colour unless every pixel survived.
    const QImage indexed =
        rgb.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    const bool exact = indexed.convertToFormat(QImage::Format_RGB32) == rgb;
    return (exact ? indexed : rgb).save(&out, "PNG", FastestLevel);
}

} // namespace kestrel
