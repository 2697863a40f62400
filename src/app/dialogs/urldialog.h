#pragma once

#include "dialogs/secondarydialog.h"

class QLineEdit;
class QPushButton;

// Asks for the address of a stream or a remote file.
class UrlDialog : public SecondaryDialog {
    Q_OBJECT
public:
    explicit UrlDialog(QWidget *parent = nullptr);

    // Passes the address on and closes; the text stays for the next visit.
    void confirmUrl();

signals:
    // The address exactly as typed; checking it is the player's business.
    void urlChosen(const QString &url);

private:
    QLineEdit *m_urlEdit = nullptr;
    QPushButton *m_openButton = nullptr;
};
