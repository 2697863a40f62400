// The filter chain and screenshot flag texts, without an engine. The expected
// chains are written out by hand from the preset table of the issue.
#include "videofilters.h"

#include <gtest/gtest.h>

// Each set bit adds one filter, joined by commas from the lowest bit up: 0x8080 gives the vintage
// curves of bit 7, then atadenoise of bit 15. Bits above the low 16 add nothing, so 0xFFFF0002
// leaves just vflip.
TEST(VideoFilterChain, MasksGiveTheEngineText)
{
    const struct {
        uint32_t mask;
        // A kernel's numbers are parted by spaces and its planes by colons, as a comma would begin
        // the next filter. In the row for 0x1008, nine ones scaled by 1/9 keep the overall
        // brightness.
        const char *chain;
    } cases[] = {
        {0x0000, ""},
        {0x0003, "hflip,vflip"},
        {0x0004, "convolution=0 -1 0 -1 5 -1 0 -1 0:0 -1 0 -1 5 -1 0 -1 0:"
                 "0 -1 0 -1 5 -1 0 -1 0:0 -1 0 -1 5 -1 0 -1 0"},
        {0x0084, "convolution=0 -1 0 -1 5 -1 0 -1 0:0 -1 0 -1 5 -1 0 -1 0:"
                 "0 -1 0 -1 5 -1 0 -1 0:0 -1 0 -1 5 -1 0 -1 0,curves=preset=vintage"},
        {0x1008, "convolution=1 1 1 1 1 1 1 1 1:1 1 1 1 1 1 1 1 1:1 1 1 1 1 1 1 1 1:"
                 "1 1 1 1 1 1 1 1 1:1/9:1/9:1/9:1/9,smartblur"},
        {0x10000, ""},
        {0xFFFF0002, "vflip"},
        {0x8080, "curves=preset=vintage,atadenoise"},
        {0x2000, "vibrance=intensity=0.5"},
        {0x0200, "oscilloscope=x=0.5:y=0:s=1"},
        {0x0010, "convolution=1 1 1 1 -8 1 1 1 1:1 1 1 1 -8 1 1 1 1:1 1 1 1 -8 1 1 1 1:"
                 "1 1 1 1 -8 1 1 1 1:5:5:5:1:0:128:128:0"},
        {0x0020, "convolution=-2 -1 0 -1 1 1 0 1 2:-2 -1 0 -1 1 1 0 1 2:-2 -1 0 -1 1 1 0 1 2:"
                 "-2 -1 0 -1 1 1 0 1 2"},
        {0x4D40, "curves=preset=color_negative,histogram,owdenoise,pixelize,dctdnoiz"},
    };
    for (const auto &item : cases) {
        EXPECT_EQ(videofilters::chain(item.mask), QLatin1String(item.chain))
            << "mask 0x" << std::hex << item.mask;
    }
}

TEST(VideoFilterChain, ScreenshotModeTexts)
{
    const struct {
        // A plain number rather than the enum, so that the table can hold values such as 7 and -1.
        // Both fall back to the same text as mode 1.
        int32_t mode;
        const char *text;
    } cases[] = {{0, "subtitles"}, {1, "video"}, {2, "window"}, {7, "video"}, {-1, "video"}};
    for (const auto &item : cases) {
        EXPECT_EQ(videofilters::screenshotModeText(static_cast<ScreenshotMode>(item.mode)),
                  QLatin1String(item.text))
            << "mode " << item.mode;
    }
}
