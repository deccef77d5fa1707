#include "app/program_icon.h"

// Outside any namespace, as the resource's initialiser is.
static void InitProgramResources() {
    Q_INIT_RESOURCE(corvelle);
}

namespace corvelle {

QIcon ProgramIcon() {
    // The resources live in a static library, which keeps them only when asked for by name.
    InitProgramResources();
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        icon.addFile(QString(":/corvelle/icons/corvelle-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

}  // namespace corvelle
