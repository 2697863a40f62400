// The texts the window shows, worked out without a window: time texts and
// captions.
#include "mainwindow/displaytext.h"
#include "qtprint.h"

#include <gtest/gtest.h>

TEST(TimeText, HoursWrapAndFractionsAreCut)
{
    const struct {
        int64_t ms;
        const char *text;
    } cases[] = {{0, "00:00:00"},       {1999, "00:00:01"},     {61000, "00:01:01"},
                 {3723000, "01:02:03"}, {90000000, "01:00:00"}, {86399999, "23:59:59"}};
    for (const auto &item : cases) {
        EXPECT_EQ(displaytext::formatTime(item.ms), QLatin1String(item.text)) << item.ms;
    }
}

TEST(windowCaption, fileNamePart)
{
    const struct {
        const char *path;
        const char *caption;
    } cases[] = {
        {"/home/ann/Films/Night Walk.mkv", "Night Walk.mkv - Quorvin Video Player"},
        {"C:\\Videos\\film.mp4", "film.mp4 - Quorvin Video Player"},
        {"https://example.org/live/stream.m3u8", "stream.m3u8 - Quorvin Video Player"},
        {"bare.mp3", "bare.mp3 - Quorvin Video Player"},
        {"D:clip.avi", "clip.avi - Quorvin Video Player"},
        {"https://example.org/", " - Quorvin Video Player"},
    };
    for (const auto &item : cases) {
        EXPECT_EQ(displaytext::windowCaption(QLatin1String(item.path)),
                  QLatin1String(item.caption));
    }
}

// A name may hold any character but "/" and NUL. Control characters would
// break the caption's line or steer the terminal-like title bars; each shows
// as a visible symbol while every other character stays as it is.
TEST(windowCaption, ControlCharactersShowAsSymbols)
{
    const struct {
        const char16_t *path;
        const char16_t *caption;
    } cases[] = {
        {u"/films/two\nlines.mkv", u"two\u240Alines.mkv - Quorvin Video Player"},
        {u"/films/cr\rtab\t.mkv", u"cr\u240Dtab\u2409.mkv - Quorvin Video Player"},
        {u"/films/\x1b[31mred.mkv", u"\u241B[31mred.mkv - Quorvin Video Player"},
        {u"/films/\x01"
         u"del\x7f.mkv",
         u"\u2401del\u2421.mkv - Quorvin Video Player"},
        {u"/films/next\u0085line.mkv", u"next\uFFFDline.mkv - Quorvin Video Player"},
        {u"/films/a\u2028b\u2029c.mkv", u"a\uFFFDb\uFFFDc.mkv - Quorvin Video Player"},
        // Everything printable passes untouched, astral characters included.
        {u"/films/Фильм ταινία 映画 فيلم \U0001F3AC, \"é\".mkv",
         u"Фильм ταινία 映画 فيلم \U0001F3AC, \"é\".mkv - Quorvin Video Player"},
    };
    for (const auto &item : cases) {
        EXPECT_EQ(displaytext::windowCaption(QString::fromUtf16(item.path)),
                  QString::fromUtf16(item.caption));
    }
}

TEST(SpeedText, AsTheSpeedMenuWritesIt)
{
    const struct {
        uint16_t percent;
        const char *text;
    } cases[] = {{25, "0.25x"}, {50, "0.5x"}, {100, "1x"}, {125, "1.25x"},
                 {150, "1.5x"}, {200, "2x"},  {400, "4x"}, {105, "1.05x"}};
    for (const auto &item : cases) {
        EXPECT_EQ(displaytext::speedText(item.percent), QLatin1String(item.text)) << item.percent;
    }
}
