// The playlist grid as the user meets it: the rows it shows, the presses that
// play an entry, dragging a row to a new place, the menu, file drops, and a
// file loaded off the GUI thread.
#include "playlist/playlistloader.h"
#include "playlist/playlistmodel.h"
#include "playlist/playlistpanel.h"
#include "rightpress.h"
#include "shownrows.h"

#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// shownRows gives each row as number, bar and text, so "|" is a row with neither. A new model
// shows four such rows and a cleared one shows a single row; these are padding and not entries.
TEST(PlaylistModel, EmptyRowsBeforeTheFirstEntryAndAfterClear)
{
    PlaylistModel model;
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QString());
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Playlist"));
    EXPECT_EQ(shownRows(model), (QStringList{"|", "|", "|", "|"}));

    // add returns the entry's index. The first entry replaces all four empty rows, so the grid
    // goes from four rows to one.
    EXPECT_EQ(model.add(QStringLiteral("C:\\a b,c.mp4")), 0);
    EXPECT_EQ(shownRows(model), (QStringList{"1|C:\\a b,c.mp4"}));
    EXPECT_EQ(model.add(QStringLiteral("/x.mkv")), 1);
    // Adding a name already in the list gives back the index it has, 0 here, and leaves the rows
    // as they were.
    EXPECT_EQ(model.add(QStringLiteral("C:\\a b,c.mp4")), 0);
    EXPECT_EQ(shownRows(model), (QStringList{"1|C:\\a b,c.mp4", "2|/x.mkv"}));
    // A name in other letter case is another file where the system tells case apart.
    const bool caseBlind = platformNameCase() == NameCase::Folded;
    // Where case is folded this is the first entry again, so the result is 0 and two rows remain.
    // Elsewhere it is a third entry with index 2.
    EXPECT_EQ(model.add(QStringLiteral("c:\\A B,C.MP4")), caseBlind ? 0 : 2);
    EXPECT_EQ(model.rowCount(), caseBlind ? 2 : 3);

    model.clear();
    EXPECT_EQ(shownRows(model), (QStringList{"|"}));
    model.replaceAll(Playlist::fromEntries({"p", "q"}));
    EXPECT_EQ(shownRows(model), (QStringList{"1|p", "2|q"}));
    // A file holding the header alone resets the grid as clearing does.
    model.replaceAll(Playlist());
    EXPECT_EQ(shownRows(model), (QStringList{"|"}));
}

// GoogleTest builds a new fixture for every test, so each one starts with an untouched panel and
// an empty list.
class PlaylistPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The height matters as well as the width: one test below needs free space under three
        // rows to press on.
        m_panel.resize(220, 300);
        m_panel.show();
        // Row positions and mouse events depend on a finished layout, so the window must be on
        // screen first. A fatal failure here keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_panel));
    }
    QTableView *view() const { return m_panel.view(); }
    // The point is in viewport coordinates and in the text column, so mouse events must go to the
    // viewport and not to the view. It is worked out anew on each call because rows move and the
    // grid scrolls.
    QPoint rowCentre(int row) const
    {
        return view()->visualRect(view()->model()->index(row, 1)).center();
    }
    // Entries go through the model's own add, which swallows duplicates. Row numbers in a test
    // match its list only if the names in it differ.
    void add(const QStringList &entries)
    {
        for (const QString &e : entries) {
            m_panel.model()->add(e);
        }
    }

    PlaylistPanel m_panel;
};

TEST_F(PlaylistPanelTest, GridIsNamedAndItsColumnsAreFortyAndTheRest)
{
    // The object name is part of what is tested: the grid must be found under it and be the same
    // object that view() returns.
    ASSERT_EQ(m_panel.findChild<QTableView *>(QStringLiteral("SG")), view());
    EXPECT_EQ(view()->columnWidth(0), 40);
    // Measured against the viewport and not the panel, so that frames and scroll bars do not
    // count.
    EXPECT_EQ(view()->columnWidth(1), view()->viewport()->width() - 40);
    m_panel.resize(400, 300);
    // A resize can leave layout work in the event queue; it is worked off before the widths are
    // read again.
    QCoreApplication::processEvents();
    EXPECT_EQ(view()->columnWidth(0), 40);
    EXPECT_EQ(view()->columnWidth(1), view()->viewport()->width() - 40);
}

