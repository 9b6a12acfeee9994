// Prints the resources folder that the program's own lookup finds from the
// folder this file runs in (the install test runs it from an installed bin/).
#include <QCoreApplication>
#include <cstdio>

#include "platform/SpecialFolders.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::puts(qPrintable(platform::SpecialFolders::path(platform::SpecialFolders::Resources)));
    return 0;
}
