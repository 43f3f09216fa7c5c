#pragma once

#include "diagnostics/leak_check.h"

#include <QtTest>

// QTEST_MAIN for the tests that show windows, with the leak check made once the test object is gone and
// before the application and Qt's libraries tear down.
#define VELMARISA_GUI_TEST_MAIN(TestObject)                                                                  \
    int main(int argc, char* argv[]) {                                                                       \
        QTest::Internal::callInitMain<TestObject>();                                                         \
        QTEST_MAIN_SETUP()                                                                                   \
        int status = 0;                                                                                      \
        {                                                                                                    \
            TestObject tc;                                                                                   \
            QTEST_SET_MAIN_SOURCE_PATH                                                                       \
            status = QTest::qExec(&tc, argc, argv);                                                          \
        }                                                                                                    \
        velmarisa::checkLeaksBeforeTeardown();                                                               \
        return status;                                                                                       \
    }
