#pragma once
// Compares two JSON values and prints both when they differ; a value that
// throws while it is built fails the test instead of ending the run.
#include "base/json.h"

#include <QTest>

#define JCOMPARE(actual, expected)                                                                       \
    do {                                                                                                 \
        Json a_, e_;                                                                                     \
        try {                                                                                            \
            a_ = (actual);                                                                               \
            e_ = (expected);                                                                             \
        } catch (const std::exception &x_) {                                                             \
            QFAIL(x_.what());                                                                            \
        }                                                                                                \
        QVERIFY2(a_ == e_, (a_.dump() + " != " + e_.dump()).c_str());                                    \
    } while (false)
