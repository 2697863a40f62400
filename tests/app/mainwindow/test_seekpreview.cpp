// The picture above the pointer over the progress bar, on the real window
// with the real engine.
#include "controls.h"
#include "media.h"
#include "widgets/seekpreview.h"
#include "windowfixture.h"

#include <QCursor>
#include <QLabel>
#include <QSignalSpy>
#include <QToolTip>
#include <mpvplayer/framepreviewer.h>

namespace {

class SeekPreviewTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        create();
        show();
        bar = control<QWidget>(form, "Panel1");
        popup = control<SeekPreview>(form, "SeekPreview");
        // The test clip holds one keyframe: on a busy machine decoding on to
        // 10 s may take longer than the window's budget, and the keyframe's
        // red would stand in for the blue.
        if (auto *previewer = popup->findChild<FramePreviewer *>()) {
            previewer->setExactBudget(std::chrono::seconds(60));
        }
    }

    // The pointer over the bar where it stands for timeMs of the playing file.
    QPoint barPointAt(int64_t timeMs) const
    {
        const int64_t length = form->controller()->duration();
        return {static_cast<int>(bar->width() * timeMs / length), bar->height() / 2};
    }

    QColor pictureCentre() const
    {
        const QImage picture = popup->pixmap().toImage();
        return picture.pixelColor(picture.width() / 2, picture.height() / 2);
    }

    QWidget *bar = nullptr;
    SeekPreview *popup = nullptr;
};

bool isGreen(const QColor &c)
{
    return c.green() > 200 && c.red() < 60 && c.blue() < 60;
}

bool isBlue(const QColor &c)
{
    return c.blue() > 200 && c.red() < 60 && c.green() < 60;
}

} // namespace

TEST_F(SeekPreviewTest, HoveringTheBarShowsTheFrameAboveThePointer)
{
    playAndWait(testmedia::colourThirds());
    ASSERT_GT(form->controller()->duration(), 0);

    // 6.5 s: the green third. The window shows the picture of the whole
    // second under the pointer, 6 s.
    const QPoint onBar = barPointAt(6500);
    QTest::mouseMove(bar, onBar);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return popup->isVisible() && !popup->pixmap().isNull(); }, 30000));
    EXPECT_TRUE(isGreen(pictureCentre())) << pictureCentre().name().toStdString();
    // About 160 pixels wide, above the pointer and centred on it.
    EXPECT_EQ(popup->pixmap().deviceIndependentSize().toSize(), QSize(160, 120));
    const QPoint pointer = bar->mapToGlobal(onBar);
    const QRect shown = popup->frameGeometry();
    EXPECT_LT(shown.bottom(), pointer.y());
    EXPECT_LE(std::abs(shown.center().x() - pointer.x()), 1);
    // The time tip is still there.
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QStringLiteral("00:00:06"));

    // On along the bar: the blue third follows.
    QTest::mouseMove(bar, barPointAt(10500));
    ASSERT_TRUE(QTest::qWaitFor([&] { return isBlue(pictureCentre()); }, 30000))
        << pictureCentre().name().toStdString();

    // Off the bar, the picture goes.
    QTest::mouseMove(form->player(), QPoint(20, 20));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !popup->isVisible(); }, 5000));
}

// Pictures nobody asks for cost no second engine: the hidden one opens the
// file when the pointer comes to the controls, not when the file starts, and
// lets go of it when another starts.
TEST_F(SeekPreviewTest, TheHiddenEngineOpensTheFileOnlyWhenThePointerComes)
{
    auto *previewer = popup->findChild<FramePreviewer *>();
    ASSERT_NE(previewer, nullptr);
    const QString first = testmedia::colourThirds();
    playAndWait(first);
    EXPECT_EQ(previewer->file(), QString());

    QWidget *controls = control<QWidget>(form, "Panel3");
    QTest::mouseMove(form->player(), QPoint(20, 20));
    QTest::qWait(100);
    EXPECT_EQ(previewer->file(), QString()) << "over the video";
    QTest::mouseMove(controls, QPoint(controls->width() - 5, controls->height() - 5));
    ASSERT_TRUE(QTest::qWaitFor([&] { return previewer->file() == first; }, 5000))
        << previewer->file().toStdString();

    playAndWait(testmedia::solidColour(QStringLiteral("blue")));
    EXPECT_EQ(previewer->file(), QString());
}

TEST_F(SeekPreviewTest, SoundAloneShowsOnlyTheTime)
{
    auto *previewer = popup->findChild<FramePreviewer *>();
    ASSERT_NE(previewer, nullptr);
    QSignalSpy unavailable(previewer, &FramePreviewer::previewsUnavailable);
    playAndWait(testmedia::audioOnly(10));
    ASSERT_GT(form->controller()->duration(), 0);

    // The first hover asks the hidden engine, which finds no video.
    QTest::mouseMove(bar, barPointAt(2500));
    ASSERT_TRUE(unavailable.count() > 0 || unavailable.wait(30000));
    // The pointer's moves reach the window when the display passes them on.
    QTest::mouseMove(bar, barPointAt(5500));
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return QToolTip::isVisible() && QToolTip::text() == QStringLiteral("00:00:05"); },
        5000))
        << QToolTip::text().toStdString();
    EXPECT_FALSE(popup->isVisible());
}
