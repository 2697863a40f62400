#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QRect>
#include <QSet>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <mpvplayer/playertypes.h>
#include <optional>
#include <vector>

class QAction;
class QDialog;
class QTimer;
class QWheelEvent;
class QFileDialog;
class QProgressDialog;
class QKeyEvent;
class QLabel;
class QMenu;
class QMenuBar;
class QTableView;
class QToolButton;
class QWidget;
class ConfigDialog;
class MpvPlayer;
class Settings;
class ClickableImage;
class VolumeSlider;
class SplitterBar;
class SeekPreview;
namespace videotools {
class FileCopier;
}
class Playlist;
class PlaylistLoader;
class PlaylistPanel;
class AboutDialog;
class DetailsDialog;
class UrlDialog;
class TrackMenus;
class PlaybackController;
class RecentMenu;
class ResumeKeeper;

// Each control's objectName (how tests reach it) and the
// member that holds it:
//   MainWindow: mpv -> m_player, Panel3 -> m_controlPanel, StatusBar1 -> m_statusStrip,
//     SG -> m_playlistGrid, Splitter1 -> m_playlistSplitter, CurTime -> m_positionLabel,
//     Panel1 -> m_progressBar, Panel2 -> m_progressFill, TotalTime -> m_durationLabel,
//     SpeedButton1 -> m_playButton, SpeedButton2 -> m_forwardButton, SpeedButton3 -> m_muteButton,
//     SpeedButton4 -> m_playlistButton, SpeedButton5 -> m_speedButton,
//     SpeedButton6 -> m_fullscreenButton, SpeedButton7 -> m_backButton,
//     SpeedButton8 -> m_stopButton, SpeedButton9 -> m_pauseButton, SpeedButton10 -> m_unmuteButton,
//     Image1 -> m_volumeSlider, Image2 -> m_volumeFill, MainMenu1 -> m_menuBar,
//     MenuItem2 -> m_openAction, MenuItem3 -> m_saveAsAction, MenuItem22 -> m_screenshotAction,
//     MenuItem8 -> m_openUrlAction, MenuItem4 -> m_exitAction, MenuItem25 -> m_filtersMenu,
//     MenuItem32 -> m_zoomMenu, MenuItem5 -> m_subtitlesMenu, MenuItem7 -> m_loadSubtitleAction,
//     Separator2 -> m_subtitleTracksSeparator, MenuItem6 -> m_audioMenu,
//     MenuItem23 -> m_detailsAction, MenuItem20 -> m_configureAction, MenuItem19 -> m_aboutAction,
//     PopupMenu1 -> m_speedMenu, PopupMenu2 -> m_playlistMenu, PopupMenu3 -> m_videoMenu,
//     MenuItemKeys -> m_shortcutsAction, ShortcutsDialog -> m_shortcutsDialog,
//     MenuItem42 -> m_popupScreenshotAction, MenuItem43 -> m_popupPlayAction,
//     MenuItem41 -> m_popupPauseAction, MenuItem40 -> m_popupFullscreenAction.
//     PlaybackErrorText -> m_playbackErrorLabel, SeekPreview -> m_seekPreview.
//   ConfigDialog: RadioGroup1 -> m_locationGroup, Edit1 -> m_directoryEdit,
//     GroupBox1 -> m_subtitleGroup, Label1 -> m_subtitlePreview, FontDialog1 -> m_fontDialog,
//     Button1 -> m_okButton.
//   DetailsDialog: Edit1 -> m_resolutionEdit, Edit2 -> m_durationEdit, Edit3 -> m_fpsEdit,
//     Edit4 -> m_frameCountEdit, Edit5 -> m_videoCodecEdit, Edit6 -> m_audioCodecEdit,
//     Edit7 -> m_containerEdit, Button1 -> m_closeButton.
//   UrlDialog: Edit1 -> m_urlEdit, Button1 -> m_openButton.
//   AboutDialog: Button1 -> m_closeButton.

