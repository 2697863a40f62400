// The configuration dialog: choosing the subtitle style and the screenshot
// location. The font and colour dialogs are answered by a script instead of a
// user; a chosen style goes to the real main window and its engine.
#include "controls.h"
#include "dialogs/configdialog.h"
#include "media.h"
#include "windowfixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QColorDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <mpvplayer/mpvplayer.h>
#include <optional>
#include <ostream>
#include <vector>

void PrintTo(const ConfigChoices &c, std::ostream *os)
{
    *os << "{Size=" << c.subtitleSize << " Name=" << c.subtitleName.toStdString() << " Color=0x"
        << std::hex << c.subtitleColor << std::dec << " Location=" << c.screenshotLocation
        << " Path=" << c.screenshotPath.toStdString() << "}";
}

namespace {

class ScriptedConfigDialog : public ConfigDialog {
public:
    // No value means the user cancels that dialog.
    std::optional<QFont> fontAnswer;
    std::optional<QColor> colorAnswer;

    int fontRuns = 0;
    int colorRuns = 0;
    QFont fontOffered;
    QColor colorOffered;

    int notifications = 0;
    QFont fontWhenNotified;
    QColor colorWhenNotified;

protected:
    int execDialog(QDialog &dialog) override
    {
        if (auto *fontDialog = qobject_cast<QFontDialog *>(&dialog)) {
            ++fontRuns;
            fontOffered = fontDialog->currentFont();
            if (!fontAnswer) {
                return QDialog::Rejected;
            }
            fontDialog->setCurrentFont(*fontAnswer);
            return QDialog::Accepted;
        }
        if (auto *colorDialog = qobject_cast<QColorDialog *>(&dialog)) {
            ++colorRuns;
            colorOffered = colorDialog->currentColor();
            if (!colorAnswer) {
                return QDialog::Rejected;
            }
            colorDialog->setCurrentColor(*colorAnswer);
            return QDialog::Accepted;
        }
        ADD_FAILURE() << "unexpected dialog " << dialog.metaObject()->className();
        return QDialog::Rejected;
    }

    // The main window reads the style from the settings the dialog handed it
    // to, so what matters is what the dialog holds at the moment it is told.
    // It is told for real.
    void announceSubtitleStyle() override
    {
        ++notifications;
        fontWhenNotified = subtitleFont();
        colorWhenNotified = subtitleColor();
        ConfigDialog::announceSubtitleStyle();
    }
};

// The font dialog only offers installed families, so the test takes two of them.
class SubtitleStyleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QStringList families = QFontDatabase::families();
        ASSERT_FALSE(families.isEmpty());
        oldFont = QFont(families.first(), 11);
        newFont = QFont(families.value(1, families.first()), 23);
        dialog.setSubtitleFont(oldFont);
        dialog.setSubtitleColor(oldColor);
    }

    ScriptedConfigDialog dialog;
    QFont oldFont;
    QFont newFont;
    const QColor oldColor{Qt::white};
    const QColor newColor{0x12, 0x80, 0xEE};
};

void expectSameFont(const QFont &actual, const QFont &expected)
{
    EXPECT_EQ(actual.family(), expected.family());
    EXPECT_EQ(actual.pointSize(), expected.pointSize());
}

