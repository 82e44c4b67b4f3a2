#include "window_fonts.h"

#include <QFont>
#include <QStringList>

namespace zun::app {

void InstallWindowFonts()
{
    const QStringList sansSerif{QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                                QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")};
    for (const char* face : {"MS Sans Serif", "Microsoft Sans Serif", "Tahoma", "MS Shell Dlg 2"}) {
        QFont::insertSubstitutions(QLatin1String(face), sansSerif);
    }
}

}  // namespace zun::app
