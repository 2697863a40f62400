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
class TConfigDlg : public SecondaryDialog {
    Q_OBJECT
public:
    explicit TConfigDlg(QWidget *parent = nullptr);

    // Screenshot location: 0 beside the video, 1 ask each time, 2 the directory
    // in Edit1, -1 none chosen. Any other index also leaves none chosen.
    int ItemIndex() const;
    void SetItemIndex(int index);

    // The subtitle style is whatever Label1 shows.
    QFont SubtitleFont() const;
    QColor SubtitleColor() const;
    void SetSubtitleFont(const QFont &font);
    void SetSubtitleColor(const QColor &color);

    // Lets the user pick a font, then a colour, and hands the result to the player.
    void Label1Click();
    void Button1Click();

    QGroupBox *RadioGroup1 = nullptr;
    QLineEdit *Edit1 = nullptr; // screenshot directory
    QGroupBox *GroupBox1 = nullptr;
    QLabel *Label1 = nullptr; // subtitle preview
    QFontDialog *FontDialog1 = nullptr;
    QPushButton *Button1 = nullptr;

signals:
    // The user confirmed a new subtitle font (and perhaps colour); the dialog
    // already shows it.
    void subtitleStyleChanged();

protected:
    // Both modal runs of Label1Click pass through here so a test can answer
    // them without a user.
    virtual int ExecDialog(QDialog &dialog);
    // Kept apart so a test can observe the announcement as it happens.
    virtual void NotifyMainWindow();

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QButtonGroup *locationButtons = nullptr;
};
