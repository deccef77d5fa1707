#pragma once
#include <QString>
#include <QStringList>

namespace corvelle {

// The installed font families, each once and in the font database's order, by the name a font
// is asked for: Qt lists a family that several foundries make once for each, as "Family
// [Foundry]", and a script names the family alone. Generic aliases ("Sans Serif"), which are no
// family of their own, are left out.
QStringList FontFamilies();

// The family of a name Qt lists, without the foundry it may carry in brackets.
QString WithoutFoundry(const QString& listed);

}  // namespace corvelle