// Presses at five places, each with the left, the right and the middle button. The table says
// which entry lies under each place, and the same loop checks what must happen and what must not.
TEST_F(PlaylistPanelTest, ALeftPressOnADataRowActivatesItARightPressSelectsAndOpensTheMenu)
{
    QSignalSpy activated(&m_panel, &PlaylistPanel::entryActivated);
    // Before any entry: the four empty rows do nothing.
    QTest::mousePress(view()->viewport(), Qt::LeftButton, {}, rowCentre(1));
    QTest::mouseRelease(view()->viewport(), Qt::LeftButton, {}, rowCentre(1));
    EXPECT_EQ(activated.count(), 0);

    add({"a.mkv", "b.mkv", "c.mkv"});
    const QPoint header = view()->horizontalHeader()->rect().center();
    // Three row heights under the centre of the last row, which is clear of every row. The
    // assertion after it makes sure the point still lies within the viewport, as otherwise the
    // press would test nothing.
    const QPoint below(rowCentre(2).x(), rowCentre(2).y() + 3 * view()->rowHeight(2));
    ASSERT_LT(below.y(), view()->viewport()->height());
    const struct {
        const char *where;
        QWidget *widget;
        QPoint pos;
        // The expected argument of entryActivated, counted from 0, while the grid numbers its rows
        // from 1.
        int entry; // -1: none there
    } places[] = {
        {"header", view()->horizontalHeader(), header, -1},
        {"first row", view()->viewport(), rowCentre(0), 0},
        {"last row", view()->viewport(), rowCentre(2), 2},
        {"number cell", view()->viewport(),
         view()->visualRect(view()->model()->index(1, 0)).center(), 1},
        {"below the rows", view()->viewport(), below, -1},
    };
    for (const auto &p : places) {
        SCOPED_TRACE(p.where);
        // The spy collects over its whole life, so it is emptied before each press to let the
        // counts below refer to that press alone.
        activated.clear();
        QTest::mousePress(p.widget, Qt::LeftButton, {}, p.pos);
        QTest::mouseRelease(p.widget, Qt::LeftButton, {}, p.pos);
        if (p.entry < 0) {
            EXPECT_EQ(activated.count(), 0);
        } else {
            ASSERT_EQ(activated.count(), 1);
            // The number cell counts as part of its row: a press in column 0 of the second row
            // must report entry 1, just as a press on its text would.
            EXPECT_EQ(activated.at(0).at(0).toInt(), p.entry);
        }

        // A right press is for the menu (saving the list must not start a
        // row): it selects the row under it and plays nothing; nor does the
        // middle button.
        for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
            // Emptied before the row is selected, so a selection made by code that played an entry
            // would be caught here too.
            activated.clear();
            // Selects a row other than the one about to be pressed, so that a selection moved by
            // the press can be seen. For entry 2 that is (2 + 1) % 3 = 0; where there is no entry,
            // row 1 is used.
            view()->selectRow(p.entry < 0 ? 1 : (p.entry + 1) % 3);
            if (button == Qt::RightButton) {
                rightPress(p.widget, p.pos);
            } else {
                QTest::mousePress(p.widget, button, {}, p.pos);
                QTest::mouseRelease(p.widget, button, {}, p.pos);
            }
            EXPECT_EQ(activated.count(), 0) << "button " << button;
            if (button == Qt::RightButton && p.entry >= 0) {
                // Exactly one row may be selected: the press replaces the earlier selection and
                // does not add to it.
                EXPECT_EQ(view()->selectionModel()->selectedRows(),
                          QModelIndexList{view()->model()->index(p.entry, 0)});
                EXPECT_TRUE(m_panel.contextMenu()->isVisible());
            }
            // A menu left open would satisfy the visibility check of the next place even if the
            // press there had opened nothing.
            m_panel.contextMenu()->hide();
        }
    }

    m_panel.model()->clear();
    activated.clear();
    // Clearing leaves one empty row, so rowCentre(0) is still a real position in the grid, though
    // no entry belongs to it.
    QTest::mousePress(view()->viewport(), Qt::LeftButton, {}, rowCentre(0));
    EXPECT_EQ(activated.count(), 0) << "the empty row left by clearing";
}