TEST_F(SubtitleStyleTest, FontAndColourAnswersDecideTheStyle)
{
    struct Case {
        const char *name;
        bool fontConfirmed;
        bool colorConfirmed;
    };
    const Case cases[] = {
        {"both confirmed", true, true},
        {"colour cancelled keeps the old colour", true, false},
        {"font cancelled changes nothing", false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dialog.setSubtitleFont(oldFont);
        dialog.setSubtitleColor(oldColor);
        dialog.fontRuns = dialog.colorRuns = dialog.notifications = 0;
        dialog.fontAnswer = c.fontConfirmed ? std::optional(newFont) : std::nullopt;
        dialog.colorAnswer = c.colorConfirmed ? std::optional(newColor) : std::nullopt;

        dialog.chooseSubtitleStyle();

        const QFont expectedFont = c.fontConfirmed ? newFont : oldFont;
        const QColor expectedColor = c.fontConfirmed && c.colorConfirmed ? newColor : oldColor;
        EXPECT_EQ(dialog.fontRuns, 1);
        expectSameFont(dialog.fontOffered, oldFont);
        expectSameFont(dialog.subtitleFont(), expectedFont);
        EXPECT_EQ(dialog.subtitleColor(), expectedColor);
        // The preview must show the setting, not just store it.
        expectSameFont(control<QLabel>(&dialog, "Label1")->font(), expectedFont);
        EXPECT_EQ(control<QLabel>(&dialog, "Label1")->palette().color(QPalette::WindowText),
                  expectedColor);

        if (c.fontConfirmed) {
            EXPECT_EQ(dialog.colorRuns, 1);
            EXPECT_EQ(dialog.colorOffered, oldColor);
            ASSERT_EQ(dialog.notifications, 1);
            expectSameFont(dialog.fontWhenNotified, expectedFont);
            EXPECT_EQ(dialog.colorWhenNotified, expectedColor);
        } else {
            EXPECT_EQ(dialog.colorRuns, 0);
            EXPECT_EQ(dialog.notifications, 0);
        }
    }
}

// The engine is given a family and a size and draws them bold and upright
// (sub-bold=yes, no slant): whatever the font dialog answers, the preview and
// the next offer show that, and the sample fits its box at any size.
TEST_F(SubtitleStyleTest, ThePreviewShowsWhatTheEngineDrawsAndFitsItsBox)
{
    QFont condensedItalic(QStringLiteral("DejaVu Serif"), 12);
    condensedItalic.setStyleName(QStringLiteral("Condensed Italic"));
    QFont light(QStringLiteral("DejaVu Sans"), 32, QFont::Light, true);
    struct Case {
        const char *name;
        QFont answer;
        int size;
    };
    const Case cases[] = {
        {"a style name the engine is not given", condensedItalic, 12},
        {"a light slanted face at a size wider than the box", light, 32},
        {"the largest size", QFont(QStringLiteral("DejaVu Serif"), 72), 72},
    };
    auto *preview = control<QLabel>(&dialog, "Label1");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dialog.fontAnswer = c.answer;
        dialog.colorAnswer = std::nullopt;
        dialog.chooseSubtitleStyle();

        EXPECT_EQ(dialog.subtitleFont().family(), c.answer.family());
        EXPECT_EQ(dialog.subtitleFont().pointSize(), c.size);
        const QFontInfo shown(preview->font());
        EXPECT_EQ(shown.family(), c.answer.family());
        EXPECT_TRUE(shown.bold());
        EXPECT_FALSE(shown.italic());
        EXPECT_EQ(shown.style(), QFont::StyleNormal);
        const QFontMetrics metrics(preview->font());
        EXPECT_LE(metrics.horizontalAdvance(preview->text()), preview->contentsRect().width());
        EXPECT_LE(metrics.height(), preview->contentsRect().height());

        // Opened again, the font dialog starts on the face the engine draws.
        dialog.fontAnswer = std::nullopt;
        dialog.chooseSubtitleStyle();
        const QFontInfo offered(dialog.fontOffered);
        EXPECT_TRUE(offered.bold());
        EXPECT_FALSE(offered.italic());
        EXPECT_EQ(dialog.fontOffered.pointSize(), c.size);
    }
}

// The style chosen while a file plays reaches the running engine at once, as
// the engine reads it back: twice the point size, the colour as opaque
// alpha, red, green, blue.
class StyleReachesTheEngineTest : public WindowTest {};

TEST_F(StyleReachesTheEngineTest, ChosenStyleIsPushedToThePlayingFile)
{
    auto scripted = std::make_unique<ScriptedConfigDialog>();
    ScriptedConfigDialog *choice = scripted.get();
    create({QStringLiteral("quorvin")}, std::move(scripted));
    show();
    QSignalSpy loaded(form->player(), &MpvPlayer::fileLoaded);
    form->controller()->playFile(testmedia::videoWithAudio());
    ASSERT_TRUE(loaded.wait(15000));

    choice->fontAnswer = QFont(QStringLiteral("DejaVu Sans"), 13);
    choice->colorAnswer = QColor(0x12, 0x80, 0xEE);
    choice->chooseSubtitleStyle();
    ASSERT_EQ(choice->notifications, 1);

    const struct {
        const char *option;
        const char *value;
    } expected[] = {
        {"sub-ass-override", "force"},
        {"sub-color", "#FF1280EE"},
        {"sub-shadow-color", "#FF000000"},
        {"sub-font", "DejaVu Sans"},
        {"sub-bold", "yes"},
        {"sub-pos", "95"},
    };
    // The style goes out without waiting for the engine: its answers come
    // after the call.
    for (const auto &item : expected) {
        const QByteArray name = QByteArray("options/").append(item.option);
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return form->player()->propertyString(name.constData()) == QLatin1String(item.value);
        })) << item.option
            << " is " << form->player()->propertyString(name.constData()).toStdString();
    }
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return form->player()->propertyDouble("options/sub-font-size") == 26.0;
    })) << form->player()->propertyDouble("options/sub-font-size");
}