// The main window: the video area above a control panel, the playlist panel
// at the right, the menus, and the settings it keeps in config.ini. It shows
// what its playback controller says and turns clicks, keys, drops and menu
// choices into the controller's calls.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // The settings the window reads and, at the close, writes back; they
    // outlive the window. Set once, before loadConfig.
    void setSettings(Settings *settings);
    // The dialog Options > Configure shows; it edits a copy of the settings.
    void setConfigDialog(ConfigDialog *dialog);
    // The file or URL played at the first show (none when empty).
    void setStartFile(const QString &path);

    // Takes the window bounds, the volume and the subtitle style from the
    // settings as read at start-up. Called once, after setSettings.
    void loadConfig();
    // Puts the window's bounds and volume into the settings and saves them
    // (Settings::save). Answers what went wrong, naming the file and the
    // reason; empty when saved.
    QString saveConfig();
    // Closes the window for a logout or a kill: as a close by the user, but nothing waits for an
    // answer, since nobody may be there to give it.
    void closeUnattended();
    // Pushes the subtitle style the settings hold to the engine.
    void applySubtitleStyle();
    // Adds an entry unless its name is present and selects its row.
    void addToPlaylist(const QString &entry, bool showPanel);
    // The index of an entry, names compared by the playlist's rule; -1 when absent.
    qsizetype playlistIndexOf(const QString &entry) const;
    void enterFullscreen();
    void leaveFullscreen();
    void toggleFullscreen();
    // Shown, restored if minimised, raised and made active, as far as the
    // desktop allows: under Wayland the compositor decides, and may only mark
    // the window as wanting attention.
    void bringToFront();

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
    void setDialogs(DetailsDialog *details, UrlDialog *url, AboutDialog *about);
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

    MpvPlayer *player() const { return m_player; }
    // What plays and how; every start and every change of playback goes
    // through it.
    PlaybackController *controller() const { return m_controller; }
    bool isFullscreen() const { return m_fullscreen; }
    bool isVolumeDragging() const { return m_volumeDragging; }

    // --- Keys, mouse gestures and the feedback over the video
    // (mainwindow_keys.cpp, mainwindow_mouse.cpp).

    // Help › Keyboard shortcuts: lists every key the window binds.
    void showShortcuts();
    // Says over the video, for about a second, what an action did that shows
    // nothing by itself (a seek, a volume step, a speed); recorded for tests.
    void showFeedback(const QString &text);
    QString lastFeedback() const { return m_lastFeedback; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void preparePlayer();
    void startOnFirstShow();
    void layOutControlPanel();
    void fitProgressFill();
    void letButtonsShowThroughSlider();
    void saveOnClose();
    void openFile();
    void connectControls();
    void connectController();
    // Shows the pause picture while something plays, the play picture otherwise.
    void showPlaying(bool playing);
    // Shows the crossed-out loudspeaker while muted; unmuting brings back
    // exactly the fill that muting took away.
    void showMuted(bool muted);
    // Shows one of a pair of buttons that share a place (play and pause, mute
    // and unmute) and hides the other.
    void swapPair(QToolButton *shown, QToolButton *hidden);
    void showVolume(uint8_t volume);
    void showDuration(int64_t ms);
    void togglePlaylist();
    void showSpeedMenu();
    void chooseSpeed(QAction *item);
    void pressVolumeSlider(int x);
    void dragVolumeSlider(int x);
    void setVolumeFromSlider(int x);
    void seekToBar(int x);
    void showPosition(int32_t position);
    // The window takes in a file the controller started: its caption, its
    // playlist row, fresh track menus and the subtitle style.
    void showStartedFile(const QString &path);
    // Says why the file did not play.
    void showPlaybackFailure(const QString &path, const QString &reason);
    // Says why the name cannot be played.
    void showRefusal(const QString &path, const QString &reason);
    // The strip at the bottom says text (over the video in fullscreen, which
    // hides the strip); its tooltip names the file in full.
    void showInStrip(const QString &text, const QString &fullName);
    void clearStrip();
    void revealControlsNearBottom(Qt::KeyboardModifiers shift, int x, int y);
    void handleKey(const QKeyEvent &event);
    // One row of the key table: the keys, what they do, and either the menu
    // item they trigger or what they run (mainwindow_keys.cpp).
    struct KeyBinding;
    static const std::vector<KeyBinding> &keyBindings();
    void bindKeys();
    // The keys the focused control uses itself are not the window's.
    bool isKeyOfFocusedControl(const QKeyEvent &event) const;
    void seekAndShow(int32_t ms);
    void stepVolumeBy(int delta);
    void toggleMuteByKey();
    void stepSpeedBy(int steps);
    void resetSpeed();
    void stepEntry(bool forward);
    void stepFrame(bool forward);
    void showSpeed(uint16_t percent);
    // Mouse gestures over the video, the volume slider and the progress bar
    // (mainwindow_mouse.cpp); true when the event was used.
    bool handleMouse(QWidget *watched, QEvent *event);
    bool handleWheel(QWidget *watched, const QWheelEvent &event);
    void dragAlongBar(int x);
    void finishBarDrag();
    void showTimeUnderPointer(QWidget *watched, const QPoint &at);
    int barX(const QWidget *watched, const QPoint &at) const;
    bool isOwnNativeWindow(const QObject *object) const;
    void setStayOnTop();
    void createMenus();
    void createControlPanel();
    // Names and describes the control panel's controls for tool tips and
    // assistive technology, and lets Tab reach them in the order they stand
    // (mainwindow_access.cpp).
    void describeControls();
    // The volume the slider's keys (or assistive technology) asked for.
    void setVolumeByKey(int volume);
    // The progress bar shows that it has the keyboard focus.
    void showBarFocus(bool focused);

    QPointer<ConfigDialog> m_configDialog;
    Settings *m_settings = nullptr;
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
    void showScreenshotResult(const QString &path, int32_t code);
    void showSubtitleRefusal(const QString &path);
    // Copies the playing file to a place the user chooses.
    void saveCopyAs();
    // Says something to the user over the video, without a box to dismiss.
    void showNotice(const QString &text);
    // The text showNotice last showed.
    QString lastNotice() const { return m_lastNotice; }

signals:
    void noticeShown(const QString &text);
    void feedbackShown(const QString &text);
    // The window has closed and saved its settings: the program ends.
    void closed();

private:
    // Builds the Filters and Zoom menus' items from one table and wires them.
    void createPresetItems();
    void connectVideoTools();
    void toggleFilter(FilterPreset preset, const QString &caption);
    void showFilterRefusal(const QString &caption, int32_t code);
    void noteFilterRefused(FilterPreset preset, int32_t code);
    void updateFilterChecks(FilterPresets presets);
    QString askScreenshotFile(const QString &proposedName);
    void prepareFileDialog(QFileDialog &dialog) const;
    int runFileDialog(QFileDialog &dialog);
    void showCopyProgress(qint64 copied, qint64 total);
    void copyFinished(const QString &message);

    FileDialogRunner m_fileDialogRunner;
    videotools::FileCopier *m_fileCopier = nullptr;
    QPointer<QProgressDialog> m_copyProgress;
    QString m_lastNotice;
    // Shots the engine has been asked for and not yet answered.
    QSet<QString> m_shotsWriting;
    // Why config.ini was not read and where it goes at the close, told once
    // the window shows; empty when it was read.
    QString m_configNotice;
    // --- Video tools end.

    // The playlist panel and its files.
    void createPlaylistPanel(QWidget *parent);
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
    QPointer<DetailsDialog> m_detailsDialog;
    QPointer<UrlDialog> m_urlDialog;
    QPointer<AboutDialog> m_aboutDialog;

    MpvPlayer *m_player = nullptr;
    PlaybackController *m_controller = nullptr;
    // Video area and its neighbours.
    QWidget *m_controlPanel = nullptr; // control panel
    QWidget *m_statusStrip = nullptr;  // bottom strip, visible exactly while windowed
    QLabel *m_playbackErrorLabel =
        nullptr;                          // in the strip: the file opening, or why it did not play
    QTableView *m_playlistGrid = nullptr; // playlist grid
    SplitterBar *m_playlistSplitter = nullptr;
    // The picture above the pointer over the progress bar: a window of its own.
    SeekPreview *m_seekPreview = nullptr;
    // Children of Panel3.
    QLabel *m_positionLabel = nullptr;
    QWidget *m_progressBar = nullptr;  // progress bar
    QWidget *m_progressFill = nullptr; // progress fill
    QLabel *m_durationLabel = nullptr;
    QToolButton *m_playButton = nullptr;       // play
    QToolButton *m_forwardButton = nullptr;    // forward 10 s
    QToolButton *m_muteButton = nullptr;       // sound on
    QToolButton *m_playlistButton = nullptr;   // playlist
    QToolButton *m_speedButton = nullptr;      // speed menu
    QToolButton *m_fullscreenButton = nullptr; // fullscreen
    QToolButton *m_backButton = nullptr;       // back 10 s
    QToolButton *m_stopButton = nullptr;       // stop
    QToolButton *m_pauseButton = nullptr;      // pause
    QToolButton *m_unmuteButton = nullptr;     // muted
    VolumeSlider *m_volumeSlider = nullptr;    // volume slider backdrop
    ClickableImage *m_volumeFill = nullptr;    // volume slider fill
    // Menus.
    QMenuBar *m_menuBar = nullptr;
    QAction *m_openAction = nullptr;         // File › Open
    QAction *m_saveAsAction = nullptr;       // File › Save as
    QAction *m_screenshotAction = nullptr;   // File › Screenshot
    QAction *m_openUrlAction = nullptr;      // File › Open from URL
    QAction *m_exitAction = nullptr;         // File › Exit
    QMenu *m_filtersMenu = nullptr;          // Video › Filters
    QMenu *m_zoomMenu = nullptr;             // Video › Zoom
    QMenu *m_subtitlesMenu = nullptr;        // Subtitles
    QAction *m_loadSubtitleAction = nullptr; // Subtitles › Load from file
    QAction *m_subtitleTracksSeparator = nullptr;
    QMenu *m_audioMenu = nullptr;               // Audio
    QAction *m_detailsAction = nullptr;         // Info › Video Info
    QAction *m_configureAction = nullptr;       // Options › Configure
    QAction *m_aboutAction = nullptr;           // Help › About
    QAction *m_shortcutsAction = nullptr;       // Help › Keyboard shortcuts
    QMenu *m_speedMenu = nullptr;               // speeds
    QMenu *m_playlistMenu = nullptr;            // playlist
    QMenu *m_videoMenu = nullptr;               // video area
    QAction *m_popupScreenshotAction = nullptr; // Screenshot
    QAction *m_popupPlayAction = nullptr;       // Play
    QAction *m_popupPauseAction = nullptr;      // Pause
    QAction *m_popupFullscreenAction = nullptr; // Fullscreen
    int64_t m_shownSecond = 0;                  // the whole second the position label shows
    QRect m_savedBounds;                        // the windowed bounds while fullscreen
    // The volume fill's width when muted: unmuting gives back exactly that
    // picture, which may be wider than the volume (a drag past the end).
    int32_t m_fillWidthBeforeMute = 0;
    bool m_fullscreen = false;
    bool m_started = false;
    bool m_closingUnattended = false;
    // From a press on the volume slider until its release.
    bool m_volumeDragging = false;
    QString m_lastFeedback;
    QPointer<QDialog> m_shortcutsDialog;
    // A drag along the progress bar seeks at most once a tick: the place the
    // pointer reached last waits here for the next one.
    QTimer *m_barSeekTimer = nullptr;
    std::optional<int> m_pendingBarX;
    bool m_barDragging = false;
    // Wheel turns finer than a notch add up until they make one.
    int m_wheelRemainder = 0;

    // --- What the window remembers between runs: where files were left,
    // the recent files, the last session's playlist (mainwindow_remember.cpp).
public:
    RecentMenu *recentMenu() const { return m_recentMenu; }
    QAction *rememberPositionAction() const { return m_rememberPositionAction; }
    ResumeKeeper *resumeKeeper() const { return m_resumeKeeper; }

private:
    void createRememberItems(QMenu *file, QMenu *options);
    void connectRemembering();
    // Reads what the last run left (after the settings are set); the last
    // session's playlist comes back before any file of this start is added.
    void loadRemembered();
    // Writes the positions and the session's playlist; config.ini's part is
    // written with the settings.
    void saveRemembered();
    void showResumed();
    // Play with nothing started yet (the last session's list, selected)
    // starts the selected entry; answers whether it did.
    bool playSelectedEntry();
    void tellMissing(const QString &name);

    RecentMenu *m_recentMenu = nullptr;          // File › Recent
    QAction *m_rememberPositionAction = nullptr; // Options › Remember position
    ResumeKeeper *m_resumeKeeper = nullptr;
    // Where the file just started was resumed, until the engine has it open
    // and the window says so; -1 for none.
    int32_t m_resumedMs = -1;
    // The entry the last session ended on, selected again at the start.
    QString m_sessionEntry;
};
