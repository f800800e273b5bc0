#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

/// Readers of one person of a group ("moderators" and "members" of the
/// group record): "user_id", "name", "profile_picture", "role",
/// "role_source", "status", "can_moderate", "invited_by_name",
/// "exit_type", "exited_by_name" and "left_at".
namespace GroupMemberItem {

/// "user_id" in text form, as the reply carries it; nothing when absent.
std::optional<QString> userId(const QJsonObject &person);
/// "name"; "Anggota" when absent.
QString shownName(const QJsonObject &person);
/// "profile_picture"; empty when absent or null.
QString picture(const QJsonObject &person);
/// "role"; "member" when absent.
QString role(const QJsonObject &person);
/// "role_source"; empty when absent or null.
QString roleSource(const QJsonObject &person);
/// "status": "active", "pending", "blocked", "inactive" (or anything else).
QString status(const QJsonObject &person);
/// The moderator mark: a moderator or an admin role.
bool isModerator(const QJsonObject &person);
/// Up to two initials of the shown name, "?" for a blank one.
QString initials(const QJsonObject &person);

/// The people of a group in the four lists that the settings show, each in
/// the order of the candidate list. Users are told apart by "user_id" in
/// text form.
struct Split
{
    /// Every "active" entry, repeated entries included.
    QList<QJsonObject> active;
    /// Every "pending" entry.
    QList<QJsonObject> pending;
    /// "blocked" entries of users not listed as active, once per user.
    QList<QJsonObject> blocked;
    /// "inactive" entries of users neither active nor blocked, once per user.
    QList<QJsonObject> exited;
};

/// Splits the candidate list; entries of any other status go nowhere.
Split split(const QList<QJsonObject> &people);

/// The line under a person's name: who invited a member ("diundang oleh: "
/// and the inviter, "Pembuat Grup" for the owner), or for someone who is
/// no longer a member how they left ("diblokir", "dikeluarkan" with who did
/// it, or "keluar sendiri") and " · " with the local date of "left_at"
/// ("5 Jan 2026") when it parses.
QString inviterLabel(const QJsonObject &person);

} // namespace GroupMemberItem
