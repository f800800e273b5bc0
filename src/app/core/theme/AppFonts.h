#pragma once

#include <QString>
#include <QStringList>

/// The font families the app ships as files in the "fonts" folder beside the
/// app library: Lato (body text), Playfair Display (headings), the reader's
/// choices (Merriweather, Lato, Lora, Open Sans, Roboto) and the Material
/// Icons fonts.
///
/// A family is registered the first time a screen asks for it, straight from
/// its files, which the font engine maps from disk instead of keeping a copy
/// in memory. A family the system already has in every style the app uses is
/// taken from the system and its shipped files are never loaded, so no two
/// copies of one family compete.
namespace AppFonts {

/// The folder the font files are read from.
QString folder();

/// Makes `family` usable and gives its name back, for a screen to read a
/// family through. The first call for a shipped family registers its files
/// (or leaves it to the system's copy); later calls only return the name. A
/// file that fails is logged and skipped.
QString use(const QString &family);

/// The font files registered so far, in the order they were registered.
QStringList registeredFiles();

} // namespace AppFonts
