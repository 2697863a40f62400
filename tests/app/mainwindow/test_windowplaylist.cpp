// The playlist panel in the real window with the real engine: what starting,
// dropping, pressing, ending, clearing, saving and loading do to the list and
// to playback.
#include "controls.h"
#include "filesizelimit.h"
#include "media.h"
#include "playlist/playlist.h"
#include "playlist/playlistpanel.h"
#include "rightpress.h"
#include "shownrows.h"
#include "specialfiles.h"
#include "widgets/splitterbar.h"
#include "windowfixture.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <memory>
#include <mpvplayer/mpvplayer.h>

// Last: Xlib's macros (Status, None …) would clash with the headers above.
#include <X11/Xlib.h>

namespace {

struct DisplayCloser {
    void operator()(Display *display) const { XCloseDisplay(display); }
};

QList<Window> childWindows(Display *display, Window window)
{
    QList<Window> result;
    Window root = 0;
    Window parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) && children) {
        for (unsigned int i = 0; i < count; ++i) {
            result.append(children[i]);
        }
        XFree(children);
    }
    return result;
}

// The windows at and below window that carry the XdndAware property, which
// makes a drag source send its drop to them.
QList<Window> dropAwareWindows(Display *display, Window window)
{
    QList<Window> aware;
    const Atom xdndAware = XInternAtom(display, "XdndAware", False);
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long left = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(display, window, xdndAware, 0, 1, False, AnyPropertyType, &type, &format,
                           &items, &left, &data) == Success &&
        type != None) {
        aware.append(window);
    }
    if (data) {
        XFree(data);
    }
    for (Window child : childWindows(display, window)) {
        aware += dropAwareWindows(display, child);
    }
    return aware;
}

class WindowPlaylistTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        create();
        show();
        ASSERT_TRUE(m_dir.isValid());
    }

    const QAbstractItemModel &grid() const { return *control<QTableView>(form, "SG")->model(); }
    bool panelShown() const
    {
        return form->playlistPanel()->isVisible() &&
               control<SplitterBar>(form, "Splitter1")->isVisible();
    }
    int selectedRow() const
    {
        const QModelIndexList rows =
            control<QTableView>(form, "SG")->selectionModel()->selectedRows();
        return rows.size() == 1 ? rows.first().row() : -1;
    }

    // Starts a file as playFile's callers do and waits until it has loaded.
    void startAndWait(const std::function<void()> &start)
    {
        QSignalSpy loaded(form->player(), &MpvPlayer::fileLoaded);
        start();
        // The engine's own null sound output, chosen before the file opens its
        // audio: through the tests' null ALSA device the engine stalls after a
        // seek made while sound plays.
        form->player()->applyOption(QStringLiteral("ao=null"));
        ASSERT_TRUE(loaded.wait(15000));
        ASSERT_FALSE(form->controller()->isLoading());
    }
    void playAndWait(const QString &path)
    {
        startAndWait([&] { form->controller()->playFile(path); });
    }

    // A file drop at a point of the window, delivered as Qt delivers one: to
    // the innermost widget there that takes drops.
    void dropAt(QWidget *over, QPoint pos, const QStringList &files)
    {
        QList<QUrl> urls;
        for (const QString &file : files) {
            urls.append(QUrl::fromLocalFile(file));
        }
        QMimeData mime;
        mime.setUrls(urls);
        const QPoint global = over->mapToGlobal(pos);
        QWidget *target = QApplication::widgetAt(global);
        ASSERT_NE(target, nullptr);
        while (target && !target->acceptDrops()) {
            target = target->parentWidget();
        }
        ASSERT_NE(target, nullptr) << "nothing takes the drop";
        const QPointF at = target->mapFromGlobal(global);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(target, &enter);
        ASSERT_TRUE(enter.isAccepted()) << qPrintable(target->objectName());
        QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(target, &move);
        ASSERT_TRUE(move.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(target, &drop);
        EXPECT_TRUE(drop.isAccepted());
    }

    QPoint rowCentre(int row) const
    {
        return control<QTableView>(form, "SG")->visualRect(grid().index(row, 1)).center();
    }

    static void closeMenus()
    {
        while (QWidget *popup = QApplication::activePopupWidget()) {
            popup->close();
        }
    }

    QString path(const QString &name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

} // namespace

// On this file system "a.mp4" and "A.MP4" are two files: each gets its row,
// each plays under its own name, and the end of one moves on from its own row.
TEST_F(WindowPlaylistTest, NamesDifferingOnlyInCaseAreTwoEntries)
{
    const QString other = testmedia::videoWithAudio(3);
    const struct {
        const char *first;
        const char *second;
    } names[] = {{"a.mp4", "A.MP4"}, {"été.mp4", "ÉTÉ.MP4"}};
    for (const auto &name : names) {
        SCOPED_TRACE(name.first);
        form->clearPlaylist();
        const QString first = path(QString::fromUtf8(name.first));
        const QString second = path(QString::fromUtf8(name.second));
        ASSERT_TRUE(QFile::link(testmedia::videoWithAudio(4), first));
        ASSERT_TRUE(QFile::link(testmedia::videoWithAudio(2), second));

        playAndWait(first);
        playAndWait(other);
        EXPECT_EQ(selectedRow(), 1);
        QSignalSpy ended(form->player(), &MpvPlayer::fileEnded);
        playAndWait(second);
        EXPECT_EQ(form->playlist().entries(), (QStringList{first, other, second}));
        EXPECT_EQ(shownRows(grid()), (QStringList{"1|" + first, "2|" + other, "3|" + second}));
        EXPECT_EQ(selectedRow(), 2);
        EXPECT_EQ(form->player()->fileName(), second);
        // Starting files never shows the panel.
        EXPECT_FALSE(panelShown());

        // The last row ended: nothing follows it, not the row after its twin.
        ended.clear();
        ASSERT_TRUE(ended.wait(15000));
        EXPECT_FALSE(form->controller()->isLoading());
        EXPECT_EQ(form->controller()->currentFile(), second);
        EXPECT_EQ(form->player()->fileName(), second);
    }
}

TEST_F(WindowPlaylistTest, PlaylistButtonShowsAndHidesGridAndSplitterTogether)
{
    ASSERT_FALSE(form->playlistPanel()->isVisibleTo(form));
    ASSERT_FALSE(control<SplitterBar>(form, "Splitter1")->isVisibleTo(form));
    EXPECT_EQ(shownRows(grid()), (QStringList{"|", "|", "|", "|"}));
    EXPECT_EQ(grid().headerData(1, Qt::Horizontal).toString(), QStringLiteral("Playlist"));

    QTest::mouseClick(control<QToolButton>(form, "SpeedButton4"), Qt::LeftButton);
    EXPECT_TRUE(panelShown());
    EXPECT_EQ(control<QTableView>(form, "SG")->width(), 200);
    EXPECT_EQ(control<SplitterBar>(form, "Splitter1")->width(), 15);
    // Right of the video area, the splitter between.
    EXPECT_EQ(control<SplitterBar>(form, "Splitter1")->geometry().left(),
              form->player()->geometry().right() + 1);
    EXPECT_EQ(form->playlistPanel()->geometry().left(),
              control<SplitterBar>(form, "Splitter1")->geometry().right() + 1);
    EXPECT_EQ(form->playlistPanel()->geometry().right(), form->centralWidget()->width() - 1);

    QTest::mouseClick(control<QToolButton>(form, "SpeedButton4"), Qt::LeftButton);
    EXPECT_FALSE(form->playlistPanel()->isVisible());
    EXPECT_FALSE(control<SplitterBar>(form, "Splitter1")->isVisible());
}

TEST_F(WindowPlaylistTest, FilesDroppedOnTheVisibleGridAreCollectedAndNonePlays)
{
    const QStringList files{path("c.mkv"), path("a b,c.mp4"), path("b.mkv")};
    QTest::mouseClick(control<QToolButton>(form, "SpeedButton4"), Qt::LeftButton);
    ASSERT_TRUE(panelShown());
    // On the rows and on the header alike.
    dropAt(control<QTableView>(form, "SG")->viewport(), QPoint(100, 150), files);
    dropAt(control<QTableView>(form, "SG")->horizontalHeader(), QPoint(100, 5),
           {path("b.MKV"), path("d.mkv")});

    // "b.MKV" is a file of its own beside "b.mkv" here.
    EXPECT_EQ(form->playlist().entries(), (files + QStringList{path("b.MKV"), path("d.mkv")}));
    EXPECT_EQ(selectedRow(), 4);
    EXPECT_TRUE(panelShown());
    EXPECT_FALSE(form->player()->isInitialized());
    EXPECT_TRUE(form->controller()->currentFile().isEmpty());
}

TEST_F(WindowPlaylistTest, FilesDroppedOnTheVideoAreaPlayTheFirst)
{
    const QString first = testmedia::videoWithAudio(2);
    const QString second = testmedia::videoWithAudio(3);
    const QString third = testmedia::audioOnly();
    const QString playing = testmedia::solidColour(QStringLiteral("red"));

    // Before anything plays, with the panel hidden.
    startAndWait([&] {
        dropAt(form->player(), form->player()->rect().center(), {first, second, third});
    });
    EXPECT_EQ(form->controller()->currentFile(), first);
    EXPECT_EQ(form->player()->fileName(), first);
    EXPECT_EQ(form->playlist().entries(), QStringList{first});
    EXPECT_FALSE(panelShown());

    // While a file plays in the engine's own window over the video area, and
    // beside the shown panel; the splitter is not the panel.
    playAndWait(playing);
    QTest::mouseClick(control<QToolButton>(form, "SpeedButton4"), Qt::LeftButton);
    ASSERT_TRUE(panelShown());
    startAndWait([&] { dropAt(form->player(), form->player()->rect().center(), {second, third}); });
    EXPECT_EQ(form->player()->fileName(), second);
    startAndWait([&] {
        dropAt(control<SplitterBar>(form, "Splitter1"),
               control<SplitterBar>(form, "Splitter1")->rect().center(), {third});
    });
    EXPECT_EQ(form->player()->fileName(), third);
    EXPECT_EQ(form->playlist().entries(), (QStringList{first, playing, second, third}));
}

TEST_F(WindowPlaylistTest, EngineWindowDoesNotTakeDropsFromTheWindow)
{
    playAndWait(testmedia::solidColour(QStringLiteral("red")));
    std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
    ASSERT_NE(display, nullptr);
    // A drag source sends its drop to a window that says XdndAware. The
    // window's own ones (Qt's) pass it on to the window; one the engine made
    // inside the video area would take it for itself.
    EXPECT_TRUE(dropAwareWindows(display.get(), form->winId()).contains(form->winId()));
    const QList<Window> engineWindows = childWindows(display.get(), form->player()->winId());
    ASSERT_FALSE(engineWindows.isEmpty()) << "the engine made no window";
    for (Window window : engineWindows) {
        EXPECT_TRUE(dropAwareWindows(display.get(), window).isEmpty()) << window;
    }
}

TEST_F(WindowPlaylistTest, ALeftPressPlaysARowARightPressOnlyOpensTheMenu)
{
    const QString first = testmedia::videoWithAudio(2);
    const QString second = testmedia::videoWithAudio(3);
    QTest::mouseClick(control<QToolButton>(form, "SpeedButton4"), Qt::LeftButton);
    QWidget *rows = control<QTableView>(form, "SG")->viewport();

    // The fresh grid: header and empty rows play nothing.
    QTest::mousePress(control<QTableView>(form, "SG")->horizontalHeader(), Qt::LeftButton, {},
                      QPoint(100, 5));
    QTest::mouseRelease(control<QTableView>(form, "SG")->horizontalHeader(), Qt::LeftButton, {},
                        QPoint(100, 5));
    QTest::mousePress(rows, Qt::RightButton, {}, rowCentre(1));
    closeMenus();
    EXPECT_FALSE(form->player()->isInitialized());

    form->addToPlaylist(first, false);
    form->addToPlaylist(second, false);
    startAndWait([&] { QTest::mousePress(rows, Qt::LeftButton, {}, rowCentre(0)); });
    QTest::mouseRelease(rows, Qt::LeftButton, {}, rowCentre(0));
    EXPECT_EQ(form->controller()->currentFile(), first);
    EXPECT_EQ(form->player()->fileName(), first);

    // A right press on the other row, as on the way to Save Playlist: the row
    // is selected, the menu opens, and the film plays on undisturbed.
    rightPress(rows, rowCentre(1));
    EXPECT_EQ(QApplication::activePopupWidget(),
              static_cast<QWidget *>(form->findChild<QMenu *>(QStringLiteral("PopupMenu2"))));
    EXPECT_EQ(selectedRow(), 1);
    closeMenus();
    EXPECT_FALSE(form->controller()->isLoading());
    EXPECT_EQ(form->controller()->currentFile(), first);
    EXPECT_EQ(form->player()->fileName(), first);

    // A left press on it plays it, as it always did.
    startAndWait([&] { QTest::mousePress(rows, Qt::LeftButton, {}, rowCentre(1)); });
    QTest::mouseRelease(rows, Qt::LeftButton, {}, rowCentre(1));
    EXPECT_EQ(form->controller()->currentFile(), second);
    EXPECT_EQ(form->player()->fileName(), second);
    startAndWait([&] { QTest::mousePress(rows, Qt::LeftButton, {}, rowCentre(0)); });
    QTest::mouseRelease(rows, Qt::LeftButton, {}, rowCentre(0));

    // Below the last entry, and on the header: nothing starts.
    const QPoint belowLast =
        rowCentre(1) + QPoint(0, 3 * control<QTableView>(form, "SG")->rowHeight(1));
    QTest::mousePress(rows, Qt::LeftButton, {}, belowLast);
    QTest::mouseRelease(rows, Qt::LeftButton, {}, belowLast);
    QTest::mousePress(control<QTableView>(form, "SG")->horizontalHeader(), Qt::RightButton, {},
                      QPoint(100, 5));
    closeMenus();
    QApplication::processEvents();
    EXPECT_EQ(form->controller()->currentFile(), first);
    EXPECT_FALSE(form->controller()->isLoading());

    // Cleared: the one empty row plays nothing.
    form->findChild<QAction *>(QStringLiteral("MenuItem39"))->trigger();
    QTest::mousePress(rows, Qt::LeftButton, {}, rowCentre(0));
    QTest::mouseRelease(rows, Qt::LeftButton, {}, rowCentre(0));
    EXPECT_FALSE(form->controller()->isLoading());
    EXPECT_EQ(form->controller()->currentFile(), first);
}

TEST_F(WindowPlaylistTest, TheEndOfAFilePlaysTheNextEntryShown)
{
    const QString shortClip = testmedia::videoWithAudio(2);
    const QString a = testmedia::videoWithAudio(3);
    const QString b = testmedia::videoWithAudio(4);

    // The last entry ends: nothing follows.
    form->addToPlaylist(a, false);
    playAndWait(shortClip);
    QSignalSpy ended(form->player(), &MpvPlayer::fileEnded);
    ASSERT_TRUE(ended.wait(15000));
    EXPECT_FALSE(form->controller()->isLoading());
    EXPECT_EQ(form->controller()->currentFile(), shortClip);

    // A file no longer in the list ends: the first entry plays.
    playAndWait(shortClip);
    form->clearPlaylist();
    form->addToPlaylist(a, false);
    form->addToPlaylist(b, false);
    QSignalSpy loaded(form->player(), &MpvPlayer::fileLoaded);
    ASSERT_TRUE(loaded.wait(15000));
    EXPECT_EQ(form->controller()->currentFile(), a);
    EXPECT_EQ(form->player()->fileName(), a);
}

TEST_F(WindowPlaylistTest, TheEndOfTheFileBeingReplacedDoesNotAdvance)
{
    const QString a = testmedia::videoWithAudio(3);
    const QString b = testmedia::videoWithAudio(4);
    const QString c = testmedia::videoWithAudio(2);
    for (const QString &entry : {a, b, c}) {
        form->addToPlaylist(entry, false);
    }
    playAndWait(a);
    QSignalSpy ended(form->player(), &MpvPlayer::fileEnded);
    playAndWait(b);
    // The engine did report the end of a while b was loading.
    EXPECT_GE(ended.count(), 1);
    EXPECT_EQ(form->controller()->currentFile(), b);
    EXPECT_EQ(form->player()->fileName(), b);

    // b chosen while the word that a has loaded is still on its way to the
    // window (as when a user picks a file just as the list moves on): that
    // late word, and then a's end, must not move the list on past b.
    form->controller()->playFile(a);
    form->player()->applyOption(QStringLiteral("ao=null"));
    QElapsedTimer waited;
    waited.start();
    // No events handled meanwhile: the engine plays a (so it has long said
    // that a loaded), and the window has not heard so yet.
    while (form->player()->propertyString("path") != a ||
           form->player()->propertyDouble("time-pos") <= 0.05) {
        ASSERT_LT(waited.elapsed(), 15000) << "the engine did not open a";
        QThread::msleep(5);
    }
    form->controller()->playFile(b);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !form->controller()->isLoading() &&
                   form->player()->propertyString("path") == form->controller()->currentFile();
        },
        15000));
    EXPECT_EQ(form->controller()->currentFile(), b);
    EXPECT_EQ(form->player()->propertyString("path"), b);
}

