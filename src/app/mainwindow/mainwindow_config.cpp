// The settings the main window keeps in config.ini, and the subtitle style
// they carry to the engine.
#include "dialogs/configdialog.h"
#include "mainwindow/displaytext.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/subtitlestyle.h"
#include "settings/appconfig.h"
#include "settings/inifile.h"
#include "settings/windowbounds.h"
#include "widgets/clickableimage.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QtDebug>
#include <mpvplayer/mpvplayer.h>

void TForm1::setConfigDialog(TConfigDlg *dialog)
{
    m_configDialog = dialog;
}

void TForm1::LoadConfig()
{
    IniFile ini;
    if (!ini.Load(ConfigFilePath())) {
        qWarning("config.ini cannot be read; the defaults are used");
    }
    const AppConfig config = ReadAppConfig(ini);

    QFont font = m_configDialog->SubtitleFont();
    font.setPointSize(std::max(1, config.SubtitleSize));
    font.setFamily(config.SubtitleName);
    m_configDialog->SetSubtitleFont(font);
    m_configDialog->SetSubtitleColor(ColorFromBgr(config.SubtitleColor));
    m_configDialog->SetItemIndex(config.ScreenshotLocation);
    m_configDialog->Edit1->setText(config.ScreenshotPath);

    // Fitted before the first show, so the window opens where it can be seen
    // and used, and the close stores these fitted bounds in place of the
    // stored ones.
    QScreen *screen = QGuiApplication::screenAt(QPoint(config.WindowLeft, config.WindowTop));
    if (!screen) {
        screen = QGuiApplication::primaryScreen();
    }
    const QRect bounds = FitWindowBounds(
        config.WindowLeft, config.WindowTop, config.WindowWidth, config.WindowHeight, minimumSize(),
        screen ? screen->availableGeometry() : QRect(0, 0, 32767, 32767));
    move(bounds.topLeft());
    resize(bounds.size());

    SetVolume(static_cast<uint8_t>(config.Volume));
    Image2->resize(displaytext::RoundedRatio(int64_t{Image1->width()} * config.Volume, 100),
                   Image2->height());
    ApplySubtitleStyle();
}

void TForm1::SaveConfig()
{
    const QString path = ConfigFilePath();
    IniFile ini;
    if (!ini.Load(path)) {
        // Writing over a file we could not read would lose what it holds.
        qWarning("config.ini cannot be read; the settings are not saved");
        return;
    }
    AppConfig config;
    const QFont font = m_configDialog->SubtitleFont();
    config.SubtitleSize = font.pointSize();
    config.SubtitleName = font.family();
    config.SubtitleColor = BgrFromColor(m_configDialog->SubtitleColor());
    config.ScreenshotLocation = m_configDialog->ItemIndex();
    config.ScreenshotPath = m_configDialog->Edit1->text();
    // Closed while fullscreen, the window comes back next time as it was
    // before, not as a window the size of the screen.
    const QRect bounds = IsFullscreen ? SavedBounds : QRect(pos(), size());
    config.WindowLeft = bounds.x();
    config.WindowTop = bounds.y();
    config.WindowWidth = bounds.width();
    config.WindowHeight = bounds.height();
    config.Volume = CurrentVolume();
    WriteAppConfig(ini, config);
    if (!ini.Save(path)) {
        qWarning("config.ini cannot be written to %s; the settings are not saved",
                 qUtf8Printable(path));
    }
}

void TForm1::ApplySubtitleStyle()
{
    const QFont font = m_configDialog->SubtitleFont();
    const QStringList options = SubtitleStyleOptions(font.family(), font.pointSize(),
                                                     BgrFromColor(m_configDialog->SubtitleColor()));
    for (const QString &option : options) {
        mpv->ApplyOption(option);
    }
}

void TForm1::SetVolume(uint8_t volume)
{
    m_volume = volume;
    mpv->SetVolume(volume);
}

uint8_t TForm1::CurrentVolume()
{
    // The engine forgets nothing the window set, but before it runs (or after
    // it stopped) only the window knows the volume.
    return mpv->Initialized() ? mpv->GetVolume() : m_volume;
}
