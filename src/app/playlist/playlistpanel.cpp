#include "playlistpanel.h"

#include "playlistmodel.h"

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <mpvplayer/localname.h>

PlaylistPanel::PlaylistPanel(QWidget *parent)
    : QWidget(parent), m_model(new PlaylistModel(this)), m_view(new QTableView(this)),
      m_menu(new QMenu(this))
{
    m_view->setObjectName(QStringLiteral("SG"));
    m_view->setModel(m_model);
    m_view->verticalHeader()->hide();
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Ctrl and Shift add rows to the selection, which Delete takes out.
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setWordWrap(false);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QHeaderView *header = m_view->horizontalHeader();
    header->setHighlightSections(false);
    header->setSectionResizeMode(PlaylistModel::NumberColumn, QHeaderView::Fixed);
    header->resizeSection(PlaylistModel::NumberColumn, NumberColumnWidth);
    header->setSectionResizeMode(PlaylistModel::EntryColumn, QHeaderView::Stretch);
    m_view->viewport()->installEventFilter(this);

    // A shortcut of the grid alone: Delete in the URL dialog or over the
    // video takes nothing out of the list.
    auto *remove = new QAction(m_view);
    remove->setShortcut(QKeySequence::Delete);
    remove->setShortcutContext(Qt::WidgetShortcut);
    connect(remove, &QAction::triggered, this, &PlaylistPanel::removeSelectedEntries);
    m_view->addAction(remove);

    m_menu->setObjectName(QStringLiteral("PopupMenu2"));
    const auto addItem = [this](const char *name, const QString &text, auto signal) {
        QAction *action = m_menu->addAction(text);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, signal);
    };
    addItem("MenuItem37", tr("Save Playlist"), &PlaylistPanel::saveRequested);
    addItem("MenuItem38", tr("Load Playlist"), &PlaylistPanel::loadRequested);
    m_menu->addSeparator()->setObjectName(QStringLiteral("Separator4"));
    addItem("MenuItem39", tr("Clear Playlist"), &PlaylistPanel::clearRequested);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_view, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_menu->popup(m_view->viewport()->mapToGlobal(pos)); });

    // Drops land on the panel rather than the view: the view would take them
    // for its own item moves.
    setAcceptDrops(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
}

void PlaylistPanel::selectEntry(int index)
{
    if (index < 0 || index >= m_model->playlist().size()) {
        return;
    }
    // This row alone, whatever keys are held: selectRow would read Ctrl or
    // Shift held meanwhile as adding to the selection.
    m_view->selectionModel()->setCurrentIndex(m_model->index(index, PlaylistModel::EntryColumn),
                                              QItemSelectionModel::ClearAndSelect |
                                                  QItemSelectionModel::Rows);
    m_view->scrollTo(m_model->index(index, PlaylistModel::EntryColumn));
}

void PlaylistPanel::removeSelectedEntries()
{
    const qsizetype count = m_model->playlist().size();
    QList<int> rows;
    for (const QModelIndex &index : m_view->selectionModel()->selectedRows()) {
        if (index.row() < count) {
            rows.append(index.row());
        }
    }
    if (rows.isEmpty()) {
        return;
    }
    std::sort(rows.begin(), rows.end());
    // From the bottom up, a run of neighbouring rows at a time, so that the
    // rows still to go keep their numbers.
    for (qsizetype end = rows.size(); end > 0;) {
        qsizetype start = end - 1;
        while (start > 0 && rows[start - 1] == rows[start] - 1) {
            --start;
        }
        m_model->removeRows(rows[start], int(end - start));
        end = start;
    }
    // The row that moved into the first one's place, so that Delete pressed
    // again goes on down the list.
    selectEntry(std::min(rows.first(), static_cast<int>(m_model->playlist().size()) - 1));
}

int PlaylistPanel::entryAt(const QPoint &viewportPos) const
{
    const int row = m_view->rowAt(viewportPos.y());
    return row >= 0 && row < m_model->playlist().size() ? row : -1;
}

bool PlaylistPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view->viewport()) {
        return viewportMouseEvent(event);
    }
    return QWidget::eventFilter(watched, event);
}

// Answers true for the events the row drag takes from the view, so that the
// view's own selection does not follow the pointer while a row is carried.
bool PlaylistPanel::viewportMouseEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const int entry = entryAt(mouse->position().toPoint());
        // Only the left button plays, and only without Ctrl or Shift, which
        // gather rows into the selection (to delete them, say). A right press
        // is on its way to the menu (saving the list, say) and must not
        // interrupt what plays; it selects the row, as the view does for any
        // press.
        const bool plays = mouse->button() == Qt::LeftButton &&
                           !(mouse->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier));
        m_dragging = false;
        m_pressedEntry = plays ? entry : -1;
        m_pressPos = mouse->position().toPoint();
        if (entry >= 0 && plays) {
            emit entryActivated(entry);
        }
        return false;
    }
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (m_pressedEntry < 0 || !(mouse->buttons() & Qt::LeftButton)) {
            return false;
        }
        if (!m_dragging && (mouse->position().toPoint() - m_pressPos).manhattanLength() >=
                               QApplication::startDragDistance()) {
            m_dragging = true;
            m_view->viewport()->setCursor(Qt::ClosedHandCursor);
        }
        return m_dragging;
    }
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton || !m_dragging) {
            m_pressedEntry = -1;
            return false;
        }
        const int from = m_pressedEntry;
        m_pressedEntry = -1;
        m_dragging = false;
        m_view->viewport()->unsetCursor();
        const int count = static_cast<int>(m_model->playlist().size());
        // Below the last entry (empty space) counts as the last place.
        int to = entryAt(mouse->position().toPoint());
        if (to < 0) {
            to = mouse->position().y() < 0 ? 0 : count - 1;
        }
        if (from < count && to != from) {
            m_model->moveRow(QModelIndex(), from, QModelIndex(), to > from ? to + 1 : to);
        }
        selectEntry(to);
        return true;
    }
    default:
        return false;
    }
}

namespace {

// The file's name as its bytes spell it: QUrl::toLocalFile turns the bytes of
// a name that is not UTF-8 ("%E9") into U+FFFD.
QString localFile(const QUrl &url)
{
#ifdef Q_OS_WIN
    return url.toLocalFile();
#else
    return localname::fromBytes(
        QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
#endif
}

} // namespace

QStringList PlaylistPanel::droppedFiles(const QMimeData *mime)
{
    QStringList files;
    if (!mime) {
        return files;
    }
    const QList<QUrl> urls = mime->urls();
    for (const QUrl &url : urls) {
        const QString file = url.isLocalFile() ? localFile(url) : url.toString();
        // No file name holds a NUL (a "%00" in the address): the engine
        // would read the name cut there, as another file.
        if (!file.contains(QChar(0))) {
            files.append(file);
        }
    }
    return files;
}

void PlaylistPanel::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData() && event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

void PlaylistPanel::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData() && event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

void PlaylistPanel::dropEvent(QDropEvent *event)
{
    const QStringList files = droppedFiles(event->mimeData());
    if (files.isEmpty()) {
        return;
    }
    event->acceptProposedAction();
    emit filesDropped(files);
}
