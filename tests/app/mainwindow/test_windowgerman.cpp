// The window in German, as a user whose language is German sees it (the test
// runs under LANGUAGE=de and LANG=de_DE.UTF-8), and the files it writes, which
// stay byte for byte what an English run writes.
#include "controls.h"
#include "uilanguage.h"
#include "windowfixture.h"

#include <QAccessible>
#include <QDialog>
#include <QDialogButtonBox>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>

namespace {

class WindowGermanTest : public WindowTest {
protected:
    void TearDown() override
    {
        WindowTest::TearDown();
        useEnglish();
    }

    // The program's own start: the translations for the user's language.
    static void useUserLanguage() { installTranslations(*qApp); }

    static void useEnglish()
    {
        for (QTranslator *translator : qApp->findChildren<QTranslator *>()) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }

    QStringList MenuTitles() const
    {
        QStringList titles;
        for (QAction *menu : control<QMenuBar>(form, "MainMenu1")->actions()) {
            titles << menu->text();
        }
        return titles;
    }

    // Saves these entries through the window's Save Playlist, named name in
    // the folder, and answers the file's bytes.
    QByteArray SavePlaylist(const QString &name)
    {
        for (const QString &entry : entries) {
            form->addToPlaylist(entry, false);
        }
        const QString file = folder.filePath(name);
        form->setPlaylistPathQuestions([file] { return file; }, [] { return QString(); });
        control<QAction>(form, "MenuItem37")->trigger();
        return readFileBytes(file);
    }

    // The names config.ini holds: its sections and keys, without the values.
    static QList<QByteArray> ConfigNames()
    {
        QList<QByteArray> names;
        for (const QByteArray &line : readConfig().split('\n')) {
            names << line.left(line.indexOf('='));
        }
        return names;
    }

    const QStringList entries{QStringLiteral("/films/Grüße aus Köln.mkv"),
                              QStringLiteral("http://example.org/live.m3u8")};
    QTemporaryDir folder;
};

} // namespace

TEST_F(WindowGermanTest, MenusAndControlsSpeakGermanAndTheFilesStayAsTheyAre)
{
    ASSERT_TRUE(folder.isValid());
    useUserLanguage();
    create();
    show();
    EXPECT_EQ(MenuTitles(), QStringList({QStringLiteral("Datei"), QStringLiteral("Video"),
                                         QStringLiteral("Untertitel"), QStringLiteral("Audio"),
                                         QStringLiteral("Info"), QStringLiteral("Optionen"),
                                         QStringLiteral("Hilfe")}));
    const struct {
        const char *objectName;
        const char *german;
    } items[] = {{"MenuItem2", "Öffnen"},
                 {"MenuItem3", "Speichern unter"},
                 {"MenuItem22", "Bildschirmfoto"},
                 {"MenuItem8", "URL öffnen"},
                 {"MenuItem4", "Beenden"},
                 {"MenuItem23", "Videoinformationen"},
                 {"MenuItem20", "Einstellungen"},
                 {"MenuItemKeys", "Tastenkürzel"},
                 {"MenuItem19", "Über"},
                 {"MenuItem26", "Schärfen"},
                 {"MenuItem37", "Wiedergabeliste speichern"}};
    for (const auto &item : items) {
        EXPECT_EQ(control<QAction>(form, item.objectName)->text(), QString::fromUtf8(item.german))
            << item.objectName;
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(control<QWidget>(form, "Image1"))
                  ->text(QAccessible::Name),
              QStringLiteral("Lautstärke"));
    // Qt's own words come in German too: the shortcuts dialog's button.
    control<QAction>(form, "MenuItemKeys")->trigger();
    auto *shortcuts = control<QDialog>(form, "ShortcutsDialog");
    EXPECT_EQ(shortcuts->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Close)->text(),
              QStringLiteral("Schließen"));
    shortcuts->close();

    const QByteArray germanQpl = SavePlaylist(QStringLiteral("de.qpl"));
    const QByteArray germanM3u8 = SavePlaylist(QStringLiteral("de.m3u8"));
    close();
    const QList<QByteArray> germanConfig = ConfigNames();

    useEnglish();
    create();
    show();
    ASSERT_EQ(MenuTitles().first(), QStringLiteral("File"));
    EXPECT_EQ(germanQpl, QByteArray("**QVP Playlist**\r\n/films/Grüße aus Köln.mkv\r\n"
                                    "http://example.org/live.m3u8\r\n"));
    EXPECT_EQ(germanQpl, SavePlaylist(QStringLiteral("en.qpl")));
    EXPECT_EQ(germanM3u8, SavePlaylist(QStringLiteral("en.m3u8")));
    close();
    EXPECT_FALSE(germanConfig.isEmpty());
    EXPECT_EQ(germanConfig, ConfigNames());
}
