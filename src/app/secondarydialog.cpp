#include "secondarydialog.h"

SecondaryDialog::SecondaryDialog(const QString &title, QSize size, QWidget *parent)
    : QDialog(parent)
{
    // Set before the native window exists, so nothing has to be recreated.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowTitle(title);
    setFixedSize(size);
}

void SecondaryDialog::ShowDialog()
{
    show();
    raise();
    activateWindow();
}
