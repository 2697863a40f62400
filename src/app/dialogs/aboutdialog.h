#pragma once

#include "dialogs/secondarydialog.h"

class QPushButton;

// The program's name, version and rights.
class TAboutDlg : public SecondaryDialog {
    Q_OBJECT
public:
    explicit TAboutDlg(QWidget *parent = nullptr);

    QPushButton *Button1 = nullptr;
};
