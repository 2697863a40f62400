#include "mainwindow/mainwindow.h"

#include "mainwindow/displaytext.h"
#include "mainwindow/panellayout.h"
#include "playlist/playlistpanel.h"
#include "widgets/clickableimage.h"
#include "widgets/pictures.h"
#include "widgets/splitterbar.h"

#include <QBitmap>
#include <QCloseEvent>
#include <QCoreApplication>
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

TForm1::TForm1(QWidget *parent) : QMainWindow(parent)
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

    mpv = named(new TMPVPlayer(central), "mpv");
    mpv->SetRendererMode(rmOpenGL); // as the window is designed; FormCreate embeds instead
    mpv->AutoStartPlayback = true;
    mpv->AutoLoadSubtitle = true;
    mpv->KeepAspect = true;
    mpv->LogLevel = llStatus;

    Splitter1 = named(new SplitterBar(central), "Splitter1");
    Splitter1->hide();
    createPlaylistPanel(central);
    Splitter1->SetResized(m_playlistPanel);
    row->addWidget(mpv, 1);
    row->addWidget(Splitter1);
    row->addWidget(m_playlistPanel);
    column->addLayout(row, 1);

    CreateControlPanel();
    column->addWidget(Panel3);
    StatusBar1 = named(new QFrame(central), "StatusBar1");
    static_cast<QFrame *>(StatusBar1)->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    StatusBar1->setFixedHeight(23);
    column->addWidget(StatusBar1);
    setCentralWidget(central);

    CreateMenus();
    ConnectControls();
    connectVideoTools();
    connectTracksAndDialogs();
    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::CreateControlPanel()
{
    Panel3 = named(new QWidget, "Panel3");
    Panel3->setFixedHeight(82);

    CurTime = makeTimeLabel(Panel3, "CurTime", 8);
    auto *bar = named(new QFrame(Panel3), "Panel1");
    bar->setGeometry(56, 8, 352, 20);
    bar->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    bar->setLineWidth(1);
    bar->setAutoFillBackground(true);
    QPalette white = bar->palette();
    white.setColor(QPalette::Window, Qt::white);
    bar->setPalette(white);
    Panel1 = bar;
    Panel2 = named(new QWidget(Panel1), "Panel2");
    // The fill starts inside the sunken border; FitProgressFill keeps it there
    // on the right and below too.
    Panel2->setGeometry(bar->contentsRect().x(), bar->contentsRect().y(), 0,
                        bar->contentsRect().height());
    Panel2->setAutoFillBackground(true);
    // The fill grows a pixel at a time while a file plays: it is one flat
    // colour, so only the strip it gains needs painting, not all of it again.
    Panel2->setAttribute(Qt::WA_StaticContents);
    QPalette shadow = Panel2->palette();
    shadow.setColor(QPalette::Window, shadow.color(QPalette::Dark));
    Panel2->setPalette(shadow);
    TotalTime = makeTimeLabel(Panel3, "TotalTime", 504);

    const qreal dpr = devicePixelRatioF();
    const auto button = [&](const char *name, int left, pictures::Button picture) {
        auto *speedButton = named(new QToolButton(Panel3), name);
        speedButton->setGeometry(left, 40, 32, 32);
        speedButton->setIconSize(QSize(24, 24));
        speedButton->setIcon(QIcon(pictures::ButtonPicture(picture, dpr)));
        speedButton->setAutoRaise(true);
        speedButton->setFocusPolicy(Qt::NoFocus);
        return speedButton;
    };
    SpeedButton9 = button("SpeedButton9", 8, pictures::Button::Pause);
    SpeedButton1 = button("SpeedButton1", 8, pictures::Button::Play);
    SpeedButton1->hide();
    SpeedButton8 = button("SpeedButton8", 48, pictures::Button::Stop);
    SpeedButton7 = button("SpeedButton7", 88, pictures::Button::Back10);
    SpeedButton2 = button("SpeedButton2", 128, pictures::Button::Forward10);
    SpeedButton4 = button("SpeedButton4", 168, pictures::Button::Playlist);

    Image1 = named(new ClickableImage(Panel3), "Image1");
    Image1->setGeometry(356, 44, 85, 26);
    Image1->setPixmap(pictures::VolumeBackdrop(dpr));
    Image2 = named(new ClickableImage(Panel3), "Image2");
    Image2->setGeometry(356, 44, 85, 26);
    Image2->setPixmap(pictures::VolumeFill(dpr));

    SpeedButton3 = button("SpeedButton3", 456, pictures::Button::Speaker);
    SpeedButton10 = button("SpeedButton10", 456, pictures::Button::SpeakerMuted);
    SpeedButton10->hide();
    SpeedButton5 = button("SpeedButton5", 496, pictures::Button::Speedometer);
    SpeedButton6 = button("SpeedButton6", 538, pictures::Button::Fullscreen);
}

