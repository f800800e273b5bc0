/*
 * Feeds a grid with rows built from the emoji catalogue or from the stored recents. The category,
 * query and skin tone setters and, when recents are on screen, a new recent lead to a refill,
 * which rebuilds the rows inside a model reset and then signals that the content changed. A query
 * that is not blank takes precedence over the category. The skin tone and the recents are written
 * to the settings as they change and read back in the constructor.
 */
#include "EmojiPickerModel.h"

#include "EmojiCatalog.h"

#include <QSettings>

#include <algorithm>
#include <iterator>

namespace {

// Material icons for Unicode's groups, in their order.
const char *const s_groupIcons[] = { "emoji_emotions",        "emoji_people",  "emoji_nature",
                                     "emoji_food_beverage",   "emoji_transportation", "emoji_events",
                                     "emoji_objects",         "emoji_symbols", "emoji_flags" };

// What screen readers and tooltips call the groups, in the same order.
const char *const s_groupLabels[] = { "Smiley dan emosi",  "Orang dan tubuh",  "Hewan dan alam",
                                      "Makanan dan minuman", "Perjalanan dan tempat", "Aktivitas",
                                      "Benda",             "Simbol",           "Bendera" };

} // namespace

EmojiPickerModel::EmojiPickerModel(QObject *parent)
    : QAbstractListModel(parent)
{
    QSettings settings;
    // Stored values may be out of range, so the list is cut to the limit and the tone clamped
    // here; skinToneName() indexes an array with that tone unchecked.
    m_recents = settings.value(QString::fromLatin1(recentsKey)).toStringList().mid(0, recentLimit);
    m_skinTone = std::clamp(settings.value(QString::fromLatin1(skinToneKey), 0).toInt(), 0, 5);
    refill();
}

int EmojiPickerModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant EmojiPickerModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Entry &entry = m_entries.at(index.row());
    switch (role) {
    case EmojiRole:
    case Qt::DisplayRole:
        return entry.emoji;
    case NameRole:
        return entry.name;
    default:
        return {};
    }
}

QHash<int, QByteArray> EmojiPickerModel::roleNames() const
{
    return { { EmojiRole, "emoji" }, { NameRole, "name" } };
}

void EmojiPickerModel::setCategory(int category)
{
    // The upper bound is the group count itself, not one less, because category 0 is the recents:
    // nine groups give categories 0 to 9.
    category = std::clamp(category, 0, int(emoji_catalog::groupNames().size()));
    if (m_category == category)
        return;
    m_category = category;
    // Handlers of this signal still see the old rows; contentChanged follows once the new ones are
    // in place.
    Q_EMIT categoryChanged();
    refill();
}

void EmojiPickerModel::setQuery(const QString &query)
{
    if (m_query == query)
        return;
    m_query = query;
    Q_EMIT queryChanged();
    refill();
}

void EmojiPickerModel::setSkinTone(int tone)
{
    tone = std::clamp(tone, 0, 5);
    if (m_skinTone == tone)
        return;
    m_skinTone = tone;
    QSettings().setValue(QString::fromLatin1(skinToneKey), tone);
    Q_EMIT skinToneChanged();
    // Catalogue rows change to the new tone here, while recents keep the exact variant that was
    // used.
    refill();
}

QVariantList EmojiPickerModel::categories() const
{
    QVariantList list { QVariantMap { { QStringLiteral("name"), QStringLiteral("Recents") },
                                      { QStringLiteral("label"), QStringLiteral("Terakhir dipakai") },
                                      { QStringLiteral("icon"), QStringLiteral("schedule") } } };
    const QStringList &groups = emoji_catalog::groupNames();
    // The icon and label tables pair with the groups by position. A group past the end of either
    // table still gets an entry, with its catalogue name as label and a general icon, so positions
    // keep matching the category numbers less one.
    const int known = int(std::min(std::size(s_groupIcons), std::size(s_groupLabels)));
    for (int i = 0; i < groups.size(); ++i) {
        list.append(QVariantMap { { QStringLiteral("name"), groups.at(i) },
                                  { QStringLiteral("label"), i < known ? QString::fromUtf8(s_groupLabels[i]) : groups.at(i) },
                                  { QStringLiteral("icon"),
                                    QString::fromLatin1(i < known ? s_groupIcons[i] : "emoji_symbols") } });
    }
    return list;
}

