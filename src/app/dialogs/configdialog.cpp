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
#include <algorithm>

ConfigDialog::ConfigDialog(QWidget *parent) : SecondaryDialog(tr("Config"), QSize(487, 292), parent)
{
    m_locationGroup = new QGroupBox(tr("Screenshot location"), this);
    m_locationGroup->setObjectName(QStringLiteral("RadioGroup1"));
    m_locationGroup->setGeometry(12, 10, 463, 110);

    m_locationButtons = new QButtonGroup(this);
    const char *const locations[] = {QT_TR_NOOP("Same as video"), QT_TR_NOOP("Always ask"),
                                     QT_TR_NOOP("Specified directory")};
    int y = 26;
    for (int id = 0; id < 3; ++id) {
        auto *button = new QRadioButton(tr(locations[id]), m_locationGroup);
        button->setGeometry(14, y, 150, 22);
        m_locationButtons->addButton(button, id);
        y += 26;
    }
    m_locationButtons->button(0)->setChecked(true);

    m_directoryEdit = new QLineEdit(m_locationGroup);
    m_directoryEdit->setObjectName(QStringLiteral("Edit1"));
    m_directoryEdit->setGeometry(170, 77, 279, 24);

    m_subtitleGroup = new QGroupBox(tr("Subtitles font"), this);
    m_subtitleGroup->setObjectName(QStringLiteral("GroupBox1"));
    m_subtitleGroup->setGeometry(12, 128, 463, 110);

    m_subtitlePreview = new QLabel(tr("Lorem ipsum dolor sit"), m_subtitleGroup);
    m_subtitlePreview->setObjectName(QStringLiteral("Label1"));
    m_subtitlePreview->setGeometry(14, 26, 435, 70);
    m_subtitlePreview->setAlignment(Qt::AlignCenter);
    m_subtitlePreview->setCursor(Qt::PointingHandCursor);
    m_subtitlePreview->setToolTip(tr("Click to choose the subtitle font and colour"));
    // A mid grey keeps both the usual white subtitles and dark ones readable.
    m_subtitlePreview->setAutoFillBackground(true);
    QPalette preview = m_subtitlePreview->palette();
    preview.setColor(QPalette::Window, QColor(0x6E, 0x6E, 0x6E));
    m_subtitlePreview->setPalette(preview);
    m_subtitlePreview->installEventFilter(this);

    m_okButton = new QPushButton(tr("OK"), this);
    m_okButton->setObjectName(QStringLiteral("Button1"));
    m_okButton->setGeometry(385, 252, 90, 28);
    connect(m_okButton, &QPushButton::clicked, this, &ConfigDialog::confirm);

    edit(ConfigChoices());
    // Toggled, not clicked: the arrow keys move the choice too.
    connect(m_locationButtons, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked && !m_showing) {
            m_choices.screenshotLocation = id;
            handBack();
        }
    });
    connect(m_directoryEdit, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!m_showing) {
            m_choices.screenshotPath = text;
            handBack();
        }
    });
}

void ConfigDialog::edit(const ConfigChoices &choices)
{
    // The copy is taken back from the controls, so it holds what they can
    // show: a size of at least one point, a directory as the edit keeps it.
    m_showing = true;
    showSubtitleStyle(QFont(choices.subtitleName, std::max(1, choices.subtitleSize)),
                      colorFromBgr(choices.subtitleColor));
    showScreenshotLocation(choices.screenshotLocation);
    m_directoryEdit->setText(choices.screenshotPath);
    m_choices.screenshotPath = m_directoryEdit->text();
    m_showing = false;
}

void ConfigDialog::handBack()
{
    emit choicesEdited(m_choices);
}

int ConfigDialog::screenshotLocation() const
{
    return m_locationButtons->checkedId();
}

void ConfigDialog::setScreenshotLocation(int index)
{
    m_showing = true;
    showScreenshotLocation(index);
    m_showing = false;
    handBack();
}

void ConfigDialog::showScreenshotLocation(int index)
{
    if (QAbstractButton *button = m_locationButtons->button(index)) {
        button->setChecked(true);
        m_choices.screenshotLocation = index;
        return;
    }
    // An exclusive group refuses to uncheck its last checked button.
    m_locationButtons->setExclusive(false);
    for (QAbstractButton *button : m_locationButtons->buttons()) {
        button->setChecked(false);
    }
    m_locationButtons->setExclusive(true);
    m_choices.screenshotLocation = -1;
}

QFont ConfigDialog::subtitleFont() const
{
    return m_subtitleFont;
}

QColor ConfigDialog::subtitleColor() const
{
    return m_subtitlePreview->palette().color(QPalette::WindowText);
}

void ConfigDialog::setSubtitleFont(const QFont &font)
{
    showSubtitleStyle(font, subtitleColor());
    handBack();
}

void ConfigDialog::setSubtitleColor(const QColor &color)
{
    showSubtitleStyle(m_subtitleFont, color);
    handBack();
}

void ConfigDialog::showSubtitleStyle(const QFont &font, const QColor &color)
{
    // The engine is told the family and the size and draws them bold and
    // upright: a weight, slant or width picked in the font dialog would show
    // in the preview and nowhere else.
    m_subtitleFont = QFont(font.family(), font.pointSize(), QFont::Bold, false);
    QPalette palette = m_subtitlePreview->palette();
    palette.setColor(QPalette::WindowText, color);
    m_subtitlePreview->setPalette(palette);
    showSubtitlePreview();
    m_choices.subtitleName = m_subtitleFont.family();
    m_choices.subtitleSize = m_subtitleFont.pointSize();
    m_choices.subtitleColor = bgrFromColor(color);
}

void ConfigDialog::showSubtitlePreview()
{
    // Large sizes would cut the sample off at both sides; the preview shrinks
    // rather than lie about the look, while the chosen size stays the setting.
    QFont preview = m_subtitleFont;
    const QRect box = m_subtitlePreview->contentsRect();
    const QString sample = m_subtitlePreview->text();
    while (preview.pointSize() > 1) {
        const QFontMetrics metrics(preview);
        if (metrics.horizontalAdvance(sample) <= box.width() && metrics.height() <= box.height()) {
            break;
        }
        preview.setPointSize(preview.pointSize() - 1);
    }
    m_subtitlePreview->setFont(preview);
}

void ConfigDialog::chooseSubtitleStyle()
{
    // Made when first wanted: building it reads the whole font list, which
    // would hold up every start of the program.
    if (!m_fontDialog) {
        m_fontDialog = new QFontDialog(this);
        m_fontDialog->setObjectName(QStringLiteral("FontDialog1"));
    }
    m_fontDialog->setCurrentFont(subtitleFont());
    if (execDialog(*m_fontDialog) != QDialog::Accepted) {
        return;
    }
    const QFont font = m_fontDialog->currentFont();

    // Cancelling the colour keeps the old one but not the whole choice: the
    // font was already confirmed.
    QColor color = subtitleColor();
    QColorDialog colorDialog(color, this);
    if (execDialog(colorDialog) == QDialog::Accepted) {
        color = colorDialog.currentColor();
    }

    showSubtitleStyle(font, color);
    handBack();
    announceSubtitleStyle();
}

void ConfigDialog::confirm()
{
    hide();
}

int ConfigDialog::execDialog(QDialog &dialog)
{
    return dialog.exec();
}

void ConfigDialog::announceSubtitleStyle()
{
    emit subtitleStyleChanged();
}

bool ConfigDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_subtitlePreview && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        chooseSubtitleStyle();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
