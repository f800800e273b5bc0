#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QVariantMap>

#include <optional>

/// One pending group invitation of the signed-in user, as the service lists
/// it: the JSON object kept as received and read leniently. Ids may come as
/// numbers or texts and are handed on as text; missing names have fixed
/// stand-ins; an expiry that is missing or cannot be read gives nothing.
class PendingInvitationItem
{
public:
    static constexpr auto unknownInviter = "Pengguna OVL";
    static constexpr auto unknownGroup = "Grup OVL";

    PendingInvitationItem() = default;
    explicit PendingInvitationItem(QJsonObject json) : m_json(std::move(json)) {}
    static PendingInvitationItem fromVariant(const QVariantMap &map);

    const QJsonObject &json() const { return m_json; }

    /// "invite_id" as text; empty when missing.
    QString inviteId() const;
    /// "group_id" as text; empty when missing.
    QString groupId() const;
    /// "invited_by_name", or "Pengguna OVL" when missing.
    QString invitedByName() const;
    /// "invited_by_profile_picture"; empty when missing, null or not text.
    QString invitedByPicture() const;
    /// "group_name", or "Grup OVL" when missing.
    QString groupName() const;
    /// "description"; nothing when missing or null.
    std::optional<QString> description() const;
    /// "role", the role the invitation offers; empty when missing.
    QString role() const;
    /// "expires_at" in local time; nothing when missing, null or not a
    /// readable ISO 8601 date-time. A time without an offset is local.
    std::optional<QDateTime> expiresAt() const;

    /// What the invitation's detail screen is opened with: "inviteId",
    /// "groupId", "invitedByName", "groupName" and "description" (empty
    /// when there is none).
    QVariantMap detailProperties() const;

    /// The inviter's initials: the first letters of the first two words of
    /// the trimmed name, upper case; "OVL" for a blank name.
    static QString initialsOf(const QString &name);

    /// An ISO 8601 date-time as local time; invalid when it cannot be read.
    /// Takes a "Z" or an offset, a fraction of any length, a space in place
    /// of the "T", and a date alone (its local midnight).
    static QDateTime parseDateTime(const QString &text);

private:
    QJsonObject m_json;
};
