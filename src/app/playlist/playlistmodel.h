#pragma once

#include "playlist.h"

#include <QAbstractTableModel>

// The playlist as a two-column table: the entry's number and the entry (its
// title where it has one, with the entry itself as the tool tip). Before
// the first addition the table shows four empty rows, as a fresh grid does, and
// after clearing one; from the first addition on it holds exactly the entries.
class PlaylistModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { NumberColumn, EntryColumn, ColumnCount };

    explicit PlaylistModel(QObject *parent = nullptr);

    const Playlist &playlist() const { return m_playlist; }

    // Adds entry unless it is present ignoring case; answers its row.
    int add(const QString &entry);
    // Empties the list and leaves one empty row.
    void clear();
    // Takes a whole new list in one step (a loaded file); an empty one clears.
    void replaceAll(Playlist playlist);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    // Single rows only: the list follows the order the user drags rows into.
    bool moveRows(const QModelIndex &sourceParent, int sourceRow, int count,
                  const QModelIndex &destinationParent, int destinationChild) override;
    // Takes entries out; the rows below move up and are numbered anew. The
    // last one taken leaves one empty row, as clearing does.
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;

private:
    Playlist m_playlist;
    int m_blankRows = 4; // empty rows shown while the list is empty
};
