// The main of a suite that shows the game's window without a display: QTEST_MAIN's, on Qt's
// offscreen platform unless QT_QPA_PLATFORM names another, so that the suite's binary runs on
// its own in any shell, as under CTest; a platform that the user names is kept.
#pragma once

#include <QApplication>
#include <QFont>
#include <QSysInfo>
#include <QTest>

// The Windows build's suites, which run under Wine.
inline bool RunsOnWindows() {
    return QSysInfo::kernelType() == QLatin1String("winnt");
}

// On Windows the offscreen platform reads its fonts from a folder (QT_QPA_FONTDIR, where Wine
// runs the suites) and knows no substitutes: the one that fontconfig makes on Linux is made here.
inline void SerifForTimesNewRoman() {
    if (RunsOnWindows()) {
        QFont::insertSubstitution("Times New Roman", "Liberation Serif");
    }
}

#define OFFSCREEN_TEST_MAIN(TestObject)                                                            \
    int main(int argc, char* argv[]) {                                                             \
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {                                       \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                               \
        }                                                                                          \
        QApplication application(argc, argv);                                                      \
        application.setAttribute(Qt::AA_Use96Dpi, true);                                           \
        SerifForTimesNewRoman();                                                                   \
        TestObject test;                                                                           \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