// The dialog edits a copy: being given one hands nothing back, each change
// the user makes hands the whole copy back at once, and a cancelled font
// dialog hands back nothing.
TEST_F(SubtitleStyleTest, TheDialogEditsACopyAndHandsBackEachChange)
{
    std::vector<ConfigChoices> handed;
    QObject::connect(&dialog, &ConfigDialog::choicesEdited,
                     [&](const ConfigChoices &choices) { handed.push_back(choices); });
    ConfigChoices given;
    given.subtitleName = newFont.family();
    given.subtitleSize = 17;
    given.subtitleColor = 0x0000FF;
    given.screenshotLocation = 2;
    given.screenshotPath = QStringLiteral("/shots");
    auto *directory = control<QLineEdit>(&dialog, "Edit1");

    const struct {
        const char *name;
        std::function<void()> act;
        std::optional<ConfigChoices> expected; // none: nothing handed back
    } cases[] = {
        {"font dialog cancelled",
         [&] {
             dialog.fontAnswer = std::nullopt;
             dialog.chooseSubtitleStyle();
         },
         std::nullopt},
        {"font and colour confirmed",
         [&] {
             dialog.fontAnswer = QFont(oldFont.family(), 23);
             dialog.colorAnswer = newColor;
             dialog.chooseSubtitleStyle();
         },
         [&] {
             ConfigChoices c = given;
             c.subtitleName = oldFont.family();
             c.subtitleSize = 23;
             c.subtitleColor = 0xEE8012;
             return c;
         }()},
        {"location clicked",
         [&] {
             QRadioButton *button = control<QGroupBox>(&dialog, "RadioGroup1")
                                        ->findChildren<QRadioButton *>()
                                        .value(1);
             QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
         },
         [&] {
             ConfigChoices c = given;
             c.screenshotLocation = 1;
             return c;
         }()},
        {"directory typed", [&] { QTest::keyClick(directory, Qt::Key_Slash); },
         [&] {
             ConfigChoices c = given;
             c.screenshotPath = QStringLiteral("/shots/");
             return c;
         }()},
    };
    for (const auto &item : cases) {
        SCOPED_TRACE(item.name);
        handed.clear();
        dialog.edit(given);
        EXPECT_TRUE(handed.empty()) << "handed back what it was given";
        EXPECT_EQ(dialog.choices(), given);
        EXPECT_EQ(dialog.screenshotLocation(), 2);
        EXPECT_EQ(directory->text(), QStringLiteral("/shots"));
        EXPECT_EQ(dialog.subtitleColor(), QColor(255, 0, 0));
        expectSameFont(control<QLabel>(&dialog, "Label1")->font(), QFont(newFont.family(), 17));

        item.act();
        if (!item.expected) {
            EXPECT_TRUE(handed.empty());
            EXPECT_EQ(dialog.choices(), given);
            continue;
        }
        ASSERT_EQ(handed.size(), size_t{1}) << "each change handed back once";
        EXPECT_EQ(handed.back(), *item.expected);
        EXPECT_EQ(dialog.choices(), *item.expected);
    }
}

// What config.ini gets at the close is what the dialog handed back to the
// settings: a cancelled choice leaves them, a confirmed one changes them, and
// what the dialog merely shows is not read.
class SettingsFromTheDialogTest : public WindowTest {};