TEST_F(WindowPlaylistTest, RowsDraggedToANewPlaceAreTheOrderPlayed)
{
    const QString a = testmedia::videoWithAudio(3);
    const QString b = testmedia::videoWithAudio(4);
    const QString shortClip = testmedia::videoWithAudio(2);
    QTest::mouseClick(control<QToolButton>(form, "SpeedButton4"), Qt::LeftButton);
    for (const QString &entry : {a, b, shortClip}) {
        form->addToPlaylist(entry, false);
    }
    // The press that picks the last row up plays it; it is put down in the
    // middle, so that neither the order of adding nor a wrap to the first
    // entry gives the entry shown below it.
    QWidget *rows = control<QTableView>(form, "SG")->viewport();
    startAndWait([&] {
        QTest::mousePress(rows, Qt::LeftButton, {}, rowCentre(2));
        QTest::mouseMove(rows, rowCentre(1));
        QTest::mouseRelease(rows, Qt::LeftButton, {}, rowCentre(1));
    });
    EXPECT_EQ(form->controller()->currentFile(), shortClip);
    EXPECT_EQ(shownRows(grid()), (QStringList{"1|" + a, "2|" + shortClip, "3|" + b}));
    EXPECT_EQ(form->playlist().entries(), (QStringList{a, shortClip, b}));

    // It ends: the entry shown below it plays.
    QSignalSpy loaded(form->player(), &MpvPlayer::fileLoaded);
    ASSERT_TRUE(loaded.wait(15000));
    EXPECT_EQ(form->controller()->currentFile(), b);
    EXPECT_EQ(form->player()->fileName(), b);
}

