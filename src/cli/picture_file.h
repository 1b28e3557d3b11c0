// Pictures made in memory, saved whole through the one file-replacing routine or written to
// standard output.
#pragma once

#include <QByteArray>

#include <string>

namespace kestrel {

// "-" writes the bytes to standard output; any other path is replaced whole, the name used as
// the bytes given. On failure says "PATH: ファイルを保存できません（CAUSE）：PATH" on standard
// error and returns false.
bool savePicture(const std::string& path, const QByteArray& bytes);

} // namespace kestrel
