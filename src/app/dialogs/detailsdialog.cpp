/*
 * Builds the dialog from a table with one row per property, so caption, object name and member
 * pointer stay together. The loop creates each read-only field and stores it in its member,
 * through which the header's accessors hand it out for filling.
 */
#include "dialogs/detailsdialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtGlobal>

namespace {

struct Row {
    // Pointer to the member that receives the field, applied to the dialog under construction.
    QLineEdit *DetailsDialog::*edit;
    const char *name;
    const char *caption;
};

} // namespace

DetailsDialog::DetailsDialog(QWidget *parent)
    : SecondaryDialog(tr("File details"), QSize(286, 292), parent)
{
    // Captions are only marked for translation here, under the context that tr() looks up in the
    // loop. The private members can be named because the table is inside the constructor.
    static const Row rows[] = {
        {&DetailsDialog::m_resolutionEdit, "Edit1",
         QT_TRANSLATE_NOOP("DetailsDialog", "Resolution")},
        {&DetailsDialog::m_durationEdit, "Edit2", QT_TRANSLATE_NOOP("DetailsDialog", "Duration")},
        {&DetailsDialog::m_fpsEdit, "Edit3", QT_TRANSLATE_NOOP("DetailsDialog", "FPS")},
        {&DetailsDialog::m_frameCountEdit, "Edit4", QT_TRANSLATE_NOOP("DetailsDialog", "Frames")},
        {&DetailsDialog::m_videoCodecEdit, "Edit5",
         QT_TRANSLATE_NOOP("DetailsDialog", "Video Codec")},
        {&DetailsDialog::m_audioCodecEdit, "Edit6",
         QT_TRANSLATE_NOOP("DetailsDialog", "Audio Codec")},
        {&DetailsDialog::m_containerEdit, "Edit7", QT_TRANSLATE_NOOP("DetailsDialog", "Container")},
    };

    int y = 12;
    // Rows are 34 apart, so the seventh starts at 216 and ends at 240, above the button at 252.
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

    m_closeButton = new QPushButton(tr("OK"), this);
    m_closeButton->setObjectName(QStringLiteral("Button1"));
    m_closeButton->setGeometry((286 - 90) / 2, 252, 90, 28);
    m_closeButton->setDefault(true);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::hide);
}
