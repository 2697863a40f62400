#pragma once

#include "remember/recentfiles.h"
#include "settings/settingsplace.h"

#include <QMenu>
#include <QString>

class QAction;

// File › Recent: the files and URLs played last, newest first, then Clear
// Recent. A local file that is no longer there is drawn greyed but can still
// be chosen, so that the window can say why it does not play. The list is
// written beside config.ini at every change, so a killed program keeps it.
// The items are made afresh as the menu opens, never while one of them is
// being chosen: choosing one changes the list.
class RecentMenu : public QMenu {
    Q_OBJECT
public:
    explicit RecentMenu(QWidget *parent = nullptr);

    // Where the list is kept; set once, then load reads it.
    void setPlace(const SettingsPlace &place) { m_place = place; }
    void load();
    // Notes name as played last; how it is remembered is resume::keyOf.
    void add(const QString &name);
    // Empties the list (Clear Recent).
    void clearRecent();
    const RecentFiles &files() const { return m_files; }
    QAction *clearItem() const { return m_clearItem; }

    // Whether name is a local file that is not there.
    static bool isMissing(const QString &name);

signals:
    void chosen(const QString &name);
    void missingChosen(const QString &name);

protected:
    void initStyleOption(QStyleOptionMenuItem *option, const QAction *action) const override;

private:
    void rebuild();
    void save();

    SettingsPlace m_place;
    RecentFiles m_files;
    QAction *m_clearItem = nullptr;
};
