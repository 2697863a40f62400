#include "dialogs/aboutdialog.h"

#include "widgets/pictures.h"

#include <QLabel>
#include <QPalette>
#include <QPushButton>

namespace {

constexpr int PanelWidth = 160;
constexpr int TextLeft = PanelWidth + 24;
constexpr int TextWidth = 544 - TextLeft - 24;

QLabel *addText(QWidget *parent, const QString &text, int y, int height)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(TextLeft, y, TextWidth, height);
    label->setWordWrap(true);
    return label;
}

} // namespace

TAboutDlg::TAboutDlg(QWidget *parent) : SecondaryDialog(tr("About"), QSize(544, 432), parent)
{
    // The text colour is set too, or a dark desktop theme would put light text
    // on the white page.
    QPalette page = palette();
    page.setColor(QPalette::Window, Qt::white);
    page.setColor(QPalette::WindowText, QColor(0x20, 0x20, 0x20));
    setPalette(page);
    setAutoFillBackground(true);

    auto *panel = new QWidget(this);
    panel->setGeometry(0, 0, PanelWidth, height());
    QPalette band = panel->palette();
    band.setColor(QPalette::Window, QColor(0x2B, 0x57, 0x97));
    panel->setPalette(band);
    panel->setAutoFillBackground(true);

    auto *icon = new QLabel(panel);
    icon->setPixmap(pictures::AppIcon(96, devicePixelRatioF()));
    icon->setGeometry((PanelWidth - 96) / 2, 40, 96, 96);

    QLabel *name = addText(this, tr("Quorvin Video Player"), 40, 36);
    QFont nameFont = name->font();
    nameFont.setPointSize(18);
    nameFont.setBold(true);
    name->setFont(nameFont);

    addText(this, tr("Version 0.1"), 80, 20);
    addText(this,
            tr("Plays video and audio, from files and from the Internet, through the "
               "libmpv engine."),
            120, 44);
    addText(this, tr("© 2026 the Quorvin developers"), 350, 20);

    Button1 = new QPushButton(tr("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(544 - 24 - 90, 432 - 16 - 28, 90, 28);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &QDialog::hide);
}