TEST_F(WindowPlaylistTest, ClearEmptiesTheListAndLeavesPanelAndPlayback)
{
    const QString clip = testmedia::videoWithAudio(4);
    playAndWait(clip);
    form->addToPlaylist(QStringLiteral("/films/b.mkv"), false);
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown);
        if (shown) {
            QTest::mouseClick(control<QToolButton>(form, "SpeedButton4"), Qt::LeftButton);
            form->addToPlaylist(QStringLiteral("/films/b.mkv"), false);
        }
        form->findChild<QAction *>(QStringLiteral("MenuItem39"))->trigger();
        EXPECT_TRUE(form->playlist().isEmpty());
        EXPECT_EQ(shownRows(grid()), QStringList{"|"});
        EXPECT_EQ(panelShown(), shown);
        EXPECT_EQ(form->player()->fileName(), clip);
        EXPECT_TRUE(form->player()->isPlaying());
    }
}

TEST_F(WindowPlaylistTest, SavedListLoadsBackTheSame)
{
    const QString clip = testmedia::videoWithAudio(4);
    playAndWait(clip);
    const QStringList others{QStringLiteral("C:\\a b,c.mp4"), QStringLiteral("/films/été.mkv"),
                             QStringLiteral("http://example.org/live.m3u8")};
    for (const QString &entry : others) {
        form->addToPlaylist(entry, false);
    }
    QString answer;
    form->setPlaylistPathQuestions([&] { return answer; }, [&] { return answer; });

    // Typed without its extension, the name gets ".qpl".
    answer = path("list");
    form->findChild<QAction *>(QStringLiteral("MenuItem37"))->trigger();
    QFile saved(path("list.qpl"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), ("**QVP Playlist**\r\n" + clip +
                                "\r\nC:\\a b,c.mp4\r\n/films/été.mkv\r\n"
                                "http://example.org/live.m3u8\r\n")
                                   .toUtf8());
    EXPECT_FALSE(QFile::exists(path("list")));

    form->clearPlaylist();
    ASSERT_FALSE(panelShown());
    answer = path("list.qpl");
    form->findChild<QAction *>(QStringLiteral("MenuItem38"))->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->playlist().isEmpty(); }, 15000));
    EXPECT_EQ(form->playlist().entries(), QStringList{clip} + others);
    EXPECT_EQ(shownRows(grid()).size(), 4);
    EXPECT_TRUE(panelShown());
    EXPECT_EQ(selectedRow(), 3);
    // Loading starts nothing and stops nothing.
    EXPECT_FALSE(form->controller()->isLoading());
    EXPECT_EQ(form->player()->fileName(), clip);
    EXPECT_TRUE(form->player()->isPlaying());

    // Made by hand: byte-order mark, LF ends, two entries one in other case.
    const struct {
        const char *name;
        QByteArray bytes;
        QStringList rows;
    } files[] = {
        // Names in two letter cases are two files here.
        {"mixed.qpl",
         "\xEF\xBB\xBF**QVP Playlist**\nA.mkv\nb.mkv\na.MKV",
         {"1|A.mkv", "2|b.mkv", "3|a.MKV"}},
        // The header alone: the grid as Clear leaves it.
        {"empty.qpl", "**QVP Playlist**\r\n", {"|"}},
    };
    for (const auto &file : files) {
        SCOPED_TRACE(file.name);
        QFile out(path(QLatin1String(file.name)));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(file.bytes);
        out.close();
        answer = out.fileName();
        QSignalSpy reset(control<QTableView>(form, "SG")->model(), &QAbstractItemModel::modelReset);
        form->findChild<QAction *>(QStringLiteral("MenuItem38"))->trigger();
        ASSERT_TRUE(reset.wait(15000));
        EXPECT_EQ(shownRows(grid()), file.rows);
    }
}

