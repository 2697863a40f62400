// The name a track goes by in the Audio and Subtitles menus.
#include "qtprint.h"
#include "tracks/trackmenus.h"

#include <gtest/gtest.h>

TEST(TrackMenuTitle, TitleThenLanguageThenDefault)
{
    const struct {
        const char *title;
        const char *language;
        const char *expected;
    } cases[] = {
        {"Commentary", "eng", "Commentary"}, // a title wins over the language
        {"Commentary", "", "Commentary"},
        {"", "fra", "fra"}, // untitled tracks told apart by language
        {"", "", "Default"},
        {" ", "deu", " "}, // a title, however odd, is the file's own word
    };
    for (const auto &c : cases) {
        EXPECT_EQ(trackMenuTitle(QString::fromUtf8(c.title), QString::fromUtf8(c.language)),
                  QString::fromUtf8(c.expected))
            << "title \"" << c.title << "\", language \"" << c.language << "\"";
    }
}
