#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

/// The emoji a keyboard offers, from the table generated at build time out
/// of Unicode's emoji test data: in Unicode's order, each with its group,
/// its English name and, where it has them, its five skin-tone variants.
namespace emoji_catalog {

struct Emoji
{
    QString text;
    QString name;
    int group = 0;
    /// Light to dark; empty strings for an emoji without skin tones.
    std::array<QString, 5> tones;

    bool hasTones() const { return !tones[0].isEmpty(); }
    /// The emoji in skin tone `tone` (1 to 5); itself for 0 or without tones.
    QString withTone(int tone) const;
};

/// The group names in order ("Smileys & Emotion", "People & Body", ...).
const QStringList &groupNames();
/// Every emoji, in order.
const QList<Emoji> &all();
/// The indices into `all()` of a group's emoji.
QList<int> inGroup(int group);
/// The indices of the emoji whose English name holds every word of `query`
/// (case ignored); none for a blank query.
QList<int> search(const QString &query);

} // namespace emoji_catalog
