#include "settings/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QtDebug>
#include <algorithm>
#include <utility>

namespace {

bool namesSomething(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// The first of "config.ini.unreadable", "config.ini.unreadable.2", ... that
// names nothing yet, not even a dangling link.
QString freeAsideName(const QString &path)
{
    const QString base = path + QStringLiteral(".unreadable");
    QString name = base;
    for (int n = 2; namesSomething(name); ++n) {
        name = base + u'.' + QString::number(n);
    }
    return name;
}

// Folders the program makes for its settings are the user's alone, as the
// XDG base directory rule asks of a configuration folder it makes.
bool makeFolder(const QString &folder)
{
    if (QFileInfo(folder).isDir()) {
        return true;
    }
    const QString parent = QFileInfo(folder).absolutePath();
    if (parent != folder && !makeFolder(parent)) {
        return false;
    }
    return QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) ||
           QFileInfo(folder).isDir();
}

} // namespace

Settings::Settings(SettingsPlace place) : m_place(std::move(place)) {}

bool Settings::load()
{
    m_unreadReason.clear();
    if (!m_read.load(m_place.readPath, &m_unreadReason)) {
        m_values = AppConfig();
        return false;
    }
    m_values = readAppConfig(m_read);
    // The font a size below one point asks for cannot be made; what the user
    // sees, and what is saved again, is one point.
    m_values.subtitleSize = std::max(1, m_values.subtitleSize);
    return true;
}

QString Settings::keptAs() const
{
    return m_place.readPath == m_place.writePath ? freeAsideName(m_place.readPath)
                                                 : m_place.readPath;
}

void Settings::setChoices(const ConfigChoices &choices)
{
    static_cast<ConfigChoices &>(m_values) = choices;
}

QString Settings::save()
{
    const QString &path = m_place.writePath;
    // Until the user's folder holds a file of its own, the one beside the
    // program is what is carried over, whole.
    const bool moving = m_place.readPath != path && !namesSomething(path);
    IniFile file;
    QString whyNot;
    if (!file.load(moving ? m_place.readPath : path, &whyNot)) {
        if (moving) {
            qWarning("%s; it is left as it is, and the settings go to %s", qUtf8Printable(whyNot),
                     qUtf8Printable(QDir::toNativeSeparators(path)));
        } else {
            // Writing over a file that could not be read would lose what it
            // holds, and leaving it would keep the settings from ever being
            // saved again: it goes aside, whole, and a fresh file takes its
            // place.
            const QString aside = freeAsideName(path);
            if (!QDir().rename(path, aside)) {
                return QCoreApplication::translate(
                           "Settings", "%1; it cannot be moved aside either, so the settings are "
                                       "not saved")
                    .arg(whyNot);
            }
            qWarning("%s; kept as %s, and a new one is written", qUtf8Printable(whyNot),
                     qUtf8Printable(QDir::toNativeSeparators(aside)));
        }
    }
    writeAppConfig(file, m_values);
    for (const std::unique_ptr<SettingsSection> &section : m_sections) {
        section->write(file);
    }
    const QString folder = QFileInfo(path).absolutePath();
    if (!makeFolder(folder)) {
        return QCoreApplication::translate(
                   "Settings", "The settings are not saved. %1: the folder cannot be made")
            .arg(QDir::toNativeSeparators(folder));
    }
    QString error;
    if (!file.save(path, &error)) {
        return QCoreApplication::translate("Settings", "The settings are not saved. %1").arg(error);
    }
    return QString();
}
