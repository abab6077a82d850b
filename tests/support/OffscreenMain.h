// The main of a suite that shows the game's window without a display: QTEST_MAIN's, on Qt's
// offscreen platform unless QT_QPA_PLATFORM names another, so that the suite's binary runs on
// its own in any shell, as under CTest; a platform that the user names is kept.
#pragma once

#include <QApplication>
#include <QTest>

// On Windows the offscreen platform reads its fonts from a folder (QT_QPA_FONTDIR, where Wine
// runs the suites) and knows no substitutes: the one that fontconfig makes on Linux is made here.
#ifdef Q_OS_WIN
#include <QFont>
#define SERIF_FOR_TIMES_NEW_ROMAN QFont::insertSubstitution("Times New Roman", "Liberation Serif");
#else
#define SERIF_FOR_TIMES_NEW_ROMAN
#endif

#define OFFSCREEN_TEST_MAIN(TestObject)                                                            \
    int main(int argc, char* argv[]) {                                                             \
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {                                       \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                               \
        }                                                                                          \
        QApplication application(argc, argv);                                                      \
        application.setAttribute(Qt::AA_Use96Dpi, true);                                           \
        SERIF_FOR_TIMES_NEW_ROMAN                                                                  \
        TestObject test;                                                                           \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
