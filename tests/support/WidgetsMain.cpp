// The main of the test programs that need a QApplication: windows offscreen unless the environment
// names a platform.

#include "platform/ui/Appearance.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The windows look as in the program: readable disabled text, a frame on the focused control.
    ui::installWindowLook();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
