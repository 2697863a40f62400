#include "mainwindow/mainwindow.h"

#include "mainwindow/displaytext.h"
#include "mainwindow/panellayout.h"
#include "playback/playbackcontroller.h"
#include "playlist/playlistpanel.h"
#include "widgets/clickableimage.h"
#include "widgets/pictures.h"
#include "widgets/seekpreview.h"
#include "widgets/splitterbar.h"
#include "widgets/volumeslider.h"

#include <QActionGroup>
#include <QBitmap>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegion>
#include <QToolButton>
#include <QVBoxLayout>
#include <mpvplayer/mpvplayer.h>

namespace {

template <typename T> T *named(T *object, const char *name)
{
    object->setObjectName(QLatin1String(name));
    return object;
}

QAction *addItem(QMenu *menu, const char *name, const QString &caption)
{
    return named(menu->addAction(caption), name);
}

// A time label of the control panel: 15-pixel black digits, shrunk only as far
// as this system's font needs to fit the label's designed width.
QLabel *makeTimeLabel(QWidget *parent, const char *name, int left)
{
    auto *label = named(new QLabel(QStringLiteral("00:00:00"), parent), name);
    label->setGeometry(left, 8, 54, 20);
    QFont font = label->font();
    for (int pixels = 15; pixels > 9; --pixels) {
        font.setPixelSize(pixels);
        if (QFontMetrics(font).horizontalAdvance(label->text()) <= label->width()) {
            break;
        }
    }
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    return label;
}

} // namespace

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(QLatin1String(displaytext::ProgramTitle));
    setMinimumSize(320, 240);
    setGeometry(472, 229, 570, 429); // replaced by the stored bounds before the first show

    auto *central = new QWidget(this);
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    m_playlistSplitter = named(new SplitterBar(central), "Splitter1");
    m_playlistSplitter->hide();
    createPlaylistPanel(central);
    m_playlistSplitter->setResized(m_playlistPanel);
    row->addWidget(m_playlistSplitter);
    row->addWidget(m_playlistPanel);
    column->addLayout(row, 1);

    createControlPanel();
    column->addWidget(m_controlPanel);
    m_statusStrip = named(new QFrame(central), "StatusBar1");
    static_cast<QFrame *>(m_statusStrip)->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_statusStrip->setFixedHeight(23);
    auto *statusRow = new QHBoxLayout(m_statusStrip);
    statusRow->setContentsMargins(4, 0, 4, 0);
    m_playbackErrorLabel = named(new QLabel(m_statusStrip), "PlaybackErrorText");
    // A long path must not widen the window.
    m_playbackErrorLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_playbackErrorLabel->setTextFormat(Qt::PlainText);
    statusRow->addWidget(m_playbackErrorLabel);
    column->addWidget(m_statusStrip);
    setCentralWidget(central);

    // Made after the panels: the player waits for the engine library, which
    // start-up maps on a worker meanwhile. It still stands first in the row,
    // and Tab cycles through the same widgets in the same order.
    m_player = named(new MpvPlayer(central), "mpv");
    m_player->setRendererMode(
        RenderMode::OpenGL); // as the window is designed; preparePlayer embeds instead
    m_player->setAutoStartPlayback(true);
    m_player->setAutoLoadSubtitle(true);
    m_player->setKeepAspect(true);
    m_player->setLogLevel(LogLevel::Status);
    row->insertWidget(0, m_player, 1);
    m_controller = new PlaybackController(m_player, m_playlistPanel->model(), this);

    createMenus();
    connectController();
    connectControls();
    connectVideoTools();
    connectTracksAndDialogs();
    connectRemembering();
    preparePlayer();
}

MainWindow::~MainWindow() = default;

