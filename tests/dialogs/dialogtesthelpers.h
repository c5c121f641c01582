#pragma once

#include "tests/support/kit.h"

#include <QWidget>

#include <functional>

namespace DialogTest {

// A builder's fields struct with some fields set.
template <typename T>
T with(std::function<void(T&)> set)
{
    T f;
    set(f);
    return f;
}

// A named child of a dialog; a missing one fails the test.
template <typename T>
T* child(QWidget* dialog, const char* name)
{
    T* w = dialog->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

} // namespace DialogTest
