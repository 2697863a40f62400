/*
 * Lays out a fixed 544 by 432 page by hand, with a coloured band and the icon on the left and a
 * column of labels on the right. The constructor makes the four changeable labels empty, then
 * fills them through setTexts, which callers use again later to replace the lines. OK only hides
 * the dialog, so the labels stay valid for such updates.
 */
#include "dialogs/aboutdialog.h"

#include "dialogs/abouttexts.h"
#include "widgets/pictures.h"

#include <QLabel>
#include <QPalette>
#include <QPushButton>

namespace {

constexpr int PanelWidth = 160;
constexpr int TextLeft = PanelWidth + 24;
// The 24 pixel margin is kept on both sides of the text: 544 - 184 - 24 leaves 336.
constexpr int TextWidth = 544 - TextLeft - 24;

QLabel *addText(QWidget *parent, const QString &text, int y, int height)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(TextLeft, y, TextWidth, height);
    label->setWordWrap(true);
    return label;
}

} // namespace

AboutDialog::AboutDialog(QWidget *parent) : SecondaryDialog(tr("About"), QSize(544, 432), parent)
{
    // The text colour is set too, or a dark desktop theme would put light text
    // on the white page.
    QPalette page = palette();
    page.setColor(QPalette::Window, Qt::white);
    page.setColor(QPalette::WindowText, QColor(0x20, 0x20, 0x20));
    setPalette(page);
    setAutoFillBackground(true);

    auto *panel = new QWidget(this);
    // The base constructor has already fixed the size, so height() is 432 here.
    panel->setGeometry(0, 0, PanelWidth, height());
    QPalette band = panel->palette();
    band.setColor(QPalette::Window, QColor(0x2B, 0x57, 0x97));
    panel->setPalette(band);
    // A plain child widget paints no background of its own; without this the band's colour would
    // not show.
    panel->setAutoFillBackground(true);

    auto *icon = new QLabel(panel);
    icon->setPixmap(pictures::appIcon(96, devicePixelRatioF()));
    icon->setGeometry((PanelWidth - 96) / 2, 40, 96, 96);

    m_programLabel = addText(this, QString(), 40, 36);
    m_programLabel->setObjectName(QStringLiteral("programLabel"));
    QFont nameFont = m_programLabel->font();
    nameFont.setPointSize(18);
    nameFont.setBold(true);
    m_programLabel->setFont(nameFont);

    addText(this,
            tr("Plays video and audio, from files and from the Internet, through the "
               "libmpv engine."),
            88, 44);
    m_engineLabel = addText(this, QString(), 148, 40);
    m_engineLabel->setObjectName(QStringLiteral("engineLabel"));
    m_toolkitLabel = addText(this, QString(), 192, 20);
    m_toolkitLabel->setObjectName(QStringLiteral("toolkitLabel"));
    m_licenceLabel = addText(this, QString(), 300, 40);
    m_licenceLabel->setObjectName(QStringLiteral("licenceLabel"));
    addText(this, tr("© 2026 the Quorvin developers"), 350, 20);
    // Must come after all four labels exist, since setTexts uses each pointer unchecked. The empty
    // version selects the line for an engine that has not started.
    setTexts(aboutTexts(QString()));

    m_closeButton = new QPushButton(tr("OK"), this);
    m_closeButton->setObjectName(QStringLiteral("Button1"));
    m_closeButton->setGeometry(544 - 24 - 90, 432 - 16 - 28, 90, 28);
    m_closeButton->setDefault(true);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::hide);
}

void AboutDialog::setTexts(const AboutTexts &texts)
{
    m_programLabel->setText(texts.program);
    m_engineLabel->setText(texts.engine);
    m_toolkitLabel->setText(texts.toolkit);
    m_licenceLabel->setText(texts.licence);
}
