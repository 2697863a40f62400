#include "dialogs/urldialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TWebDlg::TWebDlg(QWidget *parent)
    : SecondaryDialog(tr("Open video from Internet"), QSize(320, 147), parent)
{
    auto *caption = new QLabel(tr("URL to video file"), this);
    caption->setGeometry(12, 12, 296, 18);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(12, 34, 296, 24);
    caption->setBuddy(Edit1);

    auto *hint = new QLabel(tr("for example. .M3U8, .MP4, .MP3"), this);
    hint->setGeometry(12, 64, 296, 18);

    Button1 = new QPushButton(tr("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(218, 107, 90, 28);
    // Enter in the address field confirms, as the button does.
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TWebDlg::Button1Click);
}

void TWebDlg::Button1Click()
{
    emit UrlChosen(Edit1->text());
    hide();
}
