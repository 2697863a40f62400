// The Video menu's filter and zoom presets, screenshots and "Save as".
#include "mainwindow/mainwindow.h"
#include "playback/playbackcontroller.h"
#include "settings/settings.h"
#include "videotools/filecopier.h"
#include "videotools/mediasource.h"
#include "videotools/saveasfilter.h"
#include "videotools/screenshottarget.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QProgressDialog>
#include <QStandardPaths>
#include <QToolTip>
#include <algorithm>
#include <mpvplayer/mpvplayer.h>

namespace {

// The Filters and Zoom menus, in their order: each item's objectName, its
// caption and the preset it applies.
template <typename Preset> struct PresetItem {
    const char *name;
    const char *caption;
    Preset preset;
};

const PresetItem<FilterPreset> FilterItems[] = {
    {"MenuItem26", QT_TRANSLATE_NOOP("MainWindow", "Sharpen"), FilterPreset::Sharpen},
    {"MenuItem27", QT_TRANSLATE_NOOP("MainWindow", "Blur"), FilterPreset::Blur},
    {"MenuItem30", QT_TRANSLATE_NOOP("MainWindow", "Smart Blur"), FilterPreset::SmartBlur},
    {"MenuItem28", QT_TRANSLATE_NOOP("MainWindow", "Denoise"), FilterPreset::TemporalDenoise},
    {"MenuItem29", QT_TRANSLATE_NOOP("MainWindow", "Vibrance"), FilterPreset::Vibrance},
    {"MenuItem31", QT_TRANSLATE_NOOP("MainWindow", "Vintage"), FilterPreset::Vintage}};

// Percent of the fitted size.
const PresetItem<int> ZoomItems[] = {{"MenuItem33", "100%", 100},
                                     {"MenuItem34", "125%", 125},
                                     {"MenuItem35", "150%", 150},
                                     {"MenuItem36", "200%", 200}};

template <typename Preset> QAction *addPresetItem(QMenu *menu, const PresetItem<Preset> &item)
{
    // The filters' captions are translated; the zoom's are numbers, which no
    // translation holds, and stay as they are.
    QAction *action = menu->addAction(QCoreApplication::translate("MainWindow", item.caption));
    action->setObjectName(QLatin1String(item.name));
    return action;
}

// Long enough to read a path.
constexpr int32_t NoticeMilliseconds = 4000;
// The progress dialog counts in thousandths: a file's size overflows its int.
constexpr int ProgressSteps = 1000;

} // namespace

void MainWindow::createPresetItems()
{
    for (const auto &filter : FilterItems) {
        QAction *item = addPresetItem(m_filtersMenu, filter);
        item->setCheckable(true);
        connect(item, &QAction::triggered, this,
                [this, item, preset = filter.preset] { toggleFilter(preset, item->text()); });
    }
    for (const auto &zoom : ZoomItems) {
        connect(addPresetItem(m_zoomMenu, zoom), &QAction::triggered, m_controller,
                [this, percent = static_cast<int>(zoom.preset)] {
                    m_controller->setZoom(percent);
                    showFeedback(tr("Zoom %1%").arg(percent));
                });
    }
}

void MainWindow::connectVideoTools()
{
    // The S key and the context menu's item trigger this one.
    connect(m_screenshotAction, &QAction::triggered, this, &MainWindow::takeScreenshot);
    connect(m_player, &MpvPlayer::screenshotTaken, this, &MainWindow::showScreenshotResult);
    connect(m_controller, &PlaybackController::filterRefused, this, &MainWindow::noteFilterRefused);
    connect(m_saveAsAction, &QAction::triggered, this, &MainWindow::saveCopyAs);

    m_fileCopier = new videotools::FileCopier(this);
    // Made once, ahead of anyone else's: the dialog hears of each block before
    // whatever else listens on the copying thread.
    connect(m_fileCopier, &videotools::FileCopier::progressChanged, this,
            &MainWindow::showCopyProgress, Qt::QueuedConnection);
    connect(
        m_fileCopier, &videotools::FileCopier::finished, this,
        [this](videotools::FileCopier::Outcome, const QString &message) { copyFinished(message); });
}

void MainWindow::setFileDialogRunner(FileDialogRunner runner)
{
    m_fileDialogRunner = std::move(runner);
}

void MainWindow::prepareFileDialog(QFileDialog &dialog) const
{
    // A platform's own dialog takes no answer from a test; Qt's own does. Set
    // before anything else, as the dialog asks.
    if (m_fileDialogRunner) {
        dialog.setOption(QFileDialog::DontUseNativeDialog);
    }
    dialog.setAcceptMode(QFileDialog::AcceptSave);
}

int MainWindow::runFileDialog(QFileDialog &dialog)
{
    return m_fileDialogRunner ? m_fileDialogRunner(dialog) : dialog.exec();
}

void MainWindow::toggleFilter(FilterPreset preset, const QString &caption)
{
    if (const int32_t code = m_controller->toggleFilter(preset); code != 0) {
        showFilterRefusal(caption, code);
    } else {
        const QString name = QString(caption).remove(u'&');
        showFeedback((m_controller->filters() & preset) != 0 ? tr("%1 on").arg(name)
                                                             : tr("%1 off").arg(name));
    }
    // The item checked itself when chosen; a refused one takes that back.
    updateFilterChecks(m_controller->filters());
}

void MainWindow::showFilterRefusal(const QString &caption, int32_t code)
{
    showNotice(tr("%1 is not available: this engine refused its filter (error %2)")
                   .arg(QString(caption).remove(u'&'))
                   .arg(code));
}

