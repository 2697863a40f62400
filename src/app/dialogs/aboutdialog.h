#pragma once

#include "dialogs/secondarydialog.h"

class QLabel;
class QPushButton;
struct AboutTexts;

// The program's name, version and rights.
class AboutDialog : public SecondaryDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget *parent = nullptr);

    // What this build is made of; the engine's line changes once it runs.
    void setTexts(const AboutTexts &texts);

private:
    QLabel *m_programLabel = nullptr;
    QLabel *m_engineLabel = nullptr;
    QLabel *m_toolkitLabel = nullptr;
    QLabel *m_licenceLabel = nullptr;

    QPushButton *m_closeButton = nullptr;
};
