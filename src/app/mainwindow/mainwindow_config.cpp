// The settings the main window takes from the settings model and puts back
// into it at the close, and the subtitle style they carry to the engine.
#include "dialogs/configdialog.h"
#include "mainwindow/displaytext.h"
#include "mainwindow/mainwindow.h"
#include "playback/playbackcontroller.h"
#include "settings/settings.h"
#include "settings/windowbounds.h"
#include "widgets/clickableimage.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QToolButton>
#include <QtDebug>
#include <mpvplayer/mpvplayer.h>

void MainWindow::setSettings(Settings *settings)
{
    m_settings = settings;
}

void MainWindow::setConfigDialog(ConfigDialog *dialog)
{
    m_configDialog = dialog;
}

void MainWindow::loadConfig()
{
    if (!m_settings->unreadReason().isEmpty()) {
        qWarning("%s; the defaults are used, and at the close the file is kept as %s",
                 qUtf8Printable(m_settings->unreadReason()),
                 qUtf8Printable(QDir::toNativeSeparators(m_settings->keptAs())));
        // The volume and the window just went back to the defaults: the user
        // learns why in the window, not only on a terminal few ever see.
        m_configNotice =
            tr("The settings were not read: %1. The defaults are used; at the close "
               "the file is kept as %2")
                .arg(m_settings->unreadReason(), QDir::toNativeSeparators(m_settings->keptAs()));
    }
    const AppConfig &config = m_settings->values();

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
    loadRemembered();
}

QString MainWindow::saveConfig()
{
    AppConfig config = m_settings->values();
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
    m_settings->setValues(config);
    saveRemembered();
    return m_settings->save();
}

void MainWindow::applySubtitleStyle()
{
    const AppConfig &config = m_settings->values();
    m_player->setSubtitleStyle(config.subtitleName, config.subtitleSize,
                               colorFromBgr(config.subtitleColor));
}
