// Main of the tests of windows and of the 3D view.
#include <QApplication>
#include <gtest/gtest.h>

#include "platform/Localization.h"

int main(int argc, char** argv) {
    // As the program starts: its version (the About window shows it) and
    // Qt's own dialogs in the user's language.
    QApplication app(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral(KV7_VERSION));
    platform::Localization::installToolkitTranslation();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