void MainWindow::noteFilterRefused(FilterPreset preset, int32_t code)
{
    // The engine answered after the item was ticked: the controller has taken
    // the preset back, and the ticks follow it (filtersChanged).
    for (const auto &filter : FilterItems) {
        if (filter.preset == preset) {
            const QAction *item = m_filtersMenu->findChild<QAction *>(QLatin1String(filter.name));
            showFilterRefusal(item ? item->text() : QLatin1String(filter.caption), code);
            return;
        }
    }
}

void MainWindow::updateFilterChecks(FilterPresets presets)
{
    for (const auto &filter : FilterItems) {
        if (QAction *item = m_filtersMenu->findChild<QAction *>(QLatin1String(filter.name))) {
            item->setChecked(presets.testFlag(filter.preset));
        }
    }
}

void MainWindow::takeScreenshot()
{
    // Read at each shot: the dialog hands a change back as it is made.
    const AppConfig &config = m_settings->values();
    const videotools::ScreenshotTarget target = videotools::screenshotTargetNow(
        config.screenshotLocation, config.screenshotPath, m_player->fileName(), m_shotsWriting);
    QString path = target.path;
    switch (target.action) {
    case videotools::ScreenshotTarget::Action::Refuse:
        showNotice(target.reason);
        return;
    case videotools::ScreenshotTarget::Action::AskUser:
        path = askScreenshotFile(target.path);
        if (path.isEmpty()) {
            return;
        }
        break;
    case videotools::ScreenshotTarget::Action::Save:
        break;
    }
    // Sent, the shot is reported when the engine answers (showScreenshotResult);
    // until then its name is taken for the next shot.
    if (const int32_t code = m_player->takeScreenshot(path, ScreenshotMode::VideoOnly); code != 0) {
        showScreenshotResult(path, code);
    } else {
        m_shotsWriting.insert(path);
    }
}

void MainWindow::showScreenshotResult(const QString &path, int32_t code)
{
    m_shotsWriting.remove(path);
    showNotice(videotools::screenshotResultText(path, code, m_player->videoWidth() > 0));
}

QString MainWindow::askScreenshotFile(const QString &proposedName)
{
    QFileDialog dialog(this, tr("Save screenshot"));
    dialog.setObjectName(QStringLiteral("SaveDialog1"));
    prepareFileDialog(dialog);
    dialog.setNameFilter(tr("PNG Image (*.png)"));
    dialog.setDefaultSuffix(QStringLiteral("png"));
    const QString local = videotools::localFilePath(m_player->fileName());
    dialog.setDirectory(local.isEmpty()
                            ? QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)
                            : QFileInfo(local).absolutePath());
    dialog.selectFile(proposedName);
    const int result = runFileDialog(dialog);
    return result == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

void MainWindow::saveCopyAs()
{
    const QString currentFile = m_controller->currentFile();
    if (currentFile.isEmpty()) {
        return; // nothing was ever started
    }
    // Before a target is asked for: a stream, or a name that now names a
    // device or a pipe, has nothing that could be saved.
    if (const QString why = videotools::FileCopier::sourceRefusal(currentFile); !why.isEmpty()) {
        showNotice(why);
        return;
    }
    if (m_fileCopier->isRunning()) {
        showNotice(tr("A copy is still being saved"));
        return;
    }
    const videotools::SaveAsFilter filter = videotools::saveAsFilter(currentFile);
    QFileDialog dialog(this, tr("Save as"));
    dialog.setObjectName(QStringLiteral("SaveDialog3"));
    prepareFileDialog(dialog);
    dialog.setNameFilter(filter.nameFilter);
    dialog.setDefaultSuffix(filter.defaultSuffix);
    dialog.setDirectory(QFileInfo(videotools::localFilePath(currentFile)).absolutePath());
    const int result = runFileDialog(dialog);
    const QString target = dialog.selectedFiles().value(0);
    if (result != QDialog::Accepted || target.isEmpty()) {
        return;
    }
    if (!m_fileCopier->start(currentFile, target)) {
        showNotice(tr("Not saved: %1").arg(m_fileCopier->errorString()));
        return;
    }
    auto *progress =
        new QProgressDialog(tr("Saving a copy to %1").arg(QDir::toNativeSeparators(target)),
                            tr("Cancel"), 0, ProgressSteps, this);
    progress->setObjectName(QStringLiteral("copyProgress"));
    progress->setWindowTitle(tr("Save as"));
    progress->setWindowModality(Qt::WindowModal);
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    progress->setMinimumDuration(0);
    progress->setValue(0);
    connect(progress, &QProgressDialog::canceled, m_fileCopier, &videotools::FileCopier::cancel);
    m_copyProgress = progress;
    progress->show();
}

void MainWindow::showCopyProgress(qint64 copied, qint64 total)
{
    if (!m_copyProgress) {
        return;
    }
    const qint64 steps = total > 0 ? copied * ProgressSteps / total : ProgressSteps;
    // Not past the end: a file that grows while it is copied.
    m_copyProgress->setValue(static_cast<int>(std::min<qint64>(steps, ProgressSteps)));
}

void MainWindow::copyFinished(const QString &message)
{
    if (m_copyProgress) {
        m_copyProgress->hide();
        // Later: this may run inside the dialog's own setValue.
        m_copyProgress->deleteLater();
        m_copyProgress = nullptr;
    }
    showNotice(message);
}

void MainWindow::showNotice(const QString &text)
{
    m_lastNotice = text;
    // The engine draws text only where it draws video; without it the text
    // floats over the video area for a moment all the same.
    if (m_player->videoWidth() > 0) {
        m_player->showText(text, NoticeMilliseconds);
    } else {
        QToolTip::showText(m_player->mapToGlobal(m_player->rect().center()), text, m_player,
                           QRect(), NoticeMilliseconds);
    }
    emit noticeShown(text);
}
