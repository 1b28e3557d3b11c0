// The kestrel executable: the main window over the shared commands, and the event loop.
#include "platform/qt/qt_main_controller.h"
#include "platform/qt/qt_main_window.h"

#include <QApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The message boxes and dialogs speak Japanese in the form's face too.
    QApplication::setFont(kestrel::formFont());
    // Installed beside the binary as <prefix>/bin and <prefix>/share/kestrel.
    const QString data = QDir(QCoreApplication::applicationDirPath())
                             .absoluteFilePath(QStringLiteral("../share/kestrel"));
    kestrel::QtMainController controller(nullptr, QDir::cleanPath(data).toStdString());
    std::vector<std::string> drawings;
    // Names are the bytes given: a Shift-JIS name is no valid text, and decoding it would change
    // it.
    for (int i = 1; i < argc; ++i) drawings.emplace_back(argv[i]);
    controller.window().show();
    for (const auto& name : controller.start(drawings))
        std::fprintf(stderr, "kestrel: %s: no such file\n", name.c_str());
    return app.exec();
}
