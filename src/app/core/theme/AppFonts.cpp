#include "AppFonts.h"

#include "core/utils/AppLibrary.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QSet>

#include <vector>

namespace AppFonts {

namespace {

    struct Face
    {
        const char *file;
        int weight;
        bool italic;
    };

    struct Family
    {
        const char *name;
        std::vector<Face> faces;
        /// Text families draw emoji from the colour emoji font.
        bool text;
    };

    // The faces the screens use, one file each.
    const Family s_families[] = {
        { "Lato",
          { { "Lato-Regular.ttf", QFont::Normal, false }, { "Lato-Italic.ttf", QFont::Normal, true },
            { "Lato-Medium.ttf", QFont::Medium, false }, { "Lato-Semibold.ttf", QFont::DemiBold, false },
            { "Lato-Bold.ttf", QFont::Bold, false } },
          true },
        { "Playfair Display",
          { { "PlayfairDisplay-Regular.ttf", QFont::Normal, false }, { "PlayfairDisplay-Italic.ttf", QFont::Normal, true },
            { "PlayfairDisplay-SemiBold.ttf", QFont::DemiBold, false }, { "PlayfairDisplay-Bold.ttf", QFont::Bold, false } },
          true },
        { "Merriweather",
          { { "Merriweather-Regular.ttf", QFont::Normal, false }, { "Merriweather-Italic.ttf", QFont::Normal, true },
            { "Merriweather-Bold.ttf", QFont::Bold, false } },
          true },
        { "Lora",
          { { "Lora-Regular.ttf", QFont::Normal, false }, { "Lora-Italic.ttf", QFont::Normal, true },
            { "Lora-Bold.ttf", QFont::Bold, false } },
          true },
        { "Open Sans",
          { { "OpenSans-Regular.ttf", QFont::Normal, false }, { "OpenSans-Italic.ttf", QFont::Normal, true },
            { "OpenSans-Bold.ttf", QFont::Bold, false } },
          true },
        { "Roboto",
          { { "Roboto-Regular.ttf", QFont::Normal, false }, { "Roboto-Italic.ttf", QFont::Normal, true },
            { "Roboto-Bold.ttf", QFont::Bold, false } },
          true },
        // Join codes, in the bold face only.
        { "Roboto Mono", { { "RobotoMono-Bold.ttf", QFont::Bold, false } }, false },
        { "Material Icons", { { "MaterialIcons-Regular.ttf", QFont::Normal, false } }, false },
        { "Material Icons Outlined", { { "MaterialIconsOutlined-Regular.ttf", QFont::Normal, false } }, false },
    };

    QSet<QString> s_ready;
    QStringList s_registered;

    /// True when the system's own copy of `family` has every face the app uses.
    bool systemHasEveryFace(const Family &family)
    {
        const QString name = QString::fromLatin1(family.name);
        const QStringList styles = QFontDatabase::styles(name);
        for (const Face &face : family.faces) {
            bool found = false;
            for (const QString &style : styles) {
                if (QFontDatabase::weight(name, style) == face.weight && QFontDatabase::italic(name, style) == face.italic) {
                    found = true;
                    break;
                }
            }
            if (!found)
                return false;
        }
        return true;
    }

} // namespace

QString folder()
{
    static const QString path = AppLibrary::folder() + QStringLiteral("/fonts");
    return path;
}

QString use(const QString &family)
{
    // Fonts exist only for a program that draws (the font database needs a
    // GUI application).
    if (s_ready.contains(family) || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return family;
    s_ready.insert(family);
    for (const Family &known : s_families) {
        if (family != QLatin1String(known.name))
            continue;
        if (!systemHasEveryFace(known)) {
            for (const Face &face : known.faces) {
                const QString file = folder() + QLatin1Char('/') + QLatin1String(face.file);
                // Given a path, the font engine reads the file where it lies
                // (mapped from disk); nothing of it is copied into memory.
                if (QFontDatabase::addApplicationFont(file) < 0) {
                    qWarning().noquote() << "[Theme] Font could not be loaded:" << file;
                    continue;
                }
                s_registered.append(file);
            }
        }
        // Without this, fontconfig draws some emoji in the text families
        // from a monochrome fallback.
        if (known.text)
            QFont::insertSubstitution(family, QStringLiteral("Noto Color Emoji"));
        break;
    }
    return family;
}

QStringList registeredFiles()
{
    return s_registered;
}

} // namespace AppFonts