TEST_F(WindowPlaylistTest, AFileThatCannotBeUsedIsReportedAndChangesNothing)
{
    const QStringList entries{QStringLiteral("/films/a.mkv"), QStringLiteral("/films/b.mkv")};
    for (const QString &entry : entries) {
        form->addToPlaylist(entry, false);
    }
    QString answer;
    form->setPlaylistPathQuestions([&] { return answer; }, [&] { return answer; });
    const QString invalid = QStringLiteral("Invalid playlist format");
    const struct {
        const char *name;
        std::optional<QByteArray> bytes; // none: no such file
        QString message;
    } files[] = {
        {"case.qpl", QByteArray("**qvp playlist**\r\n/films/c.mkv\r\n"), invalid},
        {"blank.qpl", QByteArray("**QVP Playlist** \r\n/films/c.mkv\r\n"), invalid},
        {"nothing.qpl", QByteArray(), invalid},
        {"binary.qpl", QByteArray("\x00\x01\x02\xFF\xFE\x00\r\n", 8), invalid},
        {"missing.qpl", std::nullopt, QString()},
    };
    for (const auto &file : files) {
        SCOPED_TRACE(file.name);
        answer = path(QLatin1String(file.name));
        if (file.bytes) {
            QFile out(answer);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(*file.bytes);
        }
        MessageBoxAnswerer boxes;
        form->findChild<QAction *>(QStringLiteral("MenuItem38"))->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.texts.isEmpty(); }, 15000));
        if (file.bytes) {
            EXPECT_EQ(boxes.texts, QStringList{file.message});
        } else {
            // The file and the system's reason.
            EXPECT_TRUE(boxes.texts.value(0).contains(answer)) << qPrintable(boxes.texts.value(0));
            EXPECT_TRUE(boxes.texts.value(0).contains(QLatin1String("No such file or directory")))
                << qPrintable(boxes.texts.value(0));
        }
        EXPECT_EQ(form->playlist().entries(), entries);
        EXPECT_EQ(shownRows(grid()), (QStringList{"1|/films/a.mkv", "2|/films/b.mkv"}));
        EXPECT_FALSE(panelShown());
    }

    // A save that cannot be written says so and leaves what was there.
    const struct {
        const char *name;
        std::optional<QByteArray> old; // none: no such file
        rlim_t sizeLimit;              // 0: none
    } saves[] = {
        {"no-such-folder/list.qpl", std::nullopt, 0},
        {"full-disk.qpl", QByteArray("**QVP Playlist**\r\n/films/old.mkv\r\n"), 16},
    };
    for (const auto &save : saves) {
        SCOPED_TRACE(save.name);
        answer = path(QLatin1String(save.name));
        if (save.old) {
            QFile out(answer);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(*save.old);
        }
        MessageBoxAnswerer boxes;
        {
            std::optional<FileSizeLimit> limit;
            if (save.sizeLimit) {
                limit.emplace(save.sizeLimit);
                ASSERT_TRUE(limit->active());
            }
            form->findChild<QAction *>(QStringLiteral("MenuItem37"))->trigger();
        }
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_TRUE(boxes.texts.first().contains(answer)) << qPrintable(boxes.texts.first());
        if (save.old) {
            QFile in(answer);
            ASSERT_TRUE(in.open(QIODevice::ReadOnly));
            EXPECT_EQ(in.readAll(), *save.old);
        } else {
            EXPECT_FALSE(QFile::exists(answer));
        }
        EXPECT_EQ(form->playlist().entries(), entries);
    }
}

