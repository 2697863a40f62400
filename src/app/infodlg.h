#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// Shows the playing file's properties; the main window fills the fields.
class TInfoDlg : public QDialog {
    Q_OBJECT
public:
    explicit TInfoDlg(QWidget *parent = nullptr);

    // Brings the dialog to the front, opening it if needed.
    void ShowDialog();

    QLineEdit *Edit1 = nullptr; // resolution
    QLineEdit *Edit2 = nullptr; // duration
    QLineEdit *Edit3 = nullptr; // frames per second
    QLineEdit *Edit4 = nullptr; // frame count
    QLineEdit *Edit5 = nullptr; // video codec
    QLineEdit *Edit6 = nullptr; // audio codec
    QLineEdit *Edit7 = nullptr; // container
    QPushButton *Button1 = nullptr;
};
