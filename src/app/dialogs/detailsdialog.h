#pragma once

#include "dialogs/secondarydialog.h"

class QLineEdit;
class QPushButton;

// Shows the playing file's properties; the main window fills the fields.
class TInfoDlg : public SecondaryDialog {
    Q_OBJECT
public:
    explicit TInfoDlg(QWidget *parent = nullptr);

    QLineEdit *Edit1 = nullptr; // resolution
    QLineEdit *Edit2 = nullptr; // duration
    QLineEdit *Edit3 = nullptr; // frames per second
    QLineEdit *Edit4 = nullptr; // frame count
    QLineEdit *Edit5 = nullptr; // video codec
    QLineEdit *Edit6 = nullptr; // audio codec
    QLineEdit *Edit7 = nullptr; // container
    QPushButton *Button1 = nullptr;
};
