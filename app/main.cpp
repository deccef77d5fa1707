#include <QApplication>

#include "app/program.h"
#include "app/startup_argument.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Corvelle");
    corvelle::Program program(corvelle::StartupArgumentFrom(argc, argv));
    if (!program.Start()) return 0;
    return QApplication::exec();
}
