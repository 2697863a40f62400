#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <cstdint>
#include <functional>

class QAction;
class QFileDialog;
class QProgressDialog;
class QKeyEvent;
class QLabel;
class QMenu;
class QMenuBar;
class QTableView;
class QToolButton;
class QWidget;
class TConfigDlg;
class TMPVPlayer;
class ClickableImage;
class SplitterBar;
namespace videotools {
class FileCopier;
}
class Playlist;
class PlaylistLoader;
class PlaylistPanel;
class TAboutDlg;
class TInfoDlg;
class TWebDlg;
class TrackMenus;

// The main window: the video area above a control panel, the playlist panel
// at the right, the menus, and the settings it keeps in config.ini.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // The dialog whose controls hold the subtitle style and the screenshot
    // location; set once, before LoadConfig.
    void setConfigDialog(TConfigDlg *dialog);
    // The file or URL played at the first show (none when empty).
    void setStartFile(const QString &path);

    // Reads config.ini into the configuration dialog's controls, the window
    // bounds and the volume. Called once, after setConfigDialog.
    void LoadConfig();
    // Writes the ten settings back; a file that cannot be written is skipped.
    void SaveConfig();
    // Pushes the subtitle style held by the configuration dialog to the engine.
    void ApplySubtitleStyle();
    // Starts a file or URL and brings the window in line with it.
    void PlayFile(const QString &path);
    // Adds an entry unless present (ignoring case) and selects its row.
    void AddToPlaylist(const QString &entry, bool showPanel);
    // The index of an entry, compared ignoring case; -1 when absent.
    qsizetype PlaylistIndexOf(const QString &entry) const;
    void EnterFullscreen();
    void LeaveFullscreen();
    void ToggleFullscreen();

    // The playlist: the entries in the order the grid shows them.
    const Playlist &playlist() const;
    PlaylistPanel *playlistPanel() const { return m_playlistPanel; }
    // Where to save the playlist to / load it from, empty when the user
    // cancels; file dialogs by default. Tests answer without a modal dialog.
    using PathQuestion = std::function<QString()>;
    void setPlaylistPathQuestions(PathQuestion askSavePath, PathQuestion askLoadPath);
    // Writes the playlist to a file the user chooses (Save Playlist).
    void savePlaylist();
    // Reads a playlist file the user chooses, off the GUI thread (Load Playlist).
    void loadPlaylist();
    void clearPlaylist();

    // --- Tracks and the dialogs the menus show (mainwindow_tracks.cpp,
    // mainwindow_dialogs.cpp).

    // The details, URL and about dialogs; set once, after the window is made.
    void setDialogs(TInfoDlg *details, TWebDlg *url, TAboutDlg *about);
    // What asks the user for a subtitle file, answering an empty text when
    // cancelled: a file dialog unless a test answers in its place.
    void setSubtitleFileChooser(std::function<QString()> chooser);
    // Subtitles › Load from file: adds the chosen file to what plays.
    void loadSubtitleFile();
    // Info › Video Info: fills the details dialog afresh and shows it.
    void showDetails();
    // File › Open from URL, Options › Configure, Help › About.
    void showUrlDialog();
    void showConfigDialog();
    void showAbout();

    TMPVPlayer *mpv = nullptr;

    // Video area and its neighbours.
    QWidget *Panel3 = nullptr;     // control panel
    QWidget *StatusBar1 = nullptr; // bottom strip, visible exactly while windowed
    QTableView *SG = nullptr;      // playlist grid
    SplitterBar *Splitter1 = nullptr;

    // Children of Panel3.
    QLabel *CurTime = nullptr;
    QWidget *Panel1 = nullptr; // progress bar
    QWidget *Panel2 = nullptr; // progress fill
    QLabel *TotalTime = nullptr;
    QToolButton *SpeedButton1 = nullptr;  // play
    QToolButton *SpeedButton2 = nullptr;  // forward 10 s
    QToolButton *SpeedButton3 = nullptr;  // sound on
    QToolButton *SpeedButton4 = nullptr;  // playlist
    QToolButton *SpeedButton5 = nullptr;  // speed menu
    QToolButton *SpeedButton6 = nullptr;  // fullscreen
    QToolButton *SpeedButton7 = nullptr;  // back 10 s
    QToolButton *SpeedButton8 = nullptr;  // stop
    QToolButton *SpeedButton9 = nullptr;  // pause
    QToolButton *SpeedButton10 = nullptr; // muted
    ClickableImage *Image1 = nullptr;     // volume slider backdrop
    ClickableImage *Image2 = nullptr;     // volume slider fill

    // Menus.
    QMenuBar *MainMenu1 = nullptr;
    QAction *MenuItem2 = nullptr;  // File › Open
    QAction *MenuItem3 = nullptr;  // File › Save as
    QAction *MenuItem22 = nullptr; // File › Screenshot
    QAction *MenuItem8 = nullptr;  // File › Open from URL
    QAction *MenuItem4 = nullptr;  // File › Exit
    QMenu *MenuItem25 = nullptr;   // Video › Filters
    QMenu *MenuItem32 = nullptr;   // Video › Zoom
    QMenu *MenuItem5 = nullptr;    // Subtitles
    QAction *MenuItem7 = nullptr;  // Subtitles › Load from file
    QAction *Separator2 = nullptr;
    QMenu *MenuItem6 = nullptr;    // Audio
    QAction *MenuItem23 = nullptr; // Info › Video Info
    QAction *MenuItem20 = nullptr; // Options › Configure
    QAction *MenuItem19 = nullptr; // Help › About
    QMenu *PopupMenu1 = nullptr;   // speeds
    QMenu *PopupMenu2 = nullptr;   // playlist
    QMenu *PopupMenu3 = nullptr;   // video area
    QAction *MenuItem42 = nullptr; // Screenshot
    QAction *MenuItem43 = nullptr; // Play
    QAction *MenuItem41 = nullptr; // Pause
    QAction *MenuItem40 = nullptr; // Fullscreen

    int64_t Duration = 0;
    QRect SavedBounds; // the windowed bounds while fullscreen
    uint32_t Filters = 0;
    bool IsLoading = false;
    QString CurrentFile;
    uint8_t SavedVolume = 0;
    int32_t SavedVolumeWidth = 0;
    bool IsFullscreen = false;
    bool Started = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    void FormResize();
    void FitProgressFill();
    void LetButtonsShowThroughSlider();
    void FormClose();
    void MenuItem2Click();
    void ConnectControls();
    void SpeedButton1Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void MenuSpeedClick(QAction *item);
    void Image1MouseDown(ClickableImage *sender, int x);
    void Image1MouseMove(ClickableImage *sender, int x);
    void SetVolumeFromSlider(int x);
    void Panel1MouseDown(int x);
    void mpvTimeChanged(QObject *sender, int32_t position);
    void mpvFileLoaded(QObject *sender);
    void mpvEndFile(QObject *sender, int32_t reason);
    void mpvMouseMove(QObject *sender, Qt::KeyboardModifiers shift, int x, int y);
    void FormKeyDown(const QKeyEvent &event);
    bool IsOwnNativeWindow(const QObject *object) const;
    void SetStayOnTop();
    void CreateMenus();
    void CreateControlPanel();
    // Sets the player's volume and remembers it for an engine not yet running.
    void SetVolume(uint8_t volume);
    uint8_t CurrentVolume();

    // The volume the window last chose: the engine ignores volume writes until
    // it runs, and a new engine starts at its own.
    uint8_t m_volume = 100;
    QPointer<TConfigDlg> m_configDialog;
    QString m_startFile;

    // --- Video tools: filter and zoom presets, screenshots, "Save as"
    // (mainwindow_videotools.cpp).
