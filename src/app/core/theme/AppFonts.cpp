#include "AppFonts.h"

#include <QDebug>
#include <QDirIterator>
#include <QFont>
#include <QFontDatabase>
#include <QSet>

namespace AppFonts {

namespace {

    QSet<QString> s_registered;

} // namespace

QStringList registerAll()
{
    QStringList files;
    for (const QString& folder : { QStringLiteral(":/fonts"), QStringLiteral(":/icons") }) {
        QDirIterator it(folder, { QStringLiteral("*.ttf"), QStringLiteral("*.woff2") }, QDir::Files);
        while (it.hasNext())
            files.append(it.next());
    }
    files.sort();

    QStringList families;
    for (const QString& file : std::as_const(files)) {
        if (s_registered.contains(file))
            continue;
        const int id = QFontDatabase::addApplicationFont(file);
        if (id < 0) {
            qWarning().noquote() << "[Theme] Font could not be loaded:" << file;
            continue;
        }
        s_registered.insert(file);
        for (const QString& family : QFontDatabase::applicationFontFamilies(id)) {
            if (!families.contains(family))
                families.append(family);
        }
    }

    // Without this, fontconfig draws some emoji in the text families from a
    // monochrome fallback.
    for (const QString& family : { QStringLiteral("Lato"), QStringLiteral("Playfair Display"),
             QStringLiteral("Merriweather"), QStringLiteral("Lora"), QStringLiteral("Open Sans"),
             QStringLiteral("Roboto") })
        QFont::insertSubstitution(family, QStringLiteral("Noto Color Emoji"));
    return families;
}

} // namespace AppFonts
