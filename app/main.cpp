#include <QApplication>

#include "app/program.h"
#include "app/startup_argument.h"
#include "editor/form1.h"
#include "platform/qt_platform.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Corvelle");
    corvelle::QtPlatform platform;
    corvelle::Program program(platform.Bundle(), corvelle::StartupArgumentFrom(argc, argv));
    corvelle::AttachQtPlatform(platform, program);
    if (!program.Start()) return 0;
    return QApplication::exec();
}
