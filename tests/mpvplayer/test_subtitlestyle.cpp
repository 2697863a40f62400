// The option texts that give subtitles the chosen style, without an engine.
#include "qtprint.h"
#include "subtitlestyle.h"

#include <gtest/gtest.h>

TEST(SubtitleStyle, OptionTexts)
{
    EXPECT_EQ(
        subtitlestyle::options(QStringLiteral("Arial"), 20, QColor(255, 255, 255)),
        QStringList({"sub-ass-override=force", "sub-color=#FFFFFFFF", "sub-shadow-color=#000000",
                     "sub-font=Arial", "sub-bold=yes", "sub-font-size=40", "sub-pos=95"}));
    // Opaque alpha first, then red, green and blue, two hex digits each.
    EXPECT_EQ(subtitlestyle::options(QStringLiteral("Sans"), 9, QColor(255, 0, 0)).at(1),
              QStringLiteral("sub-color=#FFFF0000"));
    EXPECT_EQ(subtitlestyle::options(QStringLiteral("Sans"), 9, QColor(0x56, 0x34, 0x12)).at(1),
              QStringLiteral("sub-color=#FF563412"));
}
