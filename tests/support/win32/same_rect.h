// A rectangle compared with the one expected, both shown when they differ: for the UI and
// program tests that read back where a window is.
#pragma once
#include <windows.h>
#include <gtest/gtest.h>

inline ::testing::AssertionResult same_rect(const RECT& actual, const RECT& expected)
{
    if (EqualRect(&actual, &expected))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.left << "," << actual.top << ")-(" << actual.right << ","
                                         << actual.bottom << ") instead of (" << expected.left << "," << expected.top
                                         << ")-(" << expected.right << "," << expected.bottom << ")";
}
