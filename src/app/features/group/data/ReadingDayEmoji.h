#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

/// The emoji shown for a reading of a group's plan: the icon an
/// administrator chose for it, or one derived from its day number so that
/// neighbouring days look different (any seven days in a row differ).
namespace reading_day_emoji {

/// The record's "icon" when it is not blank (returned untrimmed); else, for
/// a reading that is not an introduction and whose "day" is a whole number,
/// `readingDayEmoji` of that day; else the open book "📖".
QString readingItemEmoji(const QVariantMap &reading);

/// The emoji of day `day` of a plan; "📖" below day 1. Days 1 to 7 take the
/// first seven palette entries; later days come from a hash of the day
/// number, moved on past the emoji of the six days before.
QString readingDayEmoji(int day);

/// The sixty emoji that day numbers are mapped onto, in palette order,
/// each exactly as shown (variation selectors included). The icon picker
/// offers them as its recommendations.
QStringList palette();

} // namespace reading_day_emoji
