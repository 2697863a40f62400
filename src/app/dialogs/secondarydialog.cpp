#include "dialogs/secondarydialog.h"

SecondaryDialog::SecondaryDialog(const QString &title, QSize size, QWidget *parent)
    : QDialog(parent)
{
    // Set before the native window exists, so nothing has to be recreated.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowTitle(title);
    setFixedSize(size);
    // Without a parent each dialog would count as a main window of its own,
    // and one left open would keep the program running after the main window
    // closed, its engine still alive.
    setAttribute(Qt::WA_QuitOnClose, false);
}

void SecondaryDialog::showDialog()
{
    show();
    raise();
    activateWindow();
}
