// File names kept as bytes across Qt's dialogs and Qt's view of the program's own place.
#include "platform/qt/qt_path_bytes.h"

#include <QByteArray>
#include <QFile>
#include <climits>
#include <string_view>

#include <unistd.h>

namespace kestrel {

namespace {

std::string encoded(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// The folder part without its last slash ("/" for the root, "" for a bare name).
std::string_view folderPart(std::string_view path) {
    const auto slash = path.rfind('/');
    if (slash == std::string_view::npos) return {};
    return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

} // namespace

QString pathForDialog(const std::string& path) {
    return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

std::string pathFromDialog(const QString& chosen, const std::string& offered) {
    if (!offered.empty() && chosen == pathForDialog(offered)) return offered;
    // The offered folder itself when the offer names one, else the folder it lies in.
    const std::string folder = offered.ends_with('/') ? offered.substr(0, offered.size() - 1)
                                                      : std::string(folderPart(offered));
    if (folder.empty()) return encoded(chosen);
    QString shown = pathForDialog(folder);
    if (!shown.endsWith(QLatin1Char('/'))) shown += QLatin1Char('/');
    if (!chosen.startsWith(shown)) return encoded(chosen);
    const std::string joint = folder.ends_with('/') ? folder : folder + "/";
    return joint + encoded(chosen.mid(shown.size()));
}

std::string currentFolderBytes() {
    std::string folder(PATH_MAX, '\0');
    if (::getcwd(folder.data(), folder.size()) == nullptr) return {};
    folder.resize(std::char_traits<char>::length(folder.c_str()));
    return folder;
}

std::string dataFolderBeside(const std::string& programPath) {
    const std::string_view bin = folderPart(programPath);
    const std::string_view prefix = folderPart(bin);
    if (bin.empty()) return "../share/kestrel";
    if (prefix.empty()) return "share/kestrel"; // a program in a relative "bin"
    return std::string(prefix == "/" ? "" : prefix) + "/share/kestrel";
}

std::string programPathBytes() {
    std::string path(PATH_MAX, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= path.size()) return {};
    path.resize(static_cast<std::size_t>(n));
    return path;
}

} // namespace kestrel