// A named pipe chosen as the playlist: a reader that opened it would wait for
// a writer for ever, and a window that waited for that reader would never
// close. The window closes at once, with its settings written, and no reader
// is found waiting on the pipe.
TEST_F(WindowPlaylistTest, ClosingWhileAPipeIsChosenAsThePlaylistDoesNotWait)
{
    const NamedPipe pipe(path("pipe.qpl"));
    ASSERT_TRUE(pipe.made());
    form->setPlaylistPathQuestions([] { return QString(); }, [&] { return pipe.path(); });
    form->findChild<QAction *>(QStringLiteral("MenuItem38"))->trigger();
    {
        PipeRescue rescue(pipe, std::chrono::seconds(5));
        close();
        EXPECT_FALSE(rescue.done()) << "the close waited for a reader of the pipe";
    }
    EXPECT_TRUE(readConfig().contains("[Window]")) << readConfig().constData();
}

// What is not a regular file is refused with a message that names it; the
// list stays. Reading /dev/zero once ended the program when memory ran out.
TEST_F(WindowPlaylistTest, APipeOrADeviceChosenAsThePlaylistIsRefused)
{
    const QStringList entries{QStringLiteral("/films/a.mkv")};
    form->addToPlaylist(entries.first(), false);
    const NamedPipe pipe(path("pipe.qpl"));
    ASSERT_TRUE(pipe.made());
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path("zero.qpl")));
    const struct {
        QString file;
        const char *kind;
    } cases[] = {{pipe.path(), "a named pipe"}, {path("zero.qpl"), "a device"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        form->setPlaylistPathQuestions([] { return QString(); }, [&] { return c.file; });
        MessageBoxAnswerer boxes;
        PipeRescue rescue(pipe, std::chrono::seconds(5));
        form->findChild<QAction *>(QStringLiteral("MenuItem38"))->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.texts.isEmpty(); }, 15000))
            << "nothing was said";
        EXPECT_FALSE(rescue.done()) << "the reader waited for a writer";
        EXPECT_EQ(boxes.texts, QStringList{c.file + QStringLiteral(": ") + QLatin1String(c.kind) +
                                           QStringLiteral(", not a regular file")});
        EXPECT_EQ(form->playlist().entries(), entries);
    }
}

// Another player's list: its titles stand in the rows, a relative path is
// taken from the list's own folder, and the lines that name neither a file
// nor an address are left out and told in one message. What plays goes on.
TEST_F(WindowPlaylistTest, AnM3u8LoadsWithItsTitlesAndTellsTheLinesLeftOut)
{
    const QString clip = testmedia::videoWithAudio(4);
    playAndWait(clip);
    const QString file = path("list.m3u8");
    ASSERT_TRUE(writeFileBytes(file, "#EXTM3U\r\n"
                                     "#EXTINF:12,Premi\xC3\xA8re partie\r\n"
                                     "part1.mkv\r\n"
                                     "#EXTINF:-1,Live\r\n"
                                     "https://example.org/live.m3u8\r\n"
                                     "fd://3\r\n"
                                     "/films/b.mkv\r\n"
                                     "edl://x\r\n"));
    form->setPlaylistPathQuestions([] { return QString(); }, [&] { return file; });
    MessageBoxAnswerer boxes;
    form->findChild<QAction *>(QStringLiteral("MenuItem38"))->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.texts.isEmpty(); }, 15000))
        << "nothing was said";
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("2 lines of ") + file +
                                       QStringLiteral(" were left out: each names neither a file "
                                                      "nor an address the player opens")});
    EXPECT_EQ(shownRows(grid()),
              (QStringList{QStringLiteral("1|Premi\u00E8re partie"), "2|Live", "3|/films/b.mkv"}));
    EXPECT_EQ(form->playlist().entries(),
              (QStringList{path("part1.mkv"), "https://example.org/live.m3u8", "/films/b.mkv"}));
    EXPECT_TRUE(panelShown());
    EXPECT_EQ(selectedRow(), 2);
    EXPECT_FALSE(form->controller()->isLoading());
    EXPECT_EQ(form->player()->fileName(), clip);
    EXPECT_TRUE(form->player()->isPlaying());
}

