/*
 * Reduces the font database's listing to family names without foundries, each once regardless of
 * case.
 */
#include "platform/font_families.h"

#include <QFontDatabase>
#include <QSet>

namespace corvelle {

QString WithoutFoundry(const QString& listed) {
    if (!listed.endsWith(']')) return listed;
    const qsizetype bracket = listed.lastIndexOf(QLatin1String(" ["));
    // In "Foo [Bar]" the cut falls at 3 and leaves "Foo"; at 0 no name would remain, so the
    // listing is kept whole.
    return bracket > 0 ? listed.left(bracket) : listed;
}

QStringList FontFamilies() {
    QStringList families;
    QSet<QString> seen;
    for (const QString& listed : QFontDatabase::families()) {
        const QString family = WithoutFoundry(listed);
        if (seen.contains(family.toCaseFolded()) || !QFontDatabase::hasFamily(family)) continue;
        seen.insert(family.toCaseFolded());
        families << family;
    }
    return families;
}

}  // namespace corvelle
