// The settings the main window keeps in config.ini, and the subtitle style
// they carry to the engine.
#include "dialogs/configdialog.h"
#include "mainwindow/displaytext.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/subtitlestyle.h"
#include "playback/playbackcontroller.h"
#include "settings/appconfig.h"
#include "settings/inifile.h"
#include "settings/windowbounds.h"
#include "widgets/clickableimage.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QToolButton>
#include <QtDebug>
#include <mpvplayer/mpvplayer.h>

void MainWindow::setConfigDialog(ConfigDialog *dialog)
{
    m_configDialog = dialog;
}

namespace {

// The first of "config.ini.unreadable", "config.ini.unreadable.2", ... that
// names nothing yet, not even a dangling link.
QString freeAsideName(const QString &path)
{
    const QString base = path + QStringLiteral(".unreadable");
    QString name = base;
    for (int n = 2; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++n) {
        name = base + u'.' + QString::number(n);
    }
    return name;
}

} // namespace

void MainWindow::loadConfig()
{
    IniFile ini;
    QString whyNot;
    if (!ini.Load(configFilePath(), &whyNot)) {
        qWarning("%s; the defaults are used, and the file is kept aside at the close",
                 qUtf8Printable(whyNot));
        // The volume and the window just went back to the defaults: the user
        // learns why in the window, not only on a terminal few ever see.
        m_configNotice =
            QStringLiteral("The settings were not read: %1. The defaults are used; at the close "
                           "the file is kept as %2")
                .arg(whyNot, QDir::toNativeSeparators(freeAsideName(configFilePath())));
    }
    const AppConfig config = readAppConfig(ini);

    QFont font = m_configDialog->subtitleFont();
    font.setPointSize(std::max(1, config.subtitleSize));
    font.setFamily(config.subtitleName);
    m_configDialog->setSubtitleFont(font);
    m_configDialog->setSubtitleColor(colorFromBgr(config.subtitleColor));
    m_configDialog->setScreenshotLocation(config.screenshotLocation);
    m_configDialog->directoryEdit()->setText(config.screenshotPath);

    // Fitted before the first show, so the window opens where it can be seen
    // and used, and the close stores these fitted bounds in place of the
    // stored ones.
    QScreen *screen = QGuiApplication::screenAt(QPoint(config.windowLeft, config.windowTop));
    if (!screen) {
        screen = QGuiApplication::primaryScreen();
    }
    const QRect bounds = fitWindowBounds(
        config.windowLeft, config.windowTop, config.windowWidth, config.windowHeight, minimumSize(),
        screen ? screen->availableGeometry() : QRect(0, 0, 32767, 32767));
    move(bounds.topLeft());
    resize(bounds.size());

    m_controller->setVolume(static_cast<uint8_t>(config.volume));
    applySubtitleStyle();
}

QString MainWindow::saveConfig()
{
    const QString path = configFilePath();
    IniFile ini;
    QString whyNot;
    if (!ini.Load(path, &whyNot)) {
        // Writing over a file we could not read would lose what it holds, and
        // leaving it would keep the settings from ever being saved again: it
        // goes aside, whole, and a fresh file takes its place.
        const QString aside = freeAsideName(path);
        if (!QDir().rename(path, aside)) {
            return QStringLiteral("%1; it cannot be moved aside either, so the settings are "
                                  "not saved")
                .arg(whyNot);
        }
        qWarning("%s; kept as %s, and a new one is written", qUtf8Printable(whyNot),
                 qUtf8Printable(QDir::toNativeSeparators(aside)));
    }
    AppConfig config;
    const QFont font = m_configDialog->subtitleFont();
    config.subtitleSize = font.pointSize();
    config.subtitleName = font.family();
    config.subtitleColor = bgrFromColor(m_configDialog->subtitleColor());
    config.screenshotLocation = m_configDialog->screenshotLocation();
    config.screenshotPath = m_configDialog->directoryEdit()->text();
    // Closed while fullscreen, the window comes back next time as it was
    // before, not as a window the size of the screen.
    const QRect bounds = m_fullscreen ? m_savedBounds : QRect(pos(), size());
    config.windowLeft = bounds.x();
    config.windowTop = bounds.y();
    config.windowWidth = bounds.width();
    config.windowHeight = bounds.height();
    // Muting is no volume the user chose: the file keeps the one unmuting
    // would give back, so the next start is not silent behind a loudspeaker
    // that shows sound on.
    config.volume = m_controller->volumeToKeep();
    writeAppConfig(ini, config);
    QString error;
    if (!ini.Save(path, &error)) {
        return QStringLiteral("The settings are not saved. %1").arg(error);
    }
    return QString();
}

void MainWindow::applySubtitleStyle()
{
    const QFont font = m_configDialog->subtitleFont();
    const QStringList options = subtitleStyleOptions(font.family(), font.pointSize(),
                                                     bgrFromColor(m_configDialog->subtitleColor()));
    for (const QString &option : options) {
        m_player->applyOption(option);
    }
}