TEST_F(PlaylistPanelTest, DraggedRowTakesItsNewPlaceAndNumbersFollow)
{
    add({"a.mkv", "b.mkv", "c.mkv", "d.mkv"});
    // The target is the row's final index, not a gap between rows.
    const auto drag = [this](int from, int to) {
        QWidget *viewport = view()->viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, rowCentre(from));
        // Through the rows in between, as a hand would.
        const int step = from < to ? 1 : -1;
        // The end value lies one step past the target, so that the target itself is visited in
        // both directions. From 0 to 2 the rows are 0, 1, 2; from 3 to 0 they are 3, 2, 1, 0, and
        // the loop stops at -1.
        for (int r = from; r != to + step; r += step) {
            QTest::mouseMove(viewport, rowCentre(r));
        }
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, rowCentre(to));
    };

    // a.mkv leaves index 0, b and c move up by one, and a.mkv ends at index 2, in front of d.mkv.
    drag(0, 2);
    EXPECT_EQ(shownRows(*m_panel.model()),
              (QStringList{"1|b.mkv", "2|c.mkv", "3|a.mkv", "4|d.mkv"}));
    // The playlist behind the grid must have moved too, since the next entry to play is taken from
    // it: after a.mkv at 2 comes index 3.
    EXPECT_EQ(m_panel.model()->playlist().indexOf(QStringLiteral("a.mkv")), 2);
    EXPECT_EQ(m_panel.model()->playlist().nextIndex(QStringLiteral("a.mkv")), 3);
    // The selection goes along with the dragged row and does not stay at its old number.
    EXPECT_EQ(view()->selectionModel()->selectedRows(),
              QModelIndexList{view()->model()->index(2, 0)});

    drag(3, 0);
    EXPECT_EQ(shownRows(*m_panel.model()),
              (QStringList{"1|d.mkv", "2|b.mkv", "3|c.mkv", "4|a.mkv"}));
    EXPECT_EQ(m_panel.model()->playlist().indexOf(QStringLiteral("d.mkv")), 0);

    // A press that does not move is a press, not a drag.
    QSignalSpy activated(&m_panel, &PlaylistPanel::entryActivated);
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, rowCentre(1));
    EXPECT_EQ(activated.count(), 1);
    EXPECT_EQ(shownRows(*m_panel.model()),
              (QStringList{"1|d.mkv", "2|b.mkv", "3|c.mkv", "4|a.mkv"}));
}

