#pragma once

#include <QDialog>

// What the four secondary windows share: made once at start-up, shown without
// a modal loop, always above other windows, and of a fixed size.
class SecondaryDialog : public QDialog {
    Q_OBJECT
public:
    SecondaryDialog(const QString &title, QSize size, QWidget *parent);

    // Shows the dialog, or brings it to the front when it is open already.
    void showDialog();
};
