#pragma once

#include <QDialog>

class QPushButton;

// The program's name, version and rights.
class TAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit TAboutDlg(QWidget *parent = nullptr);

    // Brings the dialog to the front, opening it if needed.
    void ShowDialog();

    QPushButton *Button1 = nullptr;
};
