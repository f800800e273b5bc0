#include "ReadingDayEmoji.h"

#include <QList>
#include <QMetaType>
#include <QVariant>

#include <array>

namespace reading_day_emoji {

namespace {

// Sixty emoji in a fixed order; day numbers are mapped onto it.
const std::array<const char *, 60> kPalette {
    "\U0001F4D6", "\u2728", "\U0001F54A\uFE0F", "\U0001F33F", "\U0001F305", "\U0001F4A1", "\U0001F33B",
    "\U0001F64F", "\U0001F525", "\U0001F4A7", "\U0001F3D4\uFE0F", "\u26FA", "\u2693", "\U0001F451",
    "\u271D\uFE0F", "\U0001F347", "\U0001F35E", "\U0001F6E1\uFE0F", "\u2694\uFE0F", "\U0001F981",
    "\U0001F308", "\u2B50", "\U0001F319", "\u2600\uFE0F", "\U0001F30A", "\U0001F33E", "\U0001F333",
    "\U0001F338", "\U0001F33A", "\U0001F337", "\U0001F340", "\U0001F33C", "\U0001FA94", "\U0001F56F\uFE0F",
    "\U0001F4DC", "\U0001F3FA", "\U0001F411", "\U0001F41F", "\U0001F985", "\U0001F426", "\U0001F331",
    "\U0001F377", "\U0001FAD2", "\U0001F36F", "\U0001FAA8", "\U0001F5DD\uFE0F", "\U0001F48E", "\U0001F3BA",
    "\U0001FA95", "\u26F0\uFE0F", "\U0001F3DE\uFE0F", "\U0001F304", "\U0001F30C", "\u2764\uFE0F",
    "\U0001F49B", "\U0001F499", "\U0001F49C", "\U0001F90D", "\U0001F54D", "\u26EA",
};

/// Palette index of day k + 1 at entry k; grows in day order and is kept
/// for the life of the process (touched from the UI thread only).
QList<int> &dayCache()
{
    static QList<int> cache { 0, 1, 2, 3, 4, 5, 6 };
    return cache;
}

int nextIndex(int day, const QList<int> &cache)
{
    quint32 h = quint32(day) * 0x9E3779B1u;
    h ^= h >> 16;
    h *= 0x045D9F3Bu;
    h ^= h >> 16;
    int index = int(h % 60u);
    const QList<int> recent = cache.mid(qMax(0, int(cache.size()) - 6));
    while (recent.contains(index))
        index = (index + 1) % 60;
    return index;
}

bool isWholeNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return true;
    case QMetaType::Double: {
        // JSON numbers arrive as doubles: 4 counts, 4.5 does not.
        const double number = value.toDouble();
        return number == double(qint64(number));
    }
    default:
        return false;
    }
}

} // namespace

QString readingDayEmoji(int day)
{
    if (day < 1)
        return QString::fromUtf8(kPalette[0]);
    QList<int> &cache = dayCache();
    while (cache.size() < day)
        cache.append(nextIndex(int(cache.size()) + 1, cache));
    return QString::fromUtf8(kPalette[size_t(cache.at(day - 1))]);
}

QString readingItemEmoji(const QVariantMap &reading)
{
    const QVariant icon = reading.value(QStringLiteral("icon"));
    if (icon.isValid() && !icon.isNull()) {
        const QString text = icon.toString();
        if (!text.trimmed().isEmpty())
            return text;
    }
    const QVariant introduction = reading.value(QStringLiteral("is_kata_pengantar"));
    const bool isIntroduction = (introduction.typeId() == QMetaType::Bool && introduction.toBool())
            || reading.value(QStringLiteral("type")).toString() == QLatin1String("kata_pengantar");
    const QVariant day = reading.value(QStringLiteral("day"));
    if (!isIntroduction && isWholeNumber(day))
        return readingDayEmoji(int(day.toLongLong()));
    return QString::fromUtf8(kPalette[0]);
}

} // namespace reading_day_emoji
