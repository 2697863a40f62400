// What the "Save as" dialog offers for the playing file.
#include "videotools/saveasfilter.h"

#include <gtest/gtest.h>

// The suffix is what follows the last dot of the file name: "archive.tar.gz" gives "GZ", while the
// dot in "/x.dir/" does not count. Upper-casing touches ASCII letters alone, so "vidéo" becomes
// "VIDéO". A trailing dot stays in the filter, but the default suffix is empty.
TEST(SaveAsFilter, ExtensionInUpperCase)
{
    const struct {
        const char *file;
        const char *nameFilter;
        const char *defaultSuffix;
    } cases[] = {
        {"/x/clip.mkv", ".MKV Video (*.MKV)", "MKV"},
        {"/x/clip.Mp4", ".MP4 Video (*.MP4)", "MP4"},
        {"/x/archive.tar.gz", ".GZ Video (*.GZ)", "GZ"},
        {"/x/noextension", " Video (*)", ""},
        {"/x.dir/noextension", " Video (*)", ""},
        {"/x/clip.vidéo", ".VIDéO Video (*.VIDéO)", "VIDéO"},
        {"/x/trailingdot.", ". Video (*.)", ""},
    };
    for (const auto &item : cases) {
        const videotools::SaveAsFilter filter =
            videotools::saveAsFilter(QString::fromUtf8(item.file));
        EXPECT_EQ(filter.nameFilter, QString::fromUtf8(item.nameFilter)) << item.file;
        EXPECT_EQ(filter.defaultSuffix, QString::fromUtf8(item.defaultSuffix)) << item.file;
    }
}
