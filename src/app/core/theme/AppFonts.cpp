#include "AppFonts.h"

#include "core/utils/AppLibrary.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QSet>

#include <fontconfig/fontconfig.h>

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
        /// Its folder in the fonts folder.
        const char *folder;
        std::vector<Face> faces;
        /// Text families draw emoji from the colour emoji font.
        bool text;
    };

    // The faces the screens use, one file each.
    const Family s_families[] = {
        { "Lato",
          "Lato",
          { { "Lato-Regular.ttf", QFont::Normal, false }, { "Lato-Italic.ttf", QFont::Normal, true },
            { "Lato-Medium.ttf", QFont::Medium, false }, { "Lato-Semibold.ttf", QFont::DemiBold, false },
            { "Lato-Bold.ttf", QFont::Bold, false } },
          true },
        { "Playfair Display",
          "PlayfairDisplay",
          { { "PlayfairDisplay-Regular.ttf", QFont::Normal, false }, { "PlayfairDisplay-Italic.ttf", QFont::Normal, true },
            { "PlayfairDisplay-SemiBold.ttf", QFont::DemiBold, false }, { "PlayfairDisplay-Bold.ttf", QFont::Bold, false } },
          true },
        { "Merriweather",
          "Merriweather",
          { { "Merriweather-Regular.ttf", QFont::Normal, false }, { "Merriweather-Italic.ttf", QFont::Normal, true },
            { "Merriweather-Bold.ttf", QFont::Bold, false } },
          true },
        { "Lora",
          "Lora",
          { { "Lora-Regular.ttf", QFont::Normal, false }, { "Lora-Italic.ttf", QFont::Normal, true },
            { "Lora-Bold.ttf", QFont::Bold, false } },
          true },
        { "Open Sans",
          "OpenSans",
          { { "OpenSans-Regular.ttf", QFont::Normal, false }, { "OpenSans-Italic.ttf", QFont::Normal, true },
            { "OpenSans-Bold.ttf", QFont::Bold, false } },
          true },
        { "Roboto",
          "Roboto",
          { { "Roboto-Regular.ttf", QFont::Normal, false }, { "Roboto-Italic.ttf", QFont::Normal, true },
            { "Roboto-Bold.ttf", QFont::Bold, false } },
          true },
        // Join codes, in the bold face only.
        { "Roboto Mono", "RobotoMono", { { "RobotoMono-Bold.ttf", QFont::Bold, false } }, false },
        { "Material Icons", "MaterialIcons", { { "MaterialIcons-Regular.ttf", QFont::Normal, false } }, false },
        { "Material Icons Outlined", "MaterialIconsOutlined", { { "MaterialIconsOutlined-Regular.ttf", QFont::Normal, false } }, false },
    };

    QSet<QString> s_ready;
    /// Families whose folder fontconfig lists.
    QSet<QString> s_listed;
    QStringList s_registered;

    const Family *find(const QString &name)
    {
        for (const Family &family : s_families) {
            if (name == QLatin1String(family.name))
                return &family;
        }
        return nullptr;
    }

    QString familyFolder(const Family &family)
    {
        return folder() + QLatin1Char('/') + QLatin1String(family.folder);
    }

    QString fileOf(const Family &family, const Face &face)
    {
        return familyFolder(family) + QLatin1Char('/') + QLatin1String(face.file);
    }

    /// True when the font database has every face of `family` the app uses
    /// (reading the database if nothing has yet).
    bool databaseHasEveryFace(const Family &family)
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

    /// True when the system's own fonts, as fontconfig lists them, have every
    /// face of `family` the app uses. Reads fontconfig's configuration (which
    /// the font database reads first in any case), not the font database.
    bool systemFontsHaveEveryFace(const Family &family)
    {
        FcConfig *config = FcConfigGetCurrent();
        FcFontSet *system = config ? FcConfigGetFonts(config, FcSetSystem) : nullptr;
        if (!system)
            return false;
        FcPattern *pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family.name));
        FcObjectSet *properties = FcObjectSetBuild(FC_WEIGHT, FC_SLANT, nullptr);
        FcFontSet *sets[] = { system };
        FcFontSet *found = FcFontSetList(config, sets, 1, pattern, properties);
        FcObjectSetDestroy(properties);
        FcPatternDestroy(pattern);
        if (!found)
            return false;
        bool every = true;
        for (const Face &face : family.faces) {
            const int weight = FcWeightFromOpenType(face.weight);
            const int slant = face.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN;
            bool has = false;
            for (int i = 0; i < found->nfont && !has; ++i) {
                int fontWeight = 0;
                int fontSlant = 0;
                has = FcPatternGetInteger(found->fonts[i], FC_WEIGHT, 0, &fontWeight) == FcResultMatch
                    && FcPatternGetInteger(found->fonts[i], FC_SLANT, 0, &fontSlant) == FcResultMatch
                    && fontWeight == weight && fontSlant == slant;
            }
            if (!has) {
                every = false;
                break;
            }
        }
        FcFontSetDestroy(found);
        return every;
    }

    void useEmojiFont(const Family &family)
    {
        // Without this, fontconfig draws some emoji in the text families
        // from a monochrome fallback.
        if (family.text)
            QFont::insertSubstitution(QString::fromLatin1(family.name), QStringLiteral("Noto Color Emoji"));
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
    const Family *known = find(family);
    if (!known)
        return family;
    if (databaseHasEveryFace(*known)) {
        // The system's copy, or the family's folder listed before the
        // database was read.
        if (s_listed.contains(family)) {
            for (const Face &face : known->faces)
                s_registered.append(fileOf(*known, face));
        }
    } else {
        for (const Face &face : known->faces) {
            const QString file = fileOf(*known, face);
            // Given a path, the font engine reads the file where it lies
            // (mapped from disk); nothing of it is copied into memory.
            if (QFontDatabase::addApplicationFont(file) < 0) {
                qWarning().noquote() << "[Theme] Font could not be loaded:" << file;
                continue;
            }
            s_registered.append(file);
        }
    }
    useEmojiFont(*known);
    return family;
}

void useFirst(const QStringList &families)
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    for (const QString &name : families) {
        const Family *known = find(name);
        if (!known || s_ready.contains(name) || s_listed.contains(name))
            continue;
        if (systemFontsHaveEveryFace(*known)) {
            // The system's copy, in the database however early it is read.
            s_ready.insert(name);
            useEmojiFont(*known);
            continue;
        }
        // fontconfig keeps what it learns of a folder's files in its cache
        // (written the first time), so later starts open none of them here.
        // The cache is filed under the folder's path: the real one, however
        // the app's folder was reached.
        const QString real = QFileInfo(familyFolder(*known)).canonicalFilePath();
        if (real.isEmpty())
            continue;
        const QByteArray path = QFile::encodeName(real);
        if (FcConfigAppFontAddDir(nullptr, reinterpret_cast<const FcChar8 *>(path.constData())))
            s_listed.insert(name);
    }
    // A database read before this call does not hold the folders' fonts:
    // those families are then registered file by file.
    for (const QString &name : families)
        use(name);
}

QStringList registeredFiles()
{
    return s_registered;
}

} // namespace AppFonts
