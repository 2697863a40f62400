#pragma once

#include "dialogs/secondarydialog.h"
#include "settings/appconfig.h"

#include <QColor>
#include <QFont>

class QButtonGroup;
class QFontDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The settings the user edits by hand: where screenshots go and how subtitles
// look. The dialog edits a copy of them and hands each change back at once
// (choicesEdited): it has no Cancel, and a change counts before the dialog is
// closed, at the next screenshot already.
class ConfigDialog : public SecondaryDialog {
    Q_OBJECT
public:
    explicit ConfigDialog(QWidget *parent = nullptr);

    // Takes a copy of the settings to edit and shows it; hands nothing back.
    void edit(const ConfigChoices &choices);
    // The copy as edited so far.
    const ConfigChoices &choices() const { return m_choices; }

    // Screenshot location: 0 beside the video, 1 ask each time, 2 the directory
    // in Edit1, -1 none chosen. Any other index also leaves none chosen. The
    // setters below change the copy as the user would, and hand it back.
    int screenshotLocation() const;
    void setScreenshotLocation(int index);

    // The subtitle style as the engine draws it: the family and size of the
    // font set (always bold and upright) and the colour. Label1 shows it,
    // smaller where the chosen size would not fit the box.
    QFont subtitleFont() const;
    QColor subtitleColor() const;
    void setSubtitleFont(const QFont &font);
    void setSubtitleColor(const QColor &color);

    // Lets the user pick a font, then a colour, and hands the result back.
    void chooseSubtitleStyle();
    void confirm();

signals:
    // The copy changed: a location picked, the directory typed, a font (and
    // perhaps a colour) confirmed. Carries the whole copy.
    void choicesEdited(const ConfigChoices &choices);
    // The user confirmed a new subtitle font (and perhaps colour); the dialog
    // already shows it, and handed it back just before.
    void subtitleStyleChanged();

protected:
    // Both modal runs of chooseSubtitleStyle pass through here so a test can answer
    // them without a user.
    virtual int execDialog(QDialog &dialog);
    // Kept apart so a test can observe the announcement as it happens.
    virtual void announceSubtitleStyle();

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showScreenshotLocation(int index);
    void showSubtitleStyle(const QFont &font, const QColor &color);
    void showSubtitlePreview();
    void handBack();

    ConfigChoices m_choices;
    bool m_showing = false; // filling the controls from the copy: nothing to hand back
    QFont m_subtitleFont;
    QButtonGroup *m_locationButtons = nullptr;

    QGroupBox *m_locationGroup = nullptr;
    QLineEdit *m_directoryEdit = nullptr; // screenshot directory
    QGroupBox *m_subtitleGroup = nullptr;
    QLabel *m_subtitlePreview = nullptr; // subtitle preview
    QFontDialog *m_fontDialog = nullptr;
    QPushButton *m_okButton = nullptr;
};
