/*
 * Reads one person's JSON record with a fallback for absent values, and derives what the group
 * settings show from it. The role mark and the initials build on the readers `role` and
 * `shownName`, so they inherit those fallbacks. `split` sorts a whole list by status, and the
 * passes it makes depend on the ids gathered by the earlier ones. Nothing is stored between calls.
 */
#include "GroupMemberItem.h"

#include "core/utils/IndonesianDates.h"
#include "core/utils/JsonText.h"
#include "core/utils/UserRoles.h"

#include <QJsonValue>

namespace GroupMemberItem {

namespace {

QString textOr(const QJsonObject &person, QLatin1String key, const QString &fallback)
{
    return jsonTextOr(person.value(key), fallback);
}

// User ids compare as text: 7 and "7" are the same user. An entry
// without an id counts as one more user without an id.
using Identity = std::optional<QString>;

Identity identity(const QJsonObject &person)
{
    return jsonText(person.value(QLatin1String("user_id")));
}

bool listed(const QList<Identity> &ids, const Identity &id)
{
    return ids.contains(id);
}

} // namespace

std::optional<QString> userId(const QJsonObject &person)
{
    return jsonText(person.value(QLatin1String("user_id")));
}

QString shownName(const QJsonObject &person)
{
    return textOr(person, QLatin1String("name"), QStringLiteral("Anggota"));
}

QString picture(const QJsonObject &person)
{
    return textOr(person, QLatin1String("profile_picture"), QString());
}

QString role(const QJsonObject &person)
{
    return textOr(person, QLatin1String("role"), UserRoles::member);
}

QString roleSource(const QJsonObject &person)
{
    return textOr(person, QLatin1String("role_source"), QString());
}

QString status(const QJsonObject &person)
{
    return textOr(person, QLatin1String("status"), QString());
}

bool isModerator(const QJsonObject &person)
{
    const QString value = role(person);
    return value == UserRoles::moderator || isAdminRole(value);
}

QString initials(const QJsonObject &person)
{
    // Empty parts are skipped so that double spaces do not use up one of the two letters: "siti
    // nur aini" gives "SN". Only a name made of blanks reaches "?", since an absent one already
    // reads as "Anggota".
    const QStringList words = shownName(person).trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return QStringLiteral("?");
    QString letters;
    for (qsizetype i = 0; i < words.size() && i < 2; ++i)
        letters.append(words.at(i).left(1));
    return letters.toUpper();
}

// Precedence is active, then blocked, then inactive, whatever the order of the input. With user 7
// listed as inactive, blocked and active, only the active entry is kept; without the active one,
// the blocked entry wins.
Split split(const QList<QJsonObject> &people)
{
    Split result;
    QList<Identity> activeIds;
    for (const QJsonObject &person : people) {
        const QString state = status(person);
        if (state == QLatin1String("active")) {
            result.active.append(person);
            activeIds.append(identity(person));
        } else if (state == QLatin1String("pending")) {
            // Pending ids are not remembered, so a pending user can also appear under blocked or
            // exited.
            result.pending.append(person);
        }
    }
    // This needs a second pass because an active entry may stand after the blocked entry of the
    // same user, and `activeIds` is complete only now.
    QList<Identity> blockedIds;
    for (const QJsonObject &person : people) {
        const Identity id = identity(person);
        if (status(person) == QLatin1String("blocked") && !listed(activeIds, id) && !listed(blockedIds, id)) {
            result.blocked.append(person);
            blockedIds.append(id);
        }
    }
    // Runs last because it needs the full `blockedIds` as well; the first inactive entry of a user
    // is the one kept.
    QList<Identity> exitedIds;
    for (const QJsonObject &person : people) {
        const Identity id = identity(person);
        if (status(person) == QLatin1String("inactive") && !listed(activeIds, id) && !listed(blockedIds, id)
            && !listed(exitedIds, id)) {
            result.exited.append(person);
            exitedIds.append(id);
        }
    }
    return result;
}

QString inviterLabel(const QJsonObject &person)
{
    const QJsonValue exitType = person.value(QLatin1String("exit_type"));
    // The presence of "exit_type" decides between the two kinds of line: absent or null means the
    // person has not left, so the inviter is shown.
    if (exitType.isUndefined() || exitType.isNull()) {
        const QString inviter = textOr(person, QLatin1String("invited_by_name"), QString());
        const bool owner = inviter.isEmpty() || inviter == QLatin1String("Owner");
        return QStringLiteral("diundang oleh: ") + (owner ? QStringLiteral("Pembuat Grup") : inviter);
    }
    const QString type = jsonTextOr(exitType, QString());
    const std::optional<QString> by = jsonText(person.value(QLatin1String("exited_by_name")));
    QString text;
    // Any other exit type reads as leaving by oneself, and "exited_by_name" is then ignored. A
    // removal by "Admin" without a usable "left_at" gives "dikeluarkan oleh Admin".
    if (type == QLatin1String("blocked") || type == QLatin1String("removed")) {
        text = type == QLatin1String("blocked") ? QStringLiteral("diblokir") : QStringLiteral("dikeluarkan");
        if (by)
            text += QStringLiteral(" oleh ") + *by;
    } else {
        text = QStringLiteral("keluar sendiri");
    }
    const std::optional<QString> leftAt = jsonText(person.value(QLatin1String("left_at")));
    const std::optional<QDateTime> moment = leftAt ? parseIsoDateTime(*leftAt) : std::nullopt;
    if (moment)
        text += QStringLiteral(" · ") + formatShortDate(moment->date());
    return text;
}

} // namespace GroupMemberItem
