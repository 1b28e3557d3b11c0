// The kestrel executable: the main window over the shared commands, and the event loop.
#include "platform/qt/qt_main_controller.h"
#include "platform/qt/qt_main_window.h"
#include "platform/qt/qt_path_bytes.h"

#include <QApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The message boxes and dialogs speak Japanese in the form's face too.
    QApplication::setFont(kestrel::formFont());
    // Installed beside the binary as <prefix>/bin and <prefix>/share/kestrel; the prefix is
    // taken as bytes, as Qt's decoding of it could change a name that is no UTF-8.
    const std::string program = kestrel::programPathBytes();
    const std::string data =
        program.empty()
            ? QDir::cleanPath(
                  QDir(QCoreApplication::applicationDirPath()).absoluteFilePath("../share/kestrel"))
                  .toStdString()
            : kestrel::dataFolderBeside(program);
    kestrel::QtMainController controller(nullptr, data);
    std::vector<std::string> drawings;
    // Names are the bytes given: a Shift-JIS name is no valid text, and decoding it would change
    // it.
    for (int i = 1; i < argc; ++i) drawings.emplace_back(argv[i]);
    controller.window().show();
    for (const auto& name : controller.start(drawings))
        std::fprintf(stderr, "kestrel: %s: no such file\n", name.c_str());
    return app.exec();
}