// Ctrl and Shift gather rows without playing them; Delete, with the grid
// focused, takes the selected ones out and the rest are numbered anew.
TEST_F(PlaylistPanelTest, DeleteTakesOutTheSelectedRows)
{
    add({"a.mkv", "b.mkv", "c.mkv", "d.mkv", "e.mkv", "f.mkv"});
    QSignalSpy activated(&m_panel, &PlaylistPanel::entryActivated);
    QWidget *viewport = view()->viewport();
    // The plain click selects row 0 and plays it. Each Ctrl click adds one row, and the Shift
    // click extends from row 4 to row 5 without losing rows 0 and 2.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, rowCentre(0));
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, rowCentre(2));
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, rowCentre(4));
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier, rowCentre(5));
    ASSERT_EQ(activated.count(), 1) << "only the plain press plays";
    EXPECT_EQ(activated.at(0).at(0).toInt(), 0);
    QModelIndexList selected = view()->selectionModel()->selectedRows();
    // selectedRows promises no order, so the indexes are sorted by row before they are compared.
    std::sort(selected.begin(), selected.end());
    EXPECT_EQ(selected,
              (QModelIndexList{m_panel.model()->index(0, 0), m_panel.model()->index(2, 0),
                               m_panel.model()->index(4, 0), m_panel.model()->index(5, 0)}));

    view()->setFocus();
    QTest::keyClick(view(), Qt::Key_Delete);
    // Rows 0, 2, 4 and 5 go at once, which leaves the former rows 1 and 3. Removing them one by
    // one from the top without adjusting the numbers would take out the wrong ones.
    EXPECT_EQ(shownRows(*m_panel.model()), (QStringList{"1|b.mkv", "2|d.mkv"}));
    EXPECT_EQ(m_panel.model()->playlist().indexOf(QStringLiteral("d.mkv")), 1);
    EXPECT_EQ(m_panel.model()->playlist().indexOf(QStringLiteral("c.mkv")), -1);
    EXPECT_EQ(m_panel.model()->playlist().nextIndex(QStringLiteral("b.mkv")), 1);
    // After a deletion a row is selected again, here the first, so that the keyboard still has a
    // place to work from.
    EXPECT_EQ(view()->selectionModel()->selectedRows(),
              QModelIndexList{m_panel.model()->index(0, 0)});

    // The last rows leave the one empty row of a cleared list.
    QTest::keyClick(view(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(view(), Qt::Key_Delete);
    EXPECT_EQ(shownRows(*m_panel.model()), (QStringList{"|"}));
    // Now only the empty row is there. Delete must neither remove it nor touch the list behind it.
    QTest::keyClick(view(), Qt::Key_Delete);
    EXPECT_EQ(shownRows(*m_panel.model()), (QStringList{"|"}));
}

// A title from another player's playlist stands in the row in place of the
// name, which its tool tip shows; a row without one shows the name.
TEST(PlaylistModel, ATitleIsShownInPlaceOfTheName)
{
    PlaylistModel model;
    // Titles run parallel to entries, and an empty string marks an entry without one.
    model.replaceAll(Playlist::fromEntries({"/v/a.mkv", "http://example.org/s", "/v/c.mkv"},
                                           {"First", "", "Third"}));
    EXPECT_EQ(shownRows(model), (QStringList{"1|First", "2|http://example.org/s", "3|Third"}));
    EXPECT_EQ(model.index(0, 1).data(Qt::ToolTipRole).toString(), QStringLiteral("/v/a.mkv"));
    // The row already shows the full name, so the model gives no tool tip at all, not even an
    // empty text.
    EXPECT_FALSE(model.index(1, 1).data(Qt::ToolTipRole).isValid());
    model.add(QStringLiteral("/v/d.mkv"));
    // Moves row 2 in front of row 0. The titles must travel with their entries, so "Third" comes
    // first and the added entry, which has no title, still shows its name.
    model.moveRow(QModelIndex(), 2, QModelIndex(), 0);
    EXPECT_EQ(shownRows(model),
              (QStringList{"1|Third", "2|First", "3|http://example.org/s", "4|/v/d.mkv"}));
    // The arguments are the first row and a count, so rows 1 and 2 go. The titles left must still
    // match: "Third" stays with its entry.
    model.removeRows(1, 2);
    EXPECT_EQ(shownRows(model), (QStringList{"1|Third", "2|/v/d.mkv"}));
}

TEST_F(PlaylistPanelTest, MenuItemsInOrderAndTheirRequests)
{
    // The order is that of the menu, and the indexes used further down rely on it.
    const QList<QAction *> actions = m_panel.contextMenu()->actions();
    QStringList names;
    for (const QAction *a : actions) {
        names.append(a->objectName() + u'=' + a->text());
    }
    // A failure here explains any wrong trigger below, as the names and texts are checked before
    // the positions are used.
    EXPECT_EQ(names, (QStringList{"MenuItem37=Save Playlist", "MenuItem38=Load Playlist",
                                  "Separator4=", "MenuItem39=Clear Playlist"}));
    EXPECT_TRUE(actions.at(2)->isSeparator());

    QSignalSpy save(&m_panel, &PlaylistPanel::saveRequested);
    QSignalSpy load(&m_panel, &PlaylistPanel::loadRequested);
    QSignalSpy clear(&m_panel, &PlaylistPanel::clearRequested);
    // Triggered in another order than the menu's. Each signal must come exactly once, so two items
    // joined to the same signal would show in the counts.
    actions.at(3)->trigger();
    actions.at(0)->trigger();
    actions.at(1)->trigger();
    EXPECT_EQ(save.count(), 1);
    EXPECT_EQ(load.count(), 1);
    EXPECT_EQ(clear.count(), 1);
}

TEST_F(PlaylistPanelTest, DroppedFilesAreReportedInDropOrder)
{
    QSignalSpy dropped(&m_panel, &PlaylistPanel::filesDropped);
    QMimeData mime;
    // The names are deliberately not in alphabetical order, so a list sorted on the way would fail
    // the comparison.
    mime.setUrls({QUrl::fromLocalFile(QStringLiteral("/m/b c.mkv")),
                  QUrl::fromLocalFile(QStringLiteral("/m/a.mkv"))});
    // The events go to the panel itself, so the point in the viewport has to be translated into
    // the panel's coordinates.
    const QPoint at = view()->viewport()->mapTo(&m_panel, rowCentre(0));
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&m_panel, &enter);
    // Qt delivers a drop only where the drag was accepted. Since the drop below is sent by hand
    // and would arrive in any case, acceptance has to be checked here.
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&m_panel, &drop);
    ASSERT_EQ(dropped.count(), 1);
    EXPECT_EQ(dropped.at(0).at(0).toStringList(), (QStringList{"/m/b c.mkv", "/m/a.mkv"}));
}

