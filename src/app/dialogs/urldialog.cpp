/*
 * Builds a one-field form whose OK button, by click or by Enter, leads to confirmUrl. That emits
 * the text and hides the dialog without clearing the field.
 */
#include "dialogs/urldialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

UrlDialog::UrlDialog(QWidget *parent)
    : SecondaryDialog(tr("Open video from Internet"), QSize(320, 147), parent)
{
    auto *caption = new QLabel(tr("URL to video file"), this);
    caption->setGeometry(12, 12, 296, 18);

    m_urlEdit = new QLineEdit(this);
    m_urlEdit->setObjectName(QStringLiteral("Edit1"));
    m_urlEdit->setGeometry(12, 34, 296, 24);
    caption->setBuddy(m_urlEdit);

    auto *hint = new QLabel(tr("for example. .M3U8, .MP4, .MP3"), this);
    hint->setGeometry(12, 64, 296, 18);

    m_openButton = new QPushButton(tr("OK"), this);
    m_openButton->setObjectName(QStringLiteral("Button1"));
    m_openButton->setGeometry(218, 107, 90, 28);
    // Enter in the address field confirms, as the button does.
    m_openButton->setDefault(true);
    connect(m_openButton, &QPushButton::clicked, this, &UrlDialog::confirmUrl);
}

void UrlDialog::confirmUrl()
{
    // Emitted even when the field is empty, so receivers must handle that. Directly connected
    // slots run before the dialog hides.
    emit urlChosen(m_urlEdit->text());
    hide();
}
