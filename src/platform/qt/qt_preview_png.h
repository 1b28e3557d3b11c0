// The preview's picture as a PNG file, written quickly without changing a pixel.
#pragma once

#include <QIODevice>
#include <QImage>

namespace kestrel {

// The picture as a PNG of palette colours when it has no more than 256 of them (the preview
// draws in its 16), else of full colours; either way zlib's fastest level. False when the
// device would not take it.
bool writePreviewPng(const QImage& picture, QIODevice& out);

} // namespace kestrel
