#pragma once

#include <QString>
#include <QStringList>

/// The font families the app ships as files in the "fonts" folder beside the
/// app library: Lato (body text), Playfair Display (headings), the reader's
/// choices (Merriweather, Lato, Lora, Open Sans, Roboto) and the Material
/// Icons fonts.
///
/// Each family's files lie in a folder of their own there. A family is
/// registered the first time a screen asks for it, straight from its files,
/// which the font engine maps from disk instead of keeping a copy in memory.
/// A family the system already has in every style the app uses is taken from
/// the system and its shipped files are never loaded, so no two copies of one
/// family compete.
namespace AppFonts {

/// The folder the font files are read from.
QString folder();

/// Makes `family` usable and gives its name back, for a screen to read a
/// family through. The first call for a shipped family registers its files
/// (or leaves it to the system's copy); later calls only return the name. A
/// file that fails is logged and skipped.
QString use(const QString &family);

/// `use` for the families of the first pages, called before any text is
/// laid out. Each family the system lacks has its folder added to
/// fontconfig's list of fonts, so the font database holds it from its first
/// reading; fontconfig reads what it needs of the files from the cache it
/// keeps for the folder (written the first time) instead of opening them.
/// A family the database was read without is registered as `use` does.
void useFirst(const QStringList &families);

/// The font files registered so far, in the order they were registered.
QStringList registeredFiles();

} // namespace AppFonts