void MainWindow::createControlPanel()
{
    m_controlPanel = named(new QWidget, "Panel3");
    m_controlPanel->setFixedHeight(82);

    m_positionLabel = makeTimeLabel(m_controlPanel, "CurTime", 8);
    auto *bar = named(new QFrame(m_controlPanel), "Panel1");
    bar->setGeometry(56, 8, 352, 20);
    bar->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    bar->setLineWidth(1);
    bar->setAutoFillBackground(true);
    QPalette white = bar->palette();
    white.setColor(QPalette::Window, Qt::white);
    bar->setPalette(white);
    m_progressBar = bar;
    m_progressFill = named(new QWidget(m_progressBar), "Panel2");
    // The fill starts inside the sunken border; fitProgressFill keeps it there
    // on the right and below too.
    m_progressFill->setGeometry(bar->contentsRect().x(), bar->contentsRect().y(), 0,
                                bar->contentsRect().height());
    m_progressFill->setAutoFillBackground(true);
    // The fill grows a pixel at a time while a file plays: it is one flat
    // colour, so only the strip it gains needs painting, not all of it again.
    m_progressFill->setAttribute(Qt::WA_StaticContents);
    QPalette shadow = m_progressFill->palette();
    shadow.setColor(QPalette::Window, shadow.color(QPalette::Dark));
    m_progressFill->setPalette(shadow);
    m_durationLabel = makeTimeLabel(m_controlPanel, "TotalTime", 504);
    m_seekPreview = named(new SeekPreview(this), "SeekPreview");

    const qreal dpr = devicePixelRatioF();
    const auto button = [&](const char *name, int left, pictures::Button picture) {
        auto *speedButton = named(new QToolButton(m_controlPanel), name);
        speedButton->setGeometry(left, 40, 32, 32);
        speedButton->setIconSize(QSize(24, 24));
        speedButton->setIcon(QIcon(pictures::buttonPicture(picture, dpr)));
        speedButton->setAutoRaise(true);
        // Tab reaches it; a click leaves the focus where the keys went before.
        speedButton->setFocusPolicy(Qt::TabFocus);
        return speedButton;
    };
    m_pauseButton = button("SpeedButton9", 8, pictures::Button::Pause);
    m_playButton = button("SpeedButton1", 8, pictures::Button::Play);
    m_pauseButton->hide(); // nothing plays yet
    m_stopButton = button("SpeedButton8", 48, pictures::Button::Stop);
    m_backButton = button("SpeedButton7", 88, pictures::Button::Back10);
    m_forwardButton = button("SpeedButton2", 128, pictures::Button::Forward10);
    m_playlistButton = button("SpeedButton4", 168, pictures::Button::Playlist);

    m_volumeSlider = named(new VolumeSlider(m_controlPanel), "Image1");
    m_volumeSlider->setGeometry(356, 44, 85, 26);
    m_volumeSlider->setPixmap(pictures::volumeBackdrop(dpr));
    m_volumeFill = named(new ClickableImage(m_controlPanel), "Image2");
    m_volumeFill->setGeometry(356, 44, 85, 26);
    m_volumeFill->setPixmap(pictures::volumeFill(dpr));
    m_volumeFill->setFocusProxy(m_volumeSlider);

    m_muteButton = button("SpeedButton3", 456, pictures::Button::Speaker);
    m_unmuteButton = button("SpeedButton10", 456, pictures::Button::SpeakerMuted);
    m_unmuteButton->hide();
    m_speedButton = button("SpeedButton5", 496, pictures::Button::Speedometer);
    m_fullscreenButton = button("SpeedButton6", 538, pictures::Button::Fullscreen);
    describeControls();
}

void MainWindow::createMenus()
{
    m_menuBar = named(menuBar(), "MainMenu1");
    QMenu *file = m_menuBar->addMenu(tr("File"));
    m_openAction = addItem(file, "MenuItem2", tr("Open"));
    m_saveAsAction = addItem(file, "MenuItem3", tr("Save as"));
    m_screenshotAction = addItem(file, "MenuItem22", tr("Screenshot"));
    file->addSeparator();
    m_openUrlAction = addItem(file, "MenuItem8", tr("Open from URL"));
    file->addSeparator();
    m_exitAction = addItem(file, "MenuItem4", tr("Exit"));

    QMenu *video = m_menuBar->addMenu(tr("Video"));
    m_filtersMenu = named(video->addMenu(tr("Filters")), "MenuItem25");
    m_zoomMenu = named(video->addMenu(tr("Zoom")), "MenuItem32");
    createPresetItems();

    m_subtitlesMenu = named(m_menuBar->addMenu(tr("Subtitles")), "MenuItem5");
    m_loadSubtitleAction = addItem(m_subtitlesMenu, "MenuItem7", tr("Load from file"));
    m_subtitleTracksSeparator = named(m_subtitlesMenu->addSeparator(), "Separator2");
    m_subtitleTracksSeparator->setVisible(false);
    m_audioMenu = named(m_menuBar->addMenu(tr("Audio")), "MenuItem6");
    QMenu *info = m_menuBar->addMenu(tr("Info"));
    m_detailsAction = addItem(info, "MenuItem23", tr("Video Info"));
    QMenu *options = m_menuBar->addMenu(tr("Options"));
    m_configureAction = addItem(options, "MenuItem20", tr("Configure"));
    createRememberItems(file, options);
    QMenu *help = m_menuBar->addMenu(tr("Help"));
    m_shortcutsAction = addItem(help, "MenuItemKeys", tr("Keyboard shortcuts"));
    m_aboutAction = addItem(help, "MenuItem19", tr("About"));

    m_speedMenu = named(new QMenu(this), "PopupMenu1");
    const struct {
        const char *name;
        const char *caption;
        int tag;
    } speeds[] = {
        {"MenuSpeed", "0.25x", 25}, {"MenuItem16", "0.5x", 50},   {"MenuItem15", "0.75x", 75},
        {"MenuItem9", "1x", 100},   {"MenuItem13", "1.25x", 125}, {"MenuItem14", "1.5x", 150},
        {"MenuItem10", "2x", 200},  {"MenuItem12", "3x", 300},    {"MenuItem11", "4x", 400}};
    // The current speed carries the mark.
    auto *speedGroup = new QActionGroup(m_speedMenu);
    for (const auto &speed : speeds) {
        QAction *item = addItem(m_speedMenu, speed.name, QLatin1String(speed.caption));
        item->setData(speed.tag);
        item->setCheckable(true);
        item->setChecked(speed.tag == 100);
        speedGroup->addAction(item);
    }

    m_playlistMenu = m_playlistPanel->contextMenu();

    m_videoMenu = named(new QMenu(this), "PopupMenu3");
    m_popupScreenshotAction = addItem(m_videoMenu, "MenuItem42", tr("Screenshot"));
    m_videoMenu->addSeparator();
    m_popupPlayAction = addItem(m_videoMenu, "MenuItem43", tr("Play"));
    m_popupPauseAction = addItem(m_videoMenu, "MenuItem41", tr("Pause"));
    m_videoMenu->addSeparator();
    m_popupFullscreenAction = addItem(m_videoMenu, "MenuItem40", tr("Fullscreen"));
    m_player->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_player, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { m_videoMenu->popup(m_player->mapToGlobal(at)); });

    connect(m_openAction, &QAction::triggered, this, &MainWindow::openFile);
    connect(m_shortcutsAction, &QAction::triggered, this, &MainWindow::showShortcuts);
    // Exit closes the window as its close button does, settings saved.
    connect(m_exitAction, &QAction::triggered, this, &QWidget::close);
}