bool EmojiPickerModel::showsNoRecents() const
{
    return m_category == 0 && m_query.trimmed().isEmpty() && m_recents.isEmpty();
}

QString EmojiPickerModel::emojiAt(int row) const
{
    return row >= 0 && row < m_entries.size() ? m_entries.at(row).emoji : QString();
}

QString EmojiPickerModel::choose(int row)
{
    // The emoji is copied out before addRecent(), which may refill the rows and leave another
    // emoji at this row.
    const QString emoji = emojiAt(row);
    if (emoji.isEmpty())
        return emoji;
    addRecent(emoji);
    Q_EMIT chosen(emoji);
    return emoji;
}

void EmojiPickerModel::addRecent(const QString &emoji)
{
    if (emoji.isEmpty())
        return;
    const QStringList recents = withRecent(m_recents, emoji);
    // Equal lists mean the emoji was already the newest, so neither the settings nor the rows need
    // touching.
    if (recents == m_recents)
        return;
    m_recents = recents;
    QSettings().setValue(QString::fromLatin1(recentsKey), m_recents);
    Q_EMIT recentsChanged();
    // A reset is needed only while the recents are on screen; a group or search result does not
    // depend on them.
    if (m_category == 0 && m_query.trimmed().isEmpty())
        refill();
}

QStringList EmojiPickerModel::withRecent(const QStringList &recents, const QString &emoji)
{
    QStringList result { emoji };
    for (const QString &recent : recents) {
        // The limit is tested before each append. With 30 recents and a new emoji, the first 29
        // old ones follow it and the last drops out; using C from A, B, C gives C, A, B and loses
        // nothing.
        if (result.size() >= recentLimit)
            break;
        if (recent != emoji)
            result.append(recent);
    }
    return result;
}

void EmojiPickerModel::refill()
{
    beginResetModel();
    m_entries.clear();
    const QList<emoji_catalog::Emoji> &emojis = emoji_catalog::all();
    const auto add = [this](const QList<int> &indices) {
        const QList<emoji_catalog::Emoji> &all = emoji_catalog::all();
        for (int i : indices)
            m_entries.append({ all.at(i).withTone(m_skinTone), all.at(i).name });
    };
    if (!m_query.trimmed().isEmpty()) {
        add(emoji_catalog::search(m_query));
    } else if (m_category == 0) {
        for (const QString &recent : std::as_const(m_recents)) {
            QString name;
            for (const emoji_catalog::Emoji &emoji : emojis) {
                // A recent is stored as plain text, possibly a toned variant, so both the base
                // emoji and its tones are compared to find the name. One the catalogue does not
                // know is still shown, with an empty name.
                if (emoji.text == recent || std::find(emoji.tones.cbegin(), emoji.tones.cend(), recent) != emoji.tones.cend()) {
                    name = emoji.name;
                    break;
                }
            }
            m_entries.append({ recent, name });
        }
    } else {
        // Category 1 is group 0, since the recents take the first place.
        add(emoji_catalog::inGroup(m_category - 1));
    }
    endResetModel();
    Q_EMIT contentChanged();
}

QString EmojiPickerModel::skinToneSample() const
{
    const QList<int> hands = emoji_catalog::search(QStringLiteral("raised hand"));
    for (int i : hands) {
        const emoji_catalog::Emoji &emoji = emoji_catalog::all().at(i);
        // The search matches words anywhere in a name, so "raised back of hand" would be found
        // too; the exact comparison picks the intended one. Without such an entry the sample is
        // empty.
        if (emoji.name == QLatin1String("raised hand"))
            return emoji.withTone(m_skinTone);
    }
    return {};
}

QString EmojiPickerModel::skinToneName() const
{
    static const char *const names[] = { "Warna kulit bawaan", "Warna kulit terang", "Warna kulit agak terang",
                                         "Warna kulit sedang", "Warna kulit agak gelap", "Warna kulit gelap" };
    // The six names match tones 0 to 5, the range that the constructor and setSkinTone() enforce.
    return QString::fromUtf8(names[m_skinTone]);
}
