// "実行" and "保　存" in the real window: the result appears in OP1 and the file is written.
#include "gui_fixture.h"

#include "platform/qt/qt_main_window.h"
#include "platform/qt/qt_preview_widget.h"
#include "platform/qt/qt_raster_surface.h"

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <cmath>

namespace kestrel::test {
namespace {

class ExecuteAndSaveTest : public GuiFixture {
  protected:
    QImage shown() {
        app->window().show();
        QCoreApplication::processEvents();
        return app->window().preview()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // The preview pixel where a world point of the drawing (y up) lands.
    QPoint device(float x, float y) {
        QtRasterSurface& s = app->surface();
        return {int(std::lround(s.worldToDeviceX(x))), int(std::lround(s.worldToDeviceY(-y)))};
    }
    static int countColour(const QImage& img, QRgb c) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) == c;
        return n;
    }
    const QRgb white = qRgb(255, 255, 255);
};

TEST_F(ExecuteAndSaveTest, ExecuteShowsTheResultInThePreview) {
    app->start({composedHouse()});
    const QImage before = shown();
    ASSERT_EQ(before.size(), QSize(630, 448));
    app->window().button(10)->click();
    EXPECT_TRUE(dialogs.messages.empty());
    const auto& m = app->workspace().model;
    // Four walls of four segments each.
    ASSERT_EQ(m.PerspLineCount, 16);
    EXPECT_EQ(app->workspace().view.ResultShown, 1);
    const QImage after = shown();
    EXPECT_NE(after, before);
    // Result lines are in pen 2, white; every end point of one is lit in the widget.
    EXPECT_GT(countColour(after, white), 100);
    for (int i = 0; i < m.PerspLineCount; ++i) {
        const auto& l = m.PerspLineTable[i];
        EXPECT_EQ(after.pixel(device(l.x1, l.y1)), white) << i;
        EXPECT_EQ(after.pixel(device(l.x2, l.y2)), white) << i;
    }
}

TEST_F(ExecuteAndSaveTest, SaveWritesTheChosenFileAndShowsItsPath) {
    const std::string source = composedHouse();
    app->start({source});
    app->window().button(10)->click();
    const int n = app->workspace().model.PerspLineCount;
    ASSERT_GT(n, 0);
    const std::string out = root + "/out/perspective.jwc";
    std::filesystem::create_directories(root + "/out");
    dialogs.paths.push_back(out);
    app->window().button(2)->click();
    ASSERT_EQ(dialogs.dialogs.size(), 1u);
    EXPECT_EQ(dialogs.dialogs[0].kind, "save");
    EXPECT_EQ(dialogs.dialogs[0].title, "名前を付けて保存");
    EXPECT_EQ(dialogs.dialogs[0].start, root + "/house・パース.jwc");
    ASSERT_TRUE(std::filesystem::exists(out));
    // A short-variant drawing: records from 2389, then the 2304-byte names block.
    EXPECT_EQ(std::filesystem::file_size(out), 2389u + 22u * unsigned(n) + 2304u);
    EXPECT_EQ(app->window().label(6)->text().toStdString(), out);
}

TEST_F(ExecuteAndSaveTest, ACancelledSaveWritesNothing) {
    app->start({composedHouse()});
    app->window().button(10)->click();
    app->window().button(2)->click();
    EXPECT_EQ(dialogs.dialogs.size(), 1u);
    EXPECT_EQ(app->window().label(6)->text(), QString());
}

} // namespace
} // namespace kestrel::test