void MainWindow::preparePlayer()
{
    if (!m_player->isLibraryAvailable()) {
        QMessageBox::warning(this, QLatin1String(displaytext::ProgramTitle),
                             tr("%1 is missing").arg(m_player->libraryFileName()));
    }
    m_fullscreen = false;
    m_player->setRendererMode(RenderMode::Embedding);
    m_started = false;
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    startOnFirstShow();
}

void MainWindow::startOnFirstShow()
{
    if (m_started) {
        return;
    }
    m_started = true;
    if (!m_startFile.isEmpty()) {
        m_controller->playFile(m_startFile);
    }
    if (!m_configNotice.isEmpty()) {
        showNotice(m_configNotice);
    }
}

void MainWindow::setStartFile(const QString &path)
{
    m_startFile = path;
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    layOutControlPanel();
}

void MainWindow::layOutControlPanel()
{
    const PanelLayout layout = layOutPanel(
        width(), {m_durationLabel->width(), m_fullscreenButton->width(), m_volumeSlider->width()});
    m_progressBar->setGeometry(layout.progressLeft, m_progressBar->y(), layout.progressWidth,
                               m_progressBar->height());
    m_fullscreenButton->move(layout.fullscreenLeft, m_fullscreenButton->y());
    m_speedButton->move(layout.speedLeft, m_speedButton->y());
    m_muteButton->move(layout.muteLeft, m_muteButton->y());
    m_unmuteButton->move(layout.muteLeft, m_unmuteButton->y());
    m_volumeSlider->move(layout.sliderLeft, m_volumeSlider->y());
    m_volumeFill->move(layout.sliderLeft, m_volumeFill->y());
    m_durationLabel->move(layout.totalTimeLeft, m_durationLabel->y());
    fitProgressFill();
    letButtonsShowThroughSlider();
}

void MainWindow::fitProgressFill()
{
    // The fill's width follows the whole bar and may pass its end (a position
    // beyond the duration); the bar would clip it only at its outer edge, so
    // the fill clips itself at the border's inner edge.
    const QRect inner = m_progressBar->contentsRect();
    m_progressFill->setMask(QRect(QPoint(0, 0), inner.size()));
}

void MainWindow::letButtonsShowThroughSlider()
{
    // At narrow widths the slider lies over buttons of the left-hand group.
    // Above its wedge it draws nothing and the buttons show through: a press
    // there belongs to the button under it, a press on the wedge to the slider.
    static const QRegion wedge(pictures::volumeFill(1.0).mask());
    const QRect slider = m_volumeSlider->geometry();
    QRegion shape(QRect(QPoint(0, 0), slider.size()));
    for (const QToolButton *button : m_controlPanel->findChildren<QToolButton *>()) {
        const QRect under = button->geometry().intersected(slider).translated(-slider.topLeft());
        shape -= QRegion(under).subtracted(wedge);
    }
    // Both pictures take the shape: the fill lies over the backdrop and answers
    // presses too, and keeps the backdrop's shape at any width the volume gives it.
    for (ClickableImage *image :
         std::initializer_list<ClickableImage *>{m_volumeSlider, m_volumeFill}) {
        if (shape == QRegion(QRect(QPoint(0, 0), slider.size()))) {
            image->clearMask();
        } else {
            image->setMask(shape);
        }
    }
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    saveOnClose();
    event->accept();
    emit closed();
}

void MainWindow::saveOnClose()
{
    const QString problem = saveConfig();
    if (problem.isEmpty()) {
        return;
    }
    qWarning("%s", qUtf8Printable(problem));
    // A close the user asked for may wait for the user to read why; a logout
    // or a kill must not hang on a box nobody answers.
    if (!m_closingUnattended && !qGuiApp->isSavingSession()) {
        QMessageBox::warning(this, QLatin1String(displaytext::ProgramTitle), problem);
    }
}

void MainWindow::closeUnattended()
{
    m_closingUnattended = true;
    close();
}
