/*
 * Shows the recent names as menu items and has their file written at each change. Adding or
 * clearing touches the list and the file but not the items, which rebuild() makes from the list on
 * loading and whenever the menu is about to show. Each item notes whether its file was missing at
 * that moment: initStyleOption() reads the note to draw it grey, while choosing the item looks
 * again to decide which signal to emit.
 */
#include "remember/recentmenu.h"

#include "mainwindow/displaytext.h"
#include "playlist/playlistline.h"
#include "remember/resumepositions.h"
#include "remember/sidefiles.h"

#include <QDir>
#include <QStyleOptionMenuItem>
#include <QUrl>
#include <QtDebug>
#include <mpvplayer/localname.h>

namespace {

// A list of ten names, each at most a playlist entry long.
constexpr qint64 MaxFileBytes = qint64(1) << 20;
constexpr int ShownWidthPixels = 480;
const char *const MissingProperty = "quorvinMissing";

} // namespace

RecentMenu::RecentMenu(QWidget *parent) : QMenu(tr("Recent"), parent)
{
    setObjectName(QStringLiteral("MenuRecent"));
    setToolTipsVisible(true);
    // Looked at again each time the menu opens: a file may have gone, or
    // come back, since.
    connect(this, &QMenu::aboutToShow, this, &RecentMenu::rebuild);
    rebuild();
}

void RecentMenu::load()
{
    m_files =
        RecentFiles::parse(sidefiles::read(m_place, QString(RecentFiles::FileName), MaxFileBytes));
    rebuild();
}

void RecentMenu::add(const QString &name)
{
    m_files.add(resume::keyOf(name, QDir::currentPath()));
    save();
}

void RecentMenu::clearRecent()
{
    // The items stay as they are: this runs from the Clear item's own signal, and rebuild() would
    // delete that item.
    m_files.clear();
    save();
}

bool RecentMenu::isMissing(const QString &name)
{
    if (name.startsWith(QLatin1String("file://"), Qt::CaseInsensitive)) {
        return !localname::exists(QUrl(name).toLocalFile());
    }
    // Whether an address answers is for the engine to find out.
    return !playlistline::isAddress(name) && !localname::exists(name);
}

void RecentMenu::rebuild()
{
    // Deletes the old items, so a pointer from clearItem() holds only until the next rebuild.
    clear();
    int number = 1;
    for (const QString &name : m_files.names()) {
        const QString shown = displaytext::visibleText(localname::shown(name));
        const QString elided = fontMetrics().elidedText(shown, Qt::ElideMiddle, ShownWidthPixels);
        QString caption = elided;
        // Doubled after eliding, so that a pair is not cut in half: "A & B" as the first name
        // becomes "&1 A && B", with 1 as its shortcut key.
        caption.replace(u'&', QStringLiteral("&&"));
        // A shortcut key is a single character, so the tenth name gets none. The caption goes in
        // last, so a "%1" within a name stays as it is.
        if (number < 10) {
            caption = QStringLiteral("&%1 %2").arg(number).arg(caption);
        }
        ++number;
        QAction *item = addAction(caption);
        const bool missing = isMissing(name);
        item->setProperty(MissingProperty, missing);
        item->setToolTip(shown);
        connect(item, &QAction::triggered, this, [this, name] {
            if (isMissing(name)) {
                emit missingChosen(name);
            } else {
                emit chosen(name);
            }
        });
    }
    if (!m_files.names().isEmpty()) {
        addSeparator();
    }
    m_clearItem = addAction(tr("Clear Recent"));
    m_clearItem->setObjectName(QStringLiteral("MenuClearRecent"));
    m_clearItem->setEnabled(!m_files.names().isEmpty());
    connect(m_clearItem, &QAction::triggered, this, &RecentMenu::clearRecent);
}

void RecentMenu::save()
{
    sidefiles::writeLater(m_place, QString(RecentFiles::FileName), m_files.serialize(),
                          "The recent files are not saved.");
}

void RecentMenu::initStyleOption(QStyleOptionMenuItem *option, const QAction *action) const
{
    QMenu::initStyleOption(option, action);
    if (action && action->property(MissingProperty).toBool()) {
        // Drawn as a disabled item is, yet it still answers: choosing it says
        // why it does not play.
        const QColor grey = option->palette.color(QPalette::Disabled, QPalette::Text);
        for (const QPalette::ColorRole role :
             {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}) {
            option->palette.setColor(QPalette::Active, role, grey);
            option->palette.setColor(QPalette::Inactive, role, grey);
        }
    }
}