public:
    // Runs a file dialog the window has set up and answers its result code;
    // the default shows it modally. Tests answer in the user's place.
    using FileDialogRunner = std::function<int(QFileDialog &dialog)>;
    void setFileDialogRunner(FileDialogRunner runner);
    // The copier behind "Save as", for watching a copy as it runs.
    videotools::FileCopier *fileCopier() const { return m_fileCopier; }
    // Shoots the video where the configured location rule says and tells
    // where it went, or why not.
    void takeScreenshot();
    // Copies the playing file to a place the user chooses.
    void saveCopyAs();
    // Says something to the user over the video, without a box to dismiss.
    void showNotice(const QString &text);
    // The text showNotice last showed.
    QString lastNotice() const { return m_lastNotice; }

signals:
    void noticeShown(const QString &text);

private:
    void connectVideoTools();
    void toggleFilter(uint32_t bit, const QString &caption);
    void updateFilterChecks();
    QString askScreenshotFile(const QString &proposedName);
    void prepareFileDialog(QFileDialog &dialog) const;
    int runFileDialog(QFileDialog &dialog);
    void showCopyProgress(qint64 copied, qint64 total);
    void copyFinished(const QString &message);

    FileDialogRunner m_fileDialogRunner;
    videotools::FileCopier *m_fileCopier = nullptr;
    QPointer<QProgressDialog> m_copyProgress;
    QString m_lastNotice;
    // --- Video tools end.

    // The playlist panel and its files.
    void createPlaylistPanel(QWidget *parent);
    void playEntry(int index);
    void addDroppedFiles(const QStringList &files);
    void takeLoadedPlaylist();
    void showPlaylistError(const QString &text);
    QString askPlaylistSavePath();
    QString askPlaylistLoadPath();

    PlaylistPanel *m_playlistPanel = nullptr;
    PlaylistLoader *m_playlistLoader = nullptr;
    PathQuestion m_askSavePath;
    PathQuestion m_askLoadPath;

    // Tracks and dialogs.
    void connectTracksAndDialogs();
    void playUrl(const QString &text);
    TrackMenus *m_trackMenus = nullptr;
    std::function<QString()> m_chooseSubtitleFile;
    QPointer<TInfoDlg> m_detailsDialog;
    QPointer<TWebDlg> m_urlDialog;
    QPointer<TAboutDlg> m_aboutDialog;
};
