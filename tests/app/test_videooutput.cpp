// Which of the engine's own outputs the embedding offers first. The virtual
// display's OpenGL is Mesa's software one, which the engine's GPU output
// refuses: the output the engine itself then reports drawing with
// ("current-vo") must be the first one offered, so that no start pays for
// trying and refusing the other.
#include "media.h"
#include "settings/inifile.h"
#include "windowfixture.h"

#include <QTest>

namespace {

// The outputs the player offered the engine, in order.
QStringList offeredOutputs(const MpvPlayer &player)
{
    for (const QString &option : player.appliedOptions()) {
        if (option.startsWith(QLatin1String("vo="))) {
            return option.mid(3).split(u',');
        }
    }
    return {};
}

} // namespace

class VideoOutputTest : public WindowTest {
protected:
    // Plays a picture and answers the output the engine draws it with.
    QString playAndReadServingOutput()
    {
        create();
        show();
        playAndWait(testmedia::solidColour(QStringLiteral("red")));
        // As the window learns it from the engine's report, which is what it
        // keeps; the engine's own answer must agree.
        QString serving;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                serving = form->player()->servedVideoOutput();
                return !serving.isEmpty();
            },
            10000))
            << "the engine reports no video output";
        EXPECT_EQ(serving, form->player()->propertyString("current-vo"));
        return serving;
    }

    static IniFile savedConfig()
    {
        IniFile file;
        file.loadFromText(readConfig());
        return file;
    }
};

TEST_F(VideoOutputTest, TheOutputThatServesIsOfferedFirst)
{
    const QString serving = playAndReadServingOutput();
    const QStringList offered = offeredOutputs(*form->player());
    ASSERT_FALSE(offered.isEmpty()) << "no output list was offered";
    EXPECT_EQ(offered.first(), serving) << "offered " << offered.join(u',').toStdString();
    close();
    EXPECT_EQ(savedConfig().readString(QStringLiteral("VideoOutput"), QStringLiteral("Served"), {}),
              serving)
        << "what served is not kept for the next start";
}

// What the last run kept decides on the same kind of OpenGL, and is put
// right when that output no longer serves; kept on another kind it does not
// decide.
TEST_F(VideoOutputTest, TheLastServedOutputIsOfferedFirstAndCorrected)
{
    const struct {
        const char *kept;
        const char *offeredFirst;
    } cases[] = {
        // The engine's GPU output refuses this display's OpenGL: offered
        // first as kept, it no longer serves.
        {"[VideoOutput]\nServed=gpu\nOpenGL=software\n", "gpu"},
        {"[VideoOutput]\nServed=x11\nOpenGL=software\n", "x11"},
        // Kept on a machine with a graphics card: not this display's kind.
        {"[VideoOutput]\nServed=gpu\nOpenGL=hardware\n", "x11"},
    };
    for (const auto &item : cases) {
        SCOPED_TRACE(item.kept);
        writeConfig(item.kept);
        const QString serving = playAndReadServingOutput();
        const QStringList offered = offeredOutputs(*form->player());
        ASSERT_FALSE(offered.isEmpty()) << "no output list was offered";
        EXPECT_EQ(offered.first(), QLatin1String(item.offeredFirst))
            << "offered " << offered.join(u',').toStdString();
        close();
        const IniFile saved = savedConfig();
        EXPECT_EQ(saved.readString(QStringLiteral("VideoOutput"), QStringLiteral("Served"), {}),
                  serving);
        EXPECT_EQ(saved.readString(QStringLiteral("VideoOutput"), QStringLiteral("OpenGL"), {}),
                  QStringLiteral("software"));
    }
}