// A file manager spells a name's bytes in %-escapes. Bytes that are not
// UTF-8 come through held as U+DC80 + byte, so the real file can be opened;
// a NUL, which no file name holds, leaves that name out.
TEST_F(PlaylistPanelTest, DroppedNamesKeepTheirBytes)
{
    QSignalSpy dropped(&m_panel, &PlaylistPanel::filesDropped);
    QMimeData mime;
    // fromEncoded keeps the escapes as they are, which lets a URL carry bytes that are not valid
    // UTF-8.
    mime.setUrls({QUrl::fromEncoded("file:///m/caf%E9.mkv"),
                  QUrl::fromEncoded("file:///m/clip.mkv%00/other/film.mkv"),
                  QUrl::fromEncoded("file:///m/caf%C3%A9.mkv")});
    const QPoint at = view()->viewport()->mapTo(&m_panel, rowCentre(0));
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&m_panel, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&m_panel, &drop);
    ASSERT_EQ(dropped.count(), 1);
    // The byte 0xE9 on its own becomes 0xDC00 + 0xE9 = 0xDCE9, while the valid pair C3 A9 becomes
    // an ordinary é. The name with %00 is gone as a whole and is not cut down to /m/clip.mkv; the
    // other two keep their order.
    EXPECT_EQ(dropped.at(0).at(0).toStringList(),
              (QStringList{QStringLiteral("/m/caf") + QChar(0xDCE9) + QStringLiteral(".mkv"),
                           QStringLiteral("/m/café.mkv")}));
}

