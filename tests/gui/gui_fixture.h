// The real window offscreen, with dialogs answered from queues, in a fresh start-up folder.
#pragma once

#include "drawing/jwc_composer.h"
#include "platform/qt/qt_form_dialogs.h"
#include "platform/qt/qt_main_controller.h"
#include "temp_folder.h"

#include <QString>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace kestrel::test {

// Answers queued in advance (OK / Yes when empty); a dialog with no path queued is cancelled.
class QueuedDialogs final : public FormDialogs {
  public:
    Answer message(QWidget*, const QString& caption, const QString& text, Buttons b) override {
        messages.push_back({caption.toStdString(), text.toStdString(), b});
        if (duringMessage) duringMessage();
        if (answers.empty()) return b == Buttons::YesNo ? Answer::Yes : Answer::Ok;
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    std::optional<QString> openFile(QWidget*, const QString& title, const QString& folder,
                                    const QString& filter) override {
        dialogs.push_back(
            {"open", title.toStdString(), folder.toStdString(), filter.toStdString()});
        offered.push_back(folder);
        return next();
    }
    std::optional<QString> saveFile(QWidget*, const QString& title, const QString& proposed,
                                    const QString& filter) override {
        dialogs.push_back(
            {"save", title.toStdString(), proposed.toStdString(), filter.toStdString()});
        offered.push_back(proposed);
        return next();
    }
    // The kind offered first is recorded; the one chosen comes from kinds, else stays.
    std::optional<QString> saveFileOfKind(QWidget* parent, const QString& title,
                                          const QString& proposed, const QStringList& filters,
                                          QString& kind) override {
        offeredKinds.push_back(kind.toStdString());
        if (!kinds.empty()) kind = QString::fromStdString(kinds.front()), kinds.pop_front();
        return saveFile(parent, title, proposed, filters.join(QStringLiteral(";;")));
    }
    bool openDocument(const std::string& path) override {
        documents.push_back(path);
        return true;
    }
    bool warnings(QWidget*, const QString& caption, const QStringList& lines) override {
        std::vector<std::string> box{caption.toStdString()};
        for (const QString& l : lines) box.push_back(l.toStdString());
        warningBoxes.push_back(box);
        return stopWarnings;
    }

    struct Message {
        std::string caption, text;
        Buttons buttons;
    };
    struct Dialog {
        std::string kind, title, start, filter;
    };
    std::deque<Answer> answers;
    std::deque<std::string> paths;
    // Answers as a dialog's own text, taken before `paths`: how a real dialog gives a name
    // that is no UTF-8.
    std::deque<QString> dialogTexts;
    // What each file dialog was offered, as the dialog received it.
    std::vector<QString> offered;
    std::deque<std::string> kinds; // filters chosen in the dialogs of several kinds
    std::vector<std::string> offeredKinds;
    std::vector<Message> messages;
    std::vector<Dialog> dialogs;
    std::vector<std::string> documents;
    // Each warning box: its caption, then its lines; the answer of its check box.
    std::vector<std::vector<std::string>> warningBoxes;
    bool stopWarnings = false;
    // Run inside a message box, where the real box would pump events.
    std::function<void()> duringMessage;

  private:
    std::optional<QString> next() {
        if (!dialogTexts.empty()) {
            const QString p = dialogTexts.front();
            dialogTexts.pop_front();
            return p;
        }
        if (paths.empty()) return std::nullopt;
        const QString p = QString::fromStdString(paths.front());
        paths.pop_front();
        return p;
    }
};

class GuiFixture : public testing::Test {
  protected:
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        root = folder.string();
        std::filesystem::current_path(root);
        app = std::make_unique<QtMainController>(&dialogs, root + "/data");
    }
    void TearDown() override {
        app.reset();
        std::filesystem::current_path(previous_);
    }

    // A box on the plan, walls 0 to 3000 mm high, drawn at 1:100 on A3, with the plan origin
    // at its corner and the two elevation origins on one ground line.
    std::string composedHouse(const std::string& name = "house.jwc") {
        JwcComposer c;
        c.groupScale(0, 100);
        c.line(100, 150, 160, 150).line(160, 150, 160, 190).line(160, 190, 100, 190);
        c.line(100, 190, 100, 150);
        c.text(100, 200, 110, 203, "0+3000", 1, 0);
        c.point(100, 150, 0);
        c.point(150, 50, 32);
        c.point(250, 50, 40);
        const std::string path = root + "/" + name;
        EXPECT_TRUE(c.writeFile(path));
        return path;
    }

    TempFolder folder{"gui"};
    std::string root;
    QueuedDialogs dialogs;
    std::unique_ptr<QtMainController> app;

  private:
    std::filesystem::path previous_;
};

} // namespace kestrel::test
