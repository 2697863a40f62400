#pragma once

#include <QObject>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

// A window's control found by its objectName, so tests do not depend on the window's private
// members. A missing or differently typed control fails the test there and then: the exception ends
// the test before a null pointer is followed.
template <typename T> T *control(const QObject *root, const char *objectName)
{
    T *found = root ? root->findChild<T *>(QLatin1String(objectName)) : nullptr;
    if (!found) {
        ADD_FAILURE() << "no control named " << objectName;
        throw std::runtime_error(std::string("no control named ") + objectName);
    }
    return found;
}