// One loader takes a good file, a wrong one and a missing one in turn, so it must be ready for a
// new load after each outcome, failures included.
TEST(PlaylistLoader, LoadsOffTheGuiThreadAndHandsOverTheDeDuplicatedList)
{
    QTemporaryDir dir;
    const struct {
        const char *name;
        QByteArray content; // empty: no such file
        playlistfile::ReadResult::Status status;
        QStringList entries;
    } cases[] = {
        {"good.qpl", "**QVP Playlist**\r\nA.mkv\r\nb.mkv\r\na.MKV\r\n",
         playlistfile::ReadResult::Status::Ok,
         platformNameCase() == NameCase::Folded ? QStringList{"A.mkv", "b.mkv"}
                                                : QStringList{"A.mkv", "b.mkv", "a.MKV"}},
        {"bad.qpl", "not a playlist\r\n", playlistfile::ReadResult::Status::NotAPlaylist, {}},
        {"missing.qpl", "", playlistfile::ReadResult::Status::Unreadable, {}},
    };
    PlaylistLoader loader;
    for (const auto &c : cases) {
        const QString path = dir.filePath(QString::fromUtf8(c.name));
        // Nothing is written for an empty content, so that path does not exist when the loader
        // tries it. The QFile closes at the end of this block, before loading starts.
        if (!c.content.isEmpty()) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.content);
        }
        // The spy must be in place before load is called, or a quick finish could go unseen.
        QSignalSpy finished(&loader, &PlaylistLoader::finished);
        ASSERT_TRUE(loader.load(path));
        EXPECT_FALSE(loader.load(path)) << "a second load while one runs";
        // Waiting runs the event loop, through which the worker's result can reach this thread.
        // Ten seconds is only an upper bound; the wait ends with the signal.
        ASSERT_TRUE(finished.wait(10000)) << c.name;
        EXPECT_FALSE(loader.isLoading());
        // The result is fetched after the signal and not passed along with it.
        const PlaylistLoader::Result result = loader.takeResult();
        EXPECT_EQ(result.status, c.status) << c.name;
        EXPECT_EQ(result.path, path);
        EXPECT_EQ(result.playlist.entries(), c.entries) << c.name;
        // The lookup must agree with the entry list: index 1 for the good file, and -1 for the two
        // that gave no entries.
        EXPECT_EQ(result.playlist.indexOf(QStringLiteral("b.mkv")), c.entries.indexOf("b.mkv"));
        // Only an unreadable file brings an error text. For a file that is no playlist the status
        // alone tells the caller.
        EXPECT_EQ(result.errorText.isEmpty(),
                  c.status != playlistfile::ReadResult::Status::Unreadable);
    }
}

// Another player's playlist loads with its titles, and says how many lines
// it left out.
TEST(PlaylistLoader, HandsOverTitlesAndTheLinesLeftOut)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.m3u8"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // a.mkv appears twice under different titles, with a line between them that names no file.
    f.write("#EXTM3U\n#EXTINF:-1,Film\na.mkv\nfd://3\n#EXTINF:-1,Again\na.mkv\nb.mkv\n");
    // The QFile lives until the end of the test, so it must be closed by hand; otherwise the
    // loader could read the file before its content is written out.
    f.close();
    PlaylistLoader loader;
    QSignalSpy finished(&loader, &PlaylistLoader::finished);
    ASSERT_TRUE(loader.load(path));
    ASSERT_TRUE(finished.wait(10000));
    const PlaylistLoader::Result result = loader.takeResult();
    EXPECT_EQ(result.status, playlistfile::ReadResult::Status::Ok);
    EXPECT_EQ(result.playlist.entries(),
              (QStringList{dir.filePath(QStringLiteral("a.mkv")), dir.filePath("b.mkv")}));
    // The first a.mkv wins and keeps "Film". "Again" goes away with the duplicate and does not
    // slip down to b.mkv.
    EXPECT_EQ(result.playlist.titles(), (QStringList{"Film", ""}));
    EXPECT_EQ(result.skippedLines, 1);
}

} // namespace