// Save Playlist under a name ending in ".m3u8" writes an extended M3U with
// the titles a PLS gave; a .qpl of the same list holds the names alone.
TEST_F(WindowPlaylistTest, SavedAsM3u8WithTitlesAndAbsoluteNames)
{
    const QString pls = path("list.pls");
    ASSERT_TRUE(writeFileBytes(pls, "[playlist]\n"
                                    "File1=a b.mkv\n"
                                    "Title1=Film, first\n"
                                    "File2=http://example.org/s\n"
                                    "File3=/films/c.mkv\n"
                                    "Title3=\xC3\x89t\xC3\xA9\n"
                                    "NumberOfEntries=3\n"));
    QString answer = pls;
    form->setPlaylistPathQuestions([&] { return answer; }, [&] { return answer; });
    QSignalSpy reset(control<QTableView>(form, "SG")->model(), &QAbstractItemModel::modelReset);
    {
        MessageBoxAnswerer boxes;
        form->findChild<QAction *>(QStringLiteral("MenuItem38"))->trigger();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !reset.isEmpty() || !boxes.texts.isEmpty(); }, 15000));
        ASSERT_EQ(boxes.texts, QStringList());
    }
    form->addToPlaylist(QStringLiteral("/films/d.mkv"), false);
    ASSERT_EQ(shownRows(grid()),
              (QStringList{"1|Film, first", "2|http://example.org/s",
                           QStringLiteral("3|\u00C9t\u00E9"), "4|/films/d.mkv"}));

    answer = path("saved.m3u8");
    form->findChild<QAction *>(QStringLiteral("MenuItem37"))->trigger();
    const QByteArray folder = m_dir.path().toUtf8();
    EXPECT_EQ(readFileBytes(answer), "#EXTM3U\n"
                                     "#EXTINF:-1,Film, first\n" +
                                         folder +
                                         "/a b.mkv\n"
                                         "http://example.org/s\n"
                                         "#EXTINF:-1,\xC3\x89t\xC3\xA9\n"
                                         "/films/c.mkv\n"
                                         "/films/d.mkv\n");
    answer = path("saved.qpl");
    form->findChild<QAction *>(QStringLiteral("MenuItem37"))->trigger();
    EXPECT_EQ(readFileBytes(answer), "**QVP Playlist**\r\n" + folder +
                                         "/a b.mkv\r\n"
                                         "http://example.org/s\r\n"
                                         "/films/c.mkv\r\n"
                                         "/films/d.mkv\r\n");
}

// Ctrl and Shift gather rows without playing them; Delete in the grid takes
// them out. The row that plays may go too: the file plays on.
TEST_F(WindowPlaylistTest, DeleteTakesOutTheSelectedRowsAndPlaybackGoesOn)
{
    const QString clip = testmedia::videoWithAudio(4);
    playAndWait(clip);
    for (const char *entry : {"/films/a.mkv", "/films/b.mkv", "/films/c.mkv", "/films/d.mkv"}) {
        form->addToPlaylist(QString::fromUtf8(entry), false);
    }
    QTest::mouseClick(control<QToolButton>(form, "SpeedButton4"), Qt::LeftButton);
    ASSERT_TRUE(panelShown());
    auto *view = control<QTableView>(form, "SG");
    QWidget *rows = view->viewport();
    form->playlistPanel()->selectEntry(0);
    QTest::mouseClick(rows, Qt::LeftButton, Qt::ControlModifier, rowCentre(2));
    QTest::mouseClick(rows, Qt::LeftButton, Qt::ControlModifier, rowCentre(3));
    QTest::mouseClick(rows, Qt::LeftButton, Qt::ShiftModifier, rowCentre(4));
    EXPECT_EQ(form->controller()->currentFile(), clip) << "a row with Ctrl or Shift played";
    EXPECT_FALSE(form->controller()->isLoading());

    // The key reaches the window, and from it the focused grid, as a typed one does.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    view->setFocus();
    QTest::keyClick(form->windowHandle(), Qt::Key_Delete);
    EXPECT_EQ(shownRows(grid()), (QStringList{"1|/films/a.mkv"}));
    EXPECT_EQ(form->playlist().entries(), QStringList{QStringLiteral("/films/a.mkv")});
    EXPECT_FALSE(form->controller()->isLoading());
    EXPECT_EQ(form->controller()->currentFile(), clip);
    EXPECT_EQ(form->player()->fileName(), clip);
    EXPECT_TRUE(form->player()->isPlaying());
}

