#pragma once

#include "dialogs/secondarydialog.h"

#include <QColor>
#include <QFont>

class QButtonGroup;
class QFontDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The settings the user edits by hand: where screenshots go and how subtitles
// look. The controls themselves hold the values; the main window reads and
// writes them when it loads and saves config.ini.
class ConfigDialog : public SecondaryDialog {
    Q_OBJECT
public:
    explicit ConfigDialog(QWidget *parent = nullptr);

    // Screenshot location: 0 beside the video, 1 ask each time, 2 the directory
    // in Edit1, -1 none chosen. Any other index also leaves none chosen.
    int screenshotLocation() const;
    void setScreenshotLocation(int index);

    // The subtitle style as the engine draws it: the family and size of the
    // font set (always bold and upright) and the colour. Label1 shows it,
    // smaller where the chosen size would not fit the box.
    QFont subtitleFont() const;
    QColor subtitleColor() const;
    void setSubtitleFont(const QFont &font);
    void setSubtitleColor(const QColor &color);

    // Lets the user pick a font, then a colour, and hands the result to the player.
    void chooseSubtitleStyle();
    void confirm();

    QLineEdit *directoryEdit() const { return m_directoryEdit; }

signals:
    // The user confirmed a new subtitle font (and perhaps colour); the dialog
    // already shows it.
    void subtitleStyleChanged();

protected:
    // Both modal runs of chooseSubtitleStyle pass through here so a test can answer
    // them without a user.
    virtual int execDialog(QDialog &dialog);
    // Kept apart so a test can observe the announcement as it happens.
    virtual void announceSubtitleStyle();

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showSubtitlePreview();

    QFont m_subtitleFont;
    QButtonGroup *m_locationButtons = nullptr;

    QGroupBox *m_locationGroup = nullptr;
    QLineEdit *m_directoryEdit = nullptr; // screenshot directory
    QGroupBox *m_subtitleGroup = nullptr;
    QLabel *m_subtitlePreview = nullptr; // subtitle preview
    QFontDialog *m_fontDialog = nullptr;
    QPushButton *m_okButton = nullptr;
};
