// File names between the program's bytes and the text Qt's dialogs show and return, so that a
// name which is no valid UTF-8 (Shift-JIS, for one) still reaches the file it names.
#pragma once

#include <QString>
#include <string>

namespace kestrel {

// The text a dialog shows for a path: Qt's own decoding of file names.
QString pathForDialog(const std::string& path);

// The bytes of the path a dialog returned. Qt's decoding loses bytes that are no UTF-8, so
// where the answer is the offered path, or lies in the offered folder, those parts keep the
// offered bytes; the rest is Qt's own encoding of file names.
std::string pathFromDialog(const QString& chosen, const std::string& offered);

// The current folder as the system names it, not as Qt's decoding shows it.
std::string currentFolderBytes();

// "<prefix>/share/kestrel" for a program installed as "<prefix>/bin/NAME", from the bytes of
// the program's own path.
std::string dataFolderBeside(const std::string& programPath);

// The running program's path as bytes; empty when the system does not tell it.
std::string programPathBytes();

} // namespace kestrel
