#pragma once

#include "dialogs/secondarydialog.h"

class QLineEdit;
class QPushButton;

// Shows the playing file's properties; the main window fills the fields.
class DetailsDialog : public SecondaryDialog {
    Q_OBJECT
public:
    explicit DetailsDialog(QWidget *parent = nullptr);

    QLineEdit *resolutionEdit() const { return m_resolutionEdit; }
    QLineEdit *durationEdit() const { return m_durationEdit; }
    QLineEdit *fpsEdit() const { return m_fpsEdit; }
    QLineEdit *frameCountEdit() const { return m_frameCountEdit; }
    QLineEdit *videoCodecEdit() const { return m_videoCodecEdit; }
    QLineEdit *audioCodecEdit() const { return m_audioCodecEdit; }
    QLineEdit *containerEdit() const { return m_containerEdit; }

private:
    QLineEdit *m_resolutionEdit = nullptr; // resolution
    QLineEdit *m_durationEdit = nullptr;   // duration
    QLineEdit *m_fpsEdit = nullptr;        // frames per second
    QLineEdit *m_frameCountEdit = nullptr; // frame count
    QLineEdit *m_videoCodecEdit = nullptr; // video codec
    QLineEdit *m_audioCodecEdit = nullptr; // audio codec
    QLineEdit *m_containerEdit = nullptr;  // container
    QPushButton *m_closeButton = nullptr;
};
