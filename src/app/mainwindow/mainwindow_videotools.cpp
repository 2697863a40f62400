// The Video menu's filter and zoom presets, screenshots and "Save as".
#include "mainwindow/mainwindow.h"
#include "settings/settings.h"
#include "videotools/filecopier.h"
#include "videotools/mediasource.h"
#include "videotools/saveasfilter.h"
#include "videotools/screenshottarget.h"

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

const struct {
    const char *name;
    uint32_t bit;
} FilterItems[] = {{"MenuItem26", 0x0004}, {"MenuItem27", 0x0008}, {"MenuItem30", 0x1000},
                   {"MenuItem28", 0x8000}, {"MenuItem29", 0x2000}, {"MenuItem31", 0x0080}};

// The engine reads "video-zoom" as a power of two: these are the texts the
// menu has always applied, not the logarithms of 1.25 and 1.5.
const struct {
    const char *name;
    const char *option;
} ZoomItems[] = {{"MenuItem33", "video-zoom=0"},
                 {"MenuItem34", "video-zoom=0.25"},
                 {"MenuItem35", "video-zoom=0.5"},
                 {"MenuItem36", "video-zoom=1"}};

// Long enough to read a path.
constexpr int32_t NoticeMilliseconds = 4000;
// The progress dialog counts in thousandths: a file's size overflows its int.
constexpr int ProgressSteps = 1000;

} // namespace

void MainWindow::connectVideoTools()
{
    for (const auto &filter : FilterItems) {
        QAction *item = m_filtersMenu->findChild<QAction *>(QLatin1String(filter.name));
        connect(item, &QAction::triggered, this,
                [this, item, bit = filter.bit] { toggleFilter(bit, item->text()); });
    }
    for (const auto &zoom : ZoomItems) {
        QAction *item = m_zoomMenu->findChild<QAction *>(QLatin1String(zoom.name));
        connect(item, &QAction::triggered, this,
                [this, option = QLatin1String(zoom.option)] { m_player->applyOption(option); });
    }
    // The S key and the context menu's item trigger this one.
    connect(m_screenshotAction, &QAction::triggered, this, &MainWindow::takeScreenshot);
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

void MainWindow::toggleFilter(uint32_t bit, const QString &caption)
{
    const uint32_t previous = m_filters;
    m_filters ^= bit;
    // Before the first file the player keeps the mask for the engine's start.
    if (const int32_t code = m_player->setFilters(m_filters); code != 0) {
        m_filters = previous;
        showNotice(QStringLiteral("%1 is not available: this engine refused its filter (error %2)")
                       .arg(QString(caption).remove(u'&'))
                       .arg(code));
    }
    updateFilterChecks();
}

void MainWindow::updateFilterChecks()
{
    for (const auto &filter : FilterItems) {
        if (QAction *item = m_filtersMenu->findChild<QAction *>(QLatin1String(filter.name))) {
            item->setChecked((m_filters & filter.bit) != 0);
        }
    }
}

void MainWindow::takeScreenshot()
{
    // Read at each shot: the dialog hands a change back as it is made.
    const AppConfig &config = m_settings->values();
    const videotools::ScreenshotTarget target = videotools::screenshotTargetNow(
        config.screenshotLocation, config.screenshotPath, m_player->fileName());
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
    const int32_t code = m_player->takeScreenshot(path, 1);
    showNotice(videotools::screenshotResultText(path, code, m_player->videoWidth() > 0));
}

QString MainWindow::askScreenshotFile(const QString &proposedName)
{
    QFileDialog dialog(this, QStringLiteral("Save screenshot"));
    dialog.setObjectName(QStringLiteral("SaveDialog1"));
    prepareFileDialog(dialog);
    dialog.setNameFilter(QStringLiteral("PNG Image (*.png)"));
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
    if (m_currentFile.isEmpty()) {
        return; // nothing was ever started
    }
    // Before a target is asked for: a stream, or a name that now names a
    // device or a pipe, has nothing that could be saved.
    if (const QString why = videotools::FileCopier::sourceRefusal(m_currentFile); !why.isEmpty()) {
        showNotice(why);
        return;
    }
    if (m_fileCopier->isRunning()) {
        showNotice(QStringLiteral("A copy is still being saved"));
        return;
    }
    const videotools::SaveAsFilter filter = videotools::saveAsFilter(m_currentFile);
    QFileDialog dialog(this, QStringLiteral("Save as"));
    dialog.setObjectName(QStringLiteral("SaveDialog3"));
    prepareFileDialog(dialog);
    dialog.setNameFilter(filter.nameFilter);
    dialog.setDefaultSuffix(filter.defaultSuffix);
    dialog.setDirectory(QFileInfo(videotools::localFilePath(m_currentFile)).absolutePath());
    const int result = runFileDialog(dialog);
    const QString target = dialog.selectedFiles().value(0);
    if (result != QDialog::Accepted || target.isEmpty()) {
        return;
    }
    if (!m_fileCopier->start(m_currentFile, target)) {
        showNotice(QStringLiteral("Not saved: %1").arg(m_fileCopier->errorString()));
        return;
    }
    auto *progress = new QProgressDialog(
        QStringLiteral("Saving a copy to %1").arg(QDir::toNativeSeparators(target)),
        QStringLiteral("Cancel"), 0, ProgressSteps, this);
    progress->setObjectName(QStringLiteral("copyProgress"));
    progress->setWindowTitle(QStringLiteral("Save as"));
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
        m_player->sendCommand({QStringLiteral("show-text"), text, NoticeMilliseconds});
    } else {
        QToolTip::showText(m_player->mapToGlobal(m_player->rect().center()), text, m_player,
                           QRect(), NoticeMilliseconds);
    }
    emit noticeShown(text);
}
