#pragma once

#include "dialogs/secondarydialog.h"

class QLineEdit;
class QPushButton;

// Asks for the address of a stream or a remote file.
class TWebDlg : public SecondaryDialog {
    Q_OBJECT
public:
    explicit TWebDlg(QWidget *parent = nullptr);

    // Passes the address on and closes; the text stays for the next visit.
    void Button1Click();

    QLineEdit *Edit1 = nullptr;
    QPushButton *Button1 = nullptr;

signals:
    // The address exactly as typed; checking it is the player's business.
    void UrlChosen(const QString &url);
};
