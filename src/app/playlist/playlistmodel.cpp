#include "playlistmodel.h"

#include <limits>
#include <mpvplayer/localname.h>

PlaylistModel::PlaylistModel(QObject *parent) : QAbstractTableModel(parent) {}

int PlaylistModel::add(const QString &entry)
{
    const qsizetype present = m_playlist.indexOf(entry);
    if (present >= 0) {
        return static_cast<int>(present);
    }
    Q_ASSERT(m_playlist.size() < std::numeric_limits<int>::max());
    const int row = static_cast<int>(m_playlist.size());
    if (m_blankRows > 0) {
        // The empty rows go with the first entry; a rare step, so a reset
        // rather than working out which rows change and which go.
        beginResetModel();
        m_playlist.add(entry);
        m_blankRows = 0;
        endResetModel();
    } else {
        beginInsertRows(QModelIndex(), row, row);
        m_playlist.add(entry);
        endInsertRows();
    }
    return row;
}

void PlaylistModel::clear()
{
    replaceAll(Playlist());
}

void PlaylistModel::replaceAll(Playlist playlist)
{
    Q_ASSERT(playlist.size() <= std::numeric_limits<int>::max());
    beginResetModel();
    m_playlist = std::move(playlist);
    m_blankRows = m_playlist.isEmpty() ? 1 : 0;
    endResetModel();
}

int PlaylistModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid()) {
        return 0;
    }
    return std::max(static_cast<int>(m_playlist.size()), m_blankRows);
}

int PlaylistModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PlaylistModel::data(const QModelIndex &index, int role) const
{
    if ((role != Qt::DisplayRole && role != Qt::ToolTipRole) || !index.isValid() ||
        index.row() >= m_playlist.size()) {
        return QVariant();
    }
    if (index.column() == NumberColumn) {
        return role == Qt::DisplayRole ? QString::number(index.row() + 1) : QVariant();
    }
    const QString title = m_playlist.title(index.row());
    if (role == Qt::ToolTipRole) {
        // A title hides which file or address the row is.
        return title.isEmpty() ? QVariant() : localname::shown(m_playlist.at(index.row()));
    }
    return title.isEmpty() ? localname::shown(m_playlist.at(index.row())) : title;
}

QVariant PlaylistModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) {
        return QVariant();
    }
    return section == EntryColumn ? tr("Playlist") : QString();
}

bool PlaylistModel::moveRows(const QModelIndex &sourceParent, int sourceRow, int count,
                             const QModelIndex &destinationParent, int destinationChild)
{
    if (sourceParent.isValid() || destinationParent.isValid() || count != 1 || sourceRow < 0 ||
        sourceRow >= m_playlist.size() || destinationChild < 0 ||
        destinationChild > m_playlist.size()) {
        return false;
    }
    // destinationChild is the row the entry goes in front of, counted before
    // the move; the list wants the entry's final index.
    const int to = destinationChild > sourceRow ? destinationChild - 1 : destinationChild;
    if (to == sourceRow) {
        return false;
    }
    if (!beginMoveRows(QModelIndex(), sourceRow, sourceRow, QModelIndex(), destinationChild)) {
        return false;
    }
    m_playlist.move(sourceRow, to);
    endMoveRows();
    // Numbers belong to places, not to entries: every row in between is
    // renumbered, which a move alone does not tell the views.
    emit dataChanged(index(std::min(sourceRow, to), NumberColumn),
                     index(std::max(sourceRow, to), NumberColumn), {Qt::DisplayRole});
    return true;
}

bool PlaylistModel::removeRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || row < 0 || count < 1 || row > m_playlist.size() - count) {
        return false;
    }
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    m_playlist.remove(row, count);
    endRemoveRows();
    if (m_playlist.isEmpty()) {
        beginInsertRows(QModelIndex(), 0, 0);
        m_blankRows = 1;
        endInsertRows();
    } else if (row < m_playlist.size()) {
        emit dataChanged(index(row, NumberColumn),
                         index(static_cast<int>(m_playlist.size()) - 1, NumberColumn),
                         {Qt::DisplayRole});
    }
    return true;
}