void TForm1::CreateMenus()
{
    MainMenu1 = named(menuBar(), "MainMenu1");
    QMenu *file = MainMenu1->addMenu(QStringLiteral("File"));
    MenuItem2 = addItem(file, "MenuItem2", QStringLiteral("Open"));
    MenuItem3 = addItem(file, "MenuItem3", QStringLiteral("Save as"));
    MenuItem22 = addItem(file, "MenuItem22", QStringLiteral("Screenshot"));
    file->addSeparator();
    MenuItem8 = addItem(file, "MenuItem8", QStringLiteral("Open from URL"));
    file->addSeparator();
    MenuItem4 = addItem(file, "MenuItem4", QStringLiteral("Exit"));

    QMenu *video = MainMenu1->addMenu(QStringLiteral("Video"));
    MenuItem25 = named(video->addMenu(QStringLiteral("Filters")), "MenuItem25");
    const struct {
        const char *name;
        const char *caption;
    } filters[] = {{"MenuItem26", "Sharpen"},    {"MenuItem27", "Blur"},
                   {"MenuItem30", "Smart Blur"}, {"MenuItem28", "Denoise"},
                   {"MenuItem29", "Vibrance"},   {"MenuItem31", "Vintage"}};
    for (const auto &filter : filters) {
        addItem(MenuItem25, filter.name, QLatin1String(filter.caption))->setCheckable(true);
    }
    MenuItem32 = named(video->addMenu(QStringLiteral("Zoom")), "MenuItem32");
    const struct {
        const char *name;
        const char *caption;
    } zooms[] = {{"MenuItem33", "100%"},
                 {"MenuItem34", "125%"},
                 {"MenuItem35", "150%"},
                 {"MenuItem36", "200%"}};
    for (const auto &zoom : zooms) {
        addItem(MenuItem32, zoom.name, QLatin1String(zoom.caption));
    }

    MenuItem5 = named(MainMenu1->addMenu(QStringLiteral("Subtitles")), "MenuItem5");
    MenuItem7 = addItem(MenuItem5, "MenuItem7", QStringLiteral("Load from file"));
    Separator2 = named(MenuItem5->addSeparator(), "Separator2");
    Separator2->setVisible(false);
    MenuItem6 = named(MainMenu1->addMenu(QStringLiteral("Audio")), "MenuItem6");
    QMenu *info = MainMenu1->addMenu(QStringLiteral("Info"));
    MenuItem23 = addItem(info, "MenuItem23", QStringLiteral("Video Info"));
    QMenu *options = MainMenu1->addMenu(QStringLiteral("Options"));
    MenuItem20 = addItem(options, "MenuItem20", QStringLiteral("Configure"));
    QMenu *help = MainMenu1->addMenu(QStringLiteral("Help"));
    MenuItem19 = addItem(help, "MenuItem19", QStringLiteral("About"));

    PopupMenu1 = named(new QMenu(this), "PopupMenu1");
    const struct {
        const char *name;
        const char *caption;
        int tag;
    } speeds[] = {
        {"MenuSpeed", "0.25x", 25}, {"MenuItem16", "0.5x", 50},   {"MenuItem15", "0.75x", 75},
        {"MenuItem9", "1x", 100},   {"MenuItem13", "1.25x", 125}, {"MenuItem14", "1.5x", 150},
        {"MenuItem10", "2x", 200},  {"MenuItem12", "3x", 300},    {"MenuItem11", "4x", 400}};
    for (const auto &speed : speeds) {
        addItem(PopupMenu1, speed.name, QLatin1String(speed.caption))->setData(speed.tag);
    }

    PopupMenu2 = m_playlistPanel->contextMenu();

    PopupMenu3 = named(new QMenu(this), "PopupMenu3");
    MenuItem42 = addItem(PopupMenu3, "MenuItem42", QStringLiteral("Screenshot"));
    PopupMenu3->addSeparator();
    MenuItem43 = addItem(PopupMenu3, "MenuItem43", QStringLiteral("Play"));
    MenuItem41 = addItem(PopupMenu3, "MenuItem41", QStringLiteral("Pause"));
    PopupMenu3->addSeparator();
    MenuItem40 = addItem(PopupMenu3, "MenuItem40", QStringLiteral("Fullscreen"));
    mpv->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(mpv, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu3->popup(mpv->mapToGlobal(at)); });

    connect(MenuItem2, &QAction::triggered, this, &TForm1::MenuItem2Click);
    // Exit closes the window as its close button does, settings saved.
    connect(MenuItem4, &QAction::triggered, this, &QWidget::close);
}

