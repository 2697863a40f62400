#pragma once

#include <QAbstractItemModel>
#include <QStringList>

// What the playlist grid shows, row by row: "number|entry".
inline QStringList shownRows(const QAbstractItemModel &model)
{
    QStringList rows;
    for (int r = 0; r < model.rowCount(); ++r) {
        rows.append(model.index(r, 0).data().toString() + u'|' +
                    model.index(r, 1).data().toString());
    }
    return rows;
}
