#pragma once

#include <QPoint>
#include <QStringList>
#include <QWidget>

class PlaylistModel;
class QMenu;
class QMimeData;
class QTableView;

// The playlist's side panel: a grid of number and entry over PlaylistModel,
// rows the user can drag to a new place or select and take out with Delete,
// and a context menu. It reports what the user asks for and leaves playing,
// saving and loading to its owner.
class PlaylistPanel : public QWidget {
    Q_OBJECT

public:
    static constexpr int NumberColumnWidth = 40;

    explicit PlaylistPanel(QWidget *parent = nullptr);

    PlaylistModel *model() const { return m_model; }
    QTableView *view() const { return m_view; }
    QMenu *contextMenu() const { return m_menu; }

    // Selects the row of the entry at index alone and scrolls it into sight.
    void selectEntry(int index);
    // Takes the selected entries out of the list (the Delete key). What plays
    // goes on playing, in the list or not.
    void removeSelectedEntries();

    // The files a drop carries, in its order: local paths, other URLs as text.
    static QStringList droppedFiles(const QMimeData *mime);

signals:
    // The left mouse button went down on the row of the entry at index.
    void entryActivated(int index);
    void saveRequested();
    void loadRequested();
    void clearRequested();
    // Files dropped onto the panel, in the order the drop carried them.
    void filesDropped(const QStringList &files);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    int entryAt(const QPoint &viewportPos) const;
    bool viewportMouseEvent(QEvent *event);

    PlaylistModel *m_model = nullptr;
    QTableView *m_view = nullptr;
    QMenu *m_menu = nullptr;
    int m_pressedEntry = -1; // the entry a left-button drag would move
    QPoint m_pressPos;
    bool m_dragging = false;
};
