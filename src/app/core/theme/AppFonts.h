#pragma once

#include <QStringList>

/// The font families the app ships in its resources: Lato (body text),
/// Playfair Display (headings), the reader's choices (Merriweather, Lato,
/// Lora, Open Sans, Roboto) and the Material Icons fonts.
namespace AppFonts {

/// Registers every shipped font file with the font database and routes
/// emoji in the text families to the colour emoji font. Returns the
/// families registered; a file that fails is logged and skipped. Safe to
/// call more than once.
QStringList registerAll();

} // namespace AppFonts
