/*
 * Parses an embedded UTF-8 text table into group names and emoji records on first use, then
 * answers lookups from that one shared, read-only result. The lookups return positions in the full
 * list instead of copies, so a caller reads the record through the list, and an index stays valid
 * while the program runs.
 */
#include "EmojiCatalog.h"

namespace emoji_table {
extern const char data[];
}

namespace emoji_catalog {

namespace {

    struct Catalog
    {
        QStringList groups;
        QList<Emoji> emojis;
    };

    const Catalog &catalog()
    {
        static const Catalog parsed = [] {
            Catalog result;
            const QString text = QString::fromUtf8(emoji_table::data);
            const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            for (const QString &line : lines) {
                if (line.startsWith(QLatin1Char('#'))) {
                    result.groups.append(line.mid(1));
                    continue;
                }
                // Eight columns: group number, emoji, name and five tones. Empty columns are kept
                // by this split, so an emoji without tones still counts eight; a line with another
                // count is dropped silently.
                const QStringList fields = line.split(QLatin1Char('\t'));
                if (fields.size() != 8)
                    continue;
                Emoji emoji;
                emoji.group = fields.at(0).toInt();
                emoji.text = fields.at(1);
                emoji.name = fields.at(2);
                for (int i = 0; i < 5; ++i)
                    emoji.tones[i] = fields.at(3 + i);
                result.emojis.append(emoji);
            }
            return result;
        }();
        return parsed;
    }

} // namespace

QString Emoji::withTone(int tone) const
{
    // Tones count from 1 but the array from 0: tone 3 reads tones[2], and tone 0 falls back to the
    // plain emoji.
    if (tone < 1 || tone > 5 || tones[tone - 1].isEmpty())
        return text;
    return tones[tone - 1];
}

const QStringList &groupNames()
{
    return catalog().groups;
}

const QList<Emoji> &all()
{
    return catalog().emojis;
}

QList<int> inGroup(int group)
{
    QList<int> indices;
    const QList<Emoji> &emojis = all();
    for (int i = 0; i < emojis.size(); ++i) {
        if (emojis.at(i).group == group)
            indices.append(i);
    }
    return indices;
}

QList<int> search(const QString &query)
{
    const QStringList words = query.toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QList<int> indices;
    if (words.isEmpty())
        return indices;
    const QList<Emoji> &emojis = all();
    for (int i = 0; i < emojis.size(); ++i) {
        const QString name = emojis.at(i).name.toLower();
        // Words match as substrings in any order, so "hand" also finds "handshake".
        if (std::all_of(words.cbegin(), words.cend(), [&name](const QString &word) { return name.contains(word); }))
            indices.append(i);
    }
    return indices;
}

} // namespace emoji_catalog
