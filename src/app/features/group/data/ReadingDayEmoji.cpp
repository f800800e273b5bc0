#include "ReadingDayEmoji.h"

#include <QList>
#include <QMetaType>
#include <QVariant>

#include <algorithm>
#include <array>
#include <limits>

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

/// Days whose palette index is kept in the list below; later days are
/// worked out from a nearby checkpoint.
constexpr int kCachedDays = 4096;
/// A checkpoint is kept every this many days beyond the list.
constexpr qint64 kCheckpointStride = qint64(1) << 20;

/// The palette indices of six days in a row, the newest last.
using Window = std::array<int, 6>;

/// The palette index of day `day`, given the indices of the six days before it.
int nextIndex(qint64 day, const Window &recent)
{
    quint32 h = quint32(quint64(day)) * 0x9E3779B1u;
    h ^= h >> 16;
    h *= 0x045D9F3Bu;
    h ^= h >> 16;
    int index = int(h % 60u);
    while (std::find(recent.cbegin(), recent.cend(), index) != recent.cend())
        index = (index + 1) % 60;
    return index;
}

Window advance(Window window, qint64 day)
{
    const int index = nextIndex(day, window);
    std::move(window.begin() + 1, window.end(), window.begin());
    window.back() = index;
    return window;
}

/// The six indices ending with day kCachedDays + c * kCheckpointStride,
/// for every c whose day is an int; worked out once, ahead of time.
const std::array<std::array<quint8, 6>, 2048> kCheckpoints { {
#include "ReadingDayCheckpoints.inc"
} };

/// The sequence of palette indices, day by day, for the life of the process
/// (touched from the UI thread only). Day k is at entry k - 1 of `days` up
/// to `kCachedDays`; a later day is reached by walking on from the nearest
/// checkpoint below it (at most a million steps), so memory stays small
/// whatever the day.
struct DaySequence
{
    QList<int> days { 0, 1, 2, 3, 4, 5, 6 };

    Window windowEndingAt(qint64 last) const
    {
        Window window;
        for (int i = 0; i < 6; ++i)
            window[size_t(i)] = days.at(int(last) - 6 + i);
        return window;
    }

    int index(qint64 day)
    {
        while (days.size() < qMin<qint64>(day, kCachedDays)) {
            const qint64 next = days.size() + 1;
            days.append(advance(windowEndingAt(next - 1), next).back());
        }
        if (day <= kCachedDays)
            return days.at(int(day - 1));
        const qint64 checkpoint = (day - kCachedDays) / kCheckpointStride;
        const std::array<quint8, 6> &stored = kCheckpoints.at(size_t(checkpoint));
        Window window;
        std::copy(stored.cbegin(), stored.cend(), window.begin());
        for (qint64 n = kCachedDays + checkpoint * kCheckpointStride + 1; n <= day; ++n)
            window = advance(window, n);
        return window.back();
    }
};

DaySequence &sequence()
{
    static DaySequence days;
    return days;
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
    return QString::fromUtf8(kPalette[size_t(sequence().index(day))]);
}

QStringList palette()
{
    QStringList emojis;
    emojis.reserve(qsizetype(kPalette.size()));
    for (const char *emoji : kPalette)
        emojis.append(QString::fromUtf8(emoji));
    return emojis;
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
    // Days beyond an int are no plan's; they keep the fallback.
    if (!isIntroduction && isWholeNumber(day) && day.toDouble() <= double(std::numeric_limits<int>::max()))
        return readingDayEmoji(int(day.toLongLong()));
    return QString::fromUtf8(kPalette[0]);
}

} // namespace reading_day_emoji