TEST_F(SettingsFromTheDialogTest, TheCloseWritesWhatTheDialogHandedBack)
{
    const QByteArray stored("[Subtitles]\nSize=20\nName=Arial\nColor=FFFFFF\n\n"
                            "[Screenshot]\nLocation=0\nPath=\n\n"
                            "[Window]\nLeft=100\nTop=100\nWidth=500\nHeight=400\n\n"
                            "[Audio]\nVolume=100\n");
    const struct {
        const char *name;
        std::function<void(ScriptedConfigDialog *)> act;
        QByteArray expected;
    } cases[] = {
        {"font dialog cancelled",
         [](ScriptedConfigDialog *choice) {
             choice->fontAnswer = std::nullopt;
             choice->chooseSubtitleStyle();
         },
         stored},
        {"font and colour confirmed",
         [](ScriptedConfigDialog *choice) {
             choice->fontAnswer = QFont(QStringLiteral("DejaVu Sans"), 13);
             choice->colorAnswer = QColor(0x12, 0x80, 0xEE);
             choice->chooseSubtitleStyle();
         },
         QByteArray(stored).replace("Size=20\nName=Arial\nColor=FFFFFF",
                                    "Size=13\nName=DejaVu Sans\nColor=EE8012")},
        {"location and directory changed",
         [](ScriptedConfigDialog *choice) {
             choice->setScreenshotLocation(2);
             control<QLineEdit>(choice, "Edit1")->setText(QStringLiteral("/shots"));
         },
         QByteArray(stored).replace("Location=0\nPath=", "Location=2\nPath=/shots")},
        {"a copy shown, not handed back",
         [](ScriptedConfigDialog *choice) {
             ConfigChoices other;
             other.subtitleName = QStringLiteral("DejaVu Serif");
             other.screenshotLocation = 1;
             choice->edit(other);
         },
         stored},
    };
    for (const auto &item : cases) {
        SCOPED_TRACE(item.name);
        writeConfig(stored);
        auto scripted = std::make_unique<ScriptedConfigDialog>();
        ScriptedConfigDialog *choice = scripted.get();
        create({QStringLiteral("quorvin")}, std::move(scripted));
        show();
        item.act(choice);
        close();
        EXPECT_EQ(readConfig(), item.expected);
    }
}

// Options > Configure hands the dialog a fresh copy of the settings as they
// are then, whoever changed them last.
TEST_F(SettingsFromTheDialogTest, OpeningTheDialogShowsTheSettingsAsTheyAreNow)
{
    create();
    show();
    ConfigChoices now;
    now.subtitleName = QStringLiteral("DejaVu Serif");
    now.subtitleSize = 31;
    now.subtitleColor = 0x00FF00;
    now.screenshotLocation = 1;
    now.screenshotPath = QStringLiteral("/elsewhere");
    windows->settings->setChoices(now);

    control<QAction>(form, "MenuItem20")->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    EXPECT_EQ(dialog->choices(), now);
    EXPECT_EQ(control<QLineEdit>(dialog, "Edit1")->text(), QStringLiteral("/elsewhere"));
    EXPECT_EQ(dialog->screenshotLocation(), 1);
    dialog->hide();
}

TEST_F(SubtitleStyleTest, ClickingThePreviewStartsTheChoice)
{
    QTest::mouseClick(control<QLabel>(&dialog, "Label1"), Qt::LeftButton);
    EXPECT_EQ(dialog.fontRuns, 1);
    EXPECT_EQ(dialog.notifications, 0);
}

class ScreenshotLocationTest : public ::testing::Test {
protected:
    int checkedCount() const
    {
        int count = 0;
        for (const QRadioButton *button :
             control<QGroupBox>(&dialog, "RadioGroup1")->findChildren<QRadioButton *>()) {
            count += button->isChecked() ? 1 : 0;
        }
        return count;
    }

    // Clicks on the indicator: a click past a short caption misses the button.
    void clickRadio(int index)
    {
        QRadioButton *button =
            control<QGroupBox>(&dialog, "RadioGroup1")->findChildren<QRadioButton *>().value(index);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }

    ConfigDialog dialog;
};

TEST_F(ScreenshotLocationTest, StartsBesideTheVideo)
{
    EXPECT_EQ(dialog.screenshotLocation(), 0);
    EXPECT_EQ(checkedCount(), 1);
}

TEST_F(ScreenshotLocationTest, SetItemIndexChecksOneOrNone)
{
    struct Case {
        int index;
        int expected;
    };
    // 3 is what a config file edited by hand could hold.
    const Case cases[] = {{0, 0}, {1, 1}, {2, 2}, {-1, -1}, {3, -1}};
    for (const int start : {0, 1, 2}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << "from " << start << " to " << c.index);
            dialog.setScreenshotLocation(start);
            dialog.setScreenshotLocation(c.index);
            EXPECT_EQ(dialog.screenshotLocation(), c.expected);
            EXPECT_EQ(checkedCount(), c.expected < 0 ? 0 : 1);
        }
    }
}

TEST_F(ScreenshotLocationTest, ButtonsStayExclusiveAfterClearing)
{
    dialog.setScreenshotLocation(-1);
    ASSERT_EQ(checkedCount(), 0);

    clickRadio(1);
    clickRadio(2);
    EXPECT_EQ(dialog.screenshotLocation(), 2);
    EXPECT_EQ(checkedCount(), 1);

    // Clicking the checked button must not clear the choice either.
    clickRadio(2);
    EXPECT_EQ(dialog.screenshotLocation(), 2);
}

} // namespace
