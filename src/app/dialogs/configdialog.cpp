#include "dialogs/configdialog.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QColorDialog>
#include <QEvent>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

TConfigDlg::TConfigDlg(QWidget *parent) : SecondaryDialog(tr("Config"), QSize(487, 292), parent)
{
    RadioGroup1 = new QGroupBox(tr("Screenshot location"), this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->setGeometry(12, 10, 463, 110);

    locationButtons = new QButtonGroup(this);
    const char *const locations[] = {QT_TR_NOOP("Same as video"), QT_TR_NOOP("Always ask"),
                                     QT_TR_NOOP("Specified directory")};
    int y = 26;
    for (int id = 0; id < 3; ++id) {
        auto *button = new QRadioButton(tr(locations[id]), RadioGroup1);
        button->setGeometry(14, y, 150, 22);
        locationButtons->addButton(button, id);
        y += 26;
    }
    locationButtons->button(0)->setChecked(true);

    Edit1 = new QLineEdit(RadioGroup1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(170, 77, 279, 24);

    GroupBox1 = new QGroupBox(tr("Subtitles font"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(12, 128, 463, 110);

    Label1 = new QLabel(tr("Lorem ipsum dolor sit"), GroupBox1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(14, 26, 435, 70);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setCursor(Qt::PointingHandCursor);
    Label1->setToolTip(tr("Click to choose the subtitle font and colour"));
    // A mid grey keeps both the usual white subtitles and dark ones readable.
    Label1->setAutoFillBackground(true);
    QPalette preview = Label1->palette();
    preview.setColor(QPalette::Window, QColor(0x6E, 0x6E, 0x6E));
    Label1->setPalette(preview);
    Label1->installEventFilter(this);

    FontDialog1 = new QFontDialog(this);
    FontDialog1->setObjectName(QStringLiteral("FontDialog1"));

    Button1 = new QPushButton(tr("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(385, 252, 90, 28);
    connect(Button1, &QPushButton::clicked, this, &TConfigDlg::Button1Click);
}

int TConfigDlg::ItemIndex() const
{
    return locationButtons->checkedId();
}

void TConfigDlg::SetItemIndex(int index)
{
    if (QAbstractButton *button = locationButtons->button(index)) {
        button->setChecked(true);
        return;
    }
    // An exclusive group refuses to uncheck its last checked button.
    locationButtons->setExclusive(false);
    for (QAbstractButton *button : locationButtons->buttons()) {
        button->setChecked(false);
    }
    locationButtons->setExclusive(true);
}

QFont TConfigDlg::SubtitleFont() const
{
    return Label1->font();
}

QColor TConfigDlg::SubtitleColor() const
{
    return Label1->palette().color(QPalette::WindowText);
}

void TConfigDlg::SetSubtitleFont(const QFont &font)
{
    Label1->setFont(font);
}

void TConfigDlg::SetSubtitleColor(const QColor &color)
{
    QPalette palette = Label1->palette();
    palette.setColor(QPalette::WindowText, color);
    Label1->setPalette(palette);
}

void TConfigDlg::Label1Click()
{
    FontDialog1->setCurrentFont(SubtitleFont());
    if (ExecDialog(*FontDialog1) != QDialog::Accepted) {
        return;
    }
    const QFont font = FontDialog1->currentFont();

    // Cancelling the colour keeps the old one but not the whole choice: the
    // font was already confirmed.
    QColor color = SubtitleColor();
    QColorDialog colorDialog(color, this);
    if (ExecDialog(colorDialog) == QDialog::Accepted) {
        color = colorDialog.currentColor();
    }

    SetSubtitleFont(font);
    SetSubtitleColor(color);
    NotifyMainWindow();
}

void TConfigDlg::Button1Click()
{
    hide();
}

int TConfigDlg::ExecDialog(QDialog &dialog)
{
    return dialog.exec();
}

void TConfigDlg::NotifyMainWindow()
{
    emit subtitleStyleChanged();
}

bool TConfigDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Label1 && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        Label1Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