// A line of a megabyte once held the window for minutes while the grid fitted
// it. Entries longer than 32 KiB are left out and the user is told how many;
// the others load.
TEST_F(WindowPlaylistTest, EntriesLongerThan32KiBAreLeftOutAndCounted)
{
    const QString file = path("long.qpl");
    ASSERT_TRUE(writeFileBytes(file, "**QVP Playlist**\r\n/films/a.mkv\r\n" +
                                         QByteArray(1 << 20, 'x') + "\r\n/films/b.mkv\r\n" +
                                         QByteArray(32769, 'y') + "\r\n"));
    form->setPlaylistPathQuestions([] { return QString(); }, [&] { return file; });
    MessageBoxAnswerer boxes;
    form->findChild<QAction *>(QStringLiteral("MenuItem38"))->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.texts.isEmpty(); }, 15000))
        << "nothing was said";
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("2 entries of ") + file +
                                       QStringLiteral(" were left out: each is longer than 32 "
                                                      "KiB, the most a playlist entry may hold")});
    EXPECT_EQ(shownRows(grid()), (QStringList{"1|/films/a.mkv", "2|/films/b.mkv"}));
    EXPECT_TRUE(panelShown());
}

// One playlist is read at a time. A second Load while the first is still
// being read (its result not yet taken in, as here) is told, not dropped
// without a word, and the first still arrives.
TEST_F(WindowPlaylistTest, ASecondLoadWhileOneIsReadIsTold)
{
    const QString first = path("first.qpl");
    const QString second = path("second.qpl");
    ASSERT_TRUE(writeFileBytes(first, "**QVP Playlist**\r\n/films/first.mkv\r\n"));
    ASSERT_TRUE(writeFileBytes(second, "**QVP Playlist**\r\n/films/second.mkv\r\n"));
    QString answer = first;
    form->setPlaylistPathQuestions([] { return QString(); }, [&] { return answer; });
    MessageBoxAnswerer boxes;
    QSignalSpy reset(control<QTableView>(form, "SG")->model(), &QAbstractItemModel::modelReset);
    form->findChild<QAction *>(QStringLiteral("MenuItem38"))->trigger();
    answer = second;
    form->findChild<QAction *>(QStringLiteral("MenuItem38"))->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.texts.isEmpty() && reset.count() > 0; }, 15000))
        << "told: " << boxes.texts.size() << ", loaded: " << reset.count();
    EXPECT_EQ(boxes.texts, QStringList{first + QStringLiteral(" is still being read; load another "
                                                              "playlist once it is shown")});
    EXPECT_EQ(form->playlist().entries(), QStringList{QStringLiteral("/films/first.mkv")});
}

// Steered from outside the window, as a media key or a second instance would
// steer it: the window shows what the controller did, as if its own controls
// had done it.
TEST_F(WindowPlaylistTest, StepsAndMuteFromOutsideTheWindowShowInIt)
{
    const QString first = testmedia::solidColour(QStringLiteral("red"));
    const QString second = testmedia::solidColour(QStringLiteral("blue"));
    form->addToPlaylist(first, false);
    form->addToPlaylist(second, false);
    PlaybackController *controller = form->controller();
    startAndWait([&] { controller->playFile(first); });

    startAndWait([&] { EXPECT_TRUE(controller->next()); });
    EXPECT_EQ(selectedRow(), 1);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("solid-blue.mkv - Quorvin Video Player"));
    startAndWait([&] { EXPECT_TRUE(controller->previous()); });
    EXPECT_EQ(selectedRow(), 0);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("solid-red.mkv - Quorvin Video Player"));

    const auto mutedShown = [&](bool muted) {
        return control<QToolButton>(form, "SpeedButton10")->isVisible() == muted &&
               control<QToolButton>(form, "SpeedButton3")->isVisible() == !muted;
    };
    const int fill = control<QWidget>(form, "Image2")->width();
    ASSERT_GT(fill, 0);
    controller->setMuted(true);
    EXPECT_TRUE(mutedShown(true));
    EXPECT_EQ(control<QWidget>(form, "Image2")->width(), 0);
    controller->setMuted(false);
    EXPECT_TRUE(mutedShown(false));
    EXPECT_EQ(control<QWidget>(form, "Image2")->width(), fill);
    // The pair follows too: paused from outside, the play picture shows.
    controller->togglePause();
    EXPECT_TRUE(control<QToolButton>(form, "SpeedButton1")->isVisible());
    EXPECT_FALSE(control<QToolButton>(form, "SpeedButton9")->isVisible());
}
