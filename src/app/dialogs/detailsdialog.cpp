#include "dialogs/detailsdialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtGlobal>

namespace {

struct Row {
    QLineEdit *TInfoDlg::*edit;
    const char *name;
    const char *caption;
};

const Row rows[] = {
    {&TInfoDlg::Edit1, "Edit1", QT_TRANSLATE_NOOP("TInfoDlg", "Resolution")},
    {&TInfoDlg::Edit2, "Edit2", QT_TRANSLATE_NOOP("TInfoDlg", "Duration")},
    {&TInfoDlg::Edit3, "Edit3", QT_TRANSLATE_NOOP("TInfoDlg", "FPS")},
    {&TInfoDlg::Edit4, "Edit4", QT_TRANSLATE_NOOP("TInfoDlg", "Frames")},
    {&TInfoDlg::Edit5, "Edit5", QT_TRANSLATE_NOOP("TInfoDlg", "Video Codec")},
    {&TInfoDlg::Edit6, "Edit6", QT_TRANSLATE_NOOP("TInfoDlg", "Audio Codec")},
    {&TInfoDlg::Edit7, "Edit7", QT_TRANSLATE_NOOP("TInfoDlg", "Container")},
};

} // namespace

TInfoDlg::TInfoDlg(QWidget *parent) : SecondaryDialog(tr("File details"), QSize(286, 292), parent)
{
    int y = 12;
    for (const Row &row : rows) {
        auto *label = new QLabel(tr(row.caption), this);
        label->setGeometry(12, y, 92, 24);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

        auto *edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(row.name));
        edit->setGeometry(108, y, 166, 24);
        edit->setReadOnly(true);
        label->setBuddy(edit);
        this->*row.edit = edit;
        y += 34;
    }

    Button1 = new QPushButton(tr("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry((286 - 90) / 2, 252, 90, 28);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &QDialog::hide);
}