void TForm1::FormCreate()
{
    if (!mpv->IsLibraryAvailable()) {
        QMessageBox::warning(this, QLatin1String(displaytext::ProgramTitle),
                             QStringLiteral("%1 is missing").arg(mpv->LibraryFileName()));
    }
    Filters = 0;
    IsFullscreen = false;
    mpv->SetRendererMode(rmEmbedding);
    Started = false;
}

void TForm1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    FormShow();
}

void TForm1::FormShow()
{
    if (Started) {
        return;
    }
    Started = true;
    if (!m_startFile.isEmpty()) {
        PlayFile(m_startFile);
    }
}

void TForm1::setStartFile(const QString &path)
{
    m_startFile = path;
}

void TForm1::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    FormResize();
}

void TForm1::FormResize()
{
    const PanelLayout layout =
        LayOutPanel(width(), {TotalTime->width(), SpeedButton6->width(), Image1->width()});
    Panel1->setGeometry(layout.progressLeft, Panel1->y(), layout.progressWidth, Panel1->height());
    SpeedButton6->move(layout.fullscreenLeft, SpeedButton6->y());
    SpeedButton5->move(layout.speedLeft, SpeedButton5->y());
    SpeedButton3->move(layout.muteLeft, SpeedButton3->y());
    SpeedButton10->move(layout.muteLeft, SpeedButton10->y());
    Image1->move(layout.sliderLeft, Image1->y());
    Image2->move(layout.sliderLeft, Image2->y());
    TotalTime->move(layout.totalTimeLeft, TotalTime->y());
    FitProgressFill();
    LetButtonsShowThroughSlider();
}

void TForm1::FitProgressFill()
{
    // The fill's width follows the whole bar and may pass its end (a position
    // beyond the duration); the bar would clip it only at its outer edge, so
    // the fill clips itself at the border's inner edge.
    const QRect inner = Panel1->contentsRect();
    Panel2->setMask(QRect(QPoint(0, 0), inner.size()));
}

void TForm1::LetButtonsShowThroughSlider()
{
    // At narrow widths the slider lies over buttons of the left-hand group.
    // Above its wedge it draws nothing and the buttons show through: a press
    // there belongs to the button under it, a press on the wedge to the slider.
    static const QRegion wedge(pictures::VolumeFill(1.0).mask());
    const QRect slider = Image1->geometry();
    QRegion shape(QRect(QPoint(0, 0), slider.size()));
    for (const QToolButton *button : Panel3->findChildren<QToolButton *>()) {
        const QRect under = button->geometry().intersected(slider).translated(-slider.topLeft());
        shape -= QRegion(under).subtracted(wedge);
    }
    // Both pictures take the shape: the fill lies over the backdrop and answers
    // presses too, and keeps the backdrop's shape at any width the volume gives it.
    for (ClickableImage *image : {Image1, Image2}) {
        if (shape == QRegion(QRect(QPoint(0, 0), slider.size()))) {
            image->clearMask();
        } else {
            image->setMask(shape);
        }
    }
}

void TForm1::closeEvent(QCloseEvent *event)
{
    FormClose();
    event->accept();
}

void TForm1::FormClose()
{
    SaveConfig();
}
