#pragma once

#include <QString>

namespace videotools {

// What the "Save as" dialog offers for the playing file: its extension in
// upper case, as a name filter and as the default suffix.
struct SaveAsFilter {
    QString nameFilter;    // ".MKV Video (*.MKV)"; " Video (*)" without extension
    QString defaultSuffix; // "MKV", without the dot; empty without extension
};

// From the file's extension (the text from the last "." of its name), with
// only its ASCII letters upper-cased.
SaveAsFilter saveAsFilter(const QString &currentFile);

} // namespace videotools
