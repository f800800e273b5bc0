/*
 * Lets a signed-in user list, accept and decline pending group invitations. An invitation has no
 * record of its own: it is a person entry inside a group in the shared DemoStore, and its text id
 * is built when listing and taken apart again when answering. Both answering routes first pass
 * through ownInvitation, which yields either the group with the user id or a ready refusal, and
 * then change the group in place. Accepting turns the person into a member; declining removes the
 * entry.
 */
#include "Routes.h"

#include "DevServer.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonValue>

#include <optional>
#include <variant>

namespace {

// An invitation is a group's pending person; its id names both:
// "<group id>-<invited user id>".
QString invitationId(int groupId, int userId)
{
    // Group 12 and user 34 give "12-34". findInvitation splits on the same dash, so the two must
    // change together.
    return QStringLiteral("%1-%2").arg(groupId).arg(userId);
}

struct Invitation
{
    // Not owned: it refers to the group the store handed out, and the routes change the group
    // through it. findInvitation returns an Invitation only when this is not null.
    DemoGroups::Group *group = nullptr;
    int userId = 0;
};

/// The pending invitation behind `id`, or nothing when there is none.
std::optional<Invitation> findInvitation(DemoStore &store, const QString &id)
{
    // "12-34" gives two parts. "12" gives one and "12--34" gives three, so both are refused before
    // a number is read.
    const QStringList parts = id.split(QLatin1Char('-'));
    if (parts.size() != 2)
        return std::nullopt;
    bool groupOk = false;
    bool userOk = false;
    const int groupId = parts.at(0).toInt(&groupOk);
    const int userId = parts.at(1).toInt(&userOk);
    // The store is asked only when both halves parsed as numbers; otherwise the null pointer leads
    // to the same empty result as an unknown group.
    DemoGroups::Group *group = groupOk && userOk ? store.groups().editableGroup(groupId) : nullptr;
    if (!group || !group->isInvited(userId))
        return std::nullopt;
    return Invitation { group, userId };
}

// One answer for a malformed id, an unknown group and a user who is not invited, so the caller
// cannot tell these cases apart.
ApiReply unknownInvitation()
{
    return ApiReply::error(404, QStringLiteral("Undangan tidak ditemukan atau sudah tidak berlaku."),
                           QStringLiteral("invitation_not_found"));
}

/// The invitation of `{id}` when the signed-in user is the one invited.
std::variant<Invitation, ApiReply> ownInvitation(DemoStore &store, const ApiRequest &request)
{
    // The checks run from existence to ownership to expiry. Someone else's invitation is therefore
    // refused as forbidden, without saying whether it has expired.
    const std::optional<Invitation> found = findInvitation(store, request.param(QStringLiteral("id")));
    if (!found)
        return unknownInvitation();
    if (found->userId != request.user->id) {
        return ApiReply::error(403, QStringLiteral("Undangan ini bukan untuk Anda."), QStringLiteral("forbidden"));
    }
    // The result of person() is dereferenced without a null test; this relies on findInvitation
    // having confirmed isInvited for the same user.
    if (found->group->person(found->userId)->isExpiredInvitation(QDateTime::currentDateTimeUtc())) {
        return ApiReply::error(403, QStringLiteral("Undangan sudah kedaluwarsa."), QStringLiteral("invitation_expired"));
    }
    return *found;
}

} // namespace

// Invitations into a group: the invited user lists them, accepts one (and
// becomes a member) or declines it with a reason. An invitation whose time
// has run out is neither listed nor answerable.
void registerInvitationRoutes(DevServer &server)
{
    // The handlers capture this reference, which stands for the server's store itself and not for
    // a local variable, so it may be used after this function returns.
    DemoStore &store = server.store();

    server.route("GET", QStringLiteral("/groups/invitations/pending"), [&store](ApiRequest &request) {
        QJsonArray list;
        // Taken once, so that all groups in one answer are measured against the same moment.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const QList<DemoGroups::Group> groups = store.groups().groups();
        for (const DemoGroups::Group &group : groups) {
            const DemoGroups::Person *person = group.person(request.user->id);
            // The null test must come first, as the later conditions read through the pointer.
            if (!person || person->status != QLatin1String("pending") || group.archived
                || person->isExpiredInvitation(now))
                continue;
            // An invitedBy of 0 means no inviter is recorded; the group's owner is then named
            // instead. If that user no longer exists, the name is sent as null.
            const int inviterId = person->invitedBy ? person->invitedBy : group.ownerId;
            const std::optional<DemoUser> inviter = store.userById(inviterId);
            list.append(QJsonObject {
                    { QStringLiteral("invite_id"), invitationId(group.id, request.user->id) },
                    { QStringLiteral("group_id"), group.id },
                    { QStringLiteral("group_name"), group.name },
                    { QStringLiteral("description"),
                      group.description.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(group.description) },
                    { QStringLiteral("invited_by_name"),
                      inviter ? QJsonValue(inviter->name) : QJsonValue(QJsonValue::Null) },
                    { QStringLiteral("invited_by_profile_picture"), QJsonValue(QJsonValue::Null) },
                    { QStringLiteral("role"), QStringLiteral("member") },
                    { QStringLiteral("expires_at"),
                      person->expiresAt.isValid() ? QJsonValue(person->expiresAt.toUTC().toString(Qt::ISODateWithMs))
                                                  : QJsonValue(QJsonValue::Null) },
            });
        }
        return ApiReply::ok(list);
    });

    server.route("POST", QStringLiteral("/invitations/{id}/accept"), [&store](ApiRequest &request) {
        auto found = ownInvitation(store, request);
        if (ApiReply *refusal = std::get_if<ApiReply>(&found))
            return *refusal;
        const Invitation invitation = std::get<Invitation>(found);
        DemoGroups::Group &group = *invitation.group;
        if (group.archived || !group.active) {
            return ApiReply::error(403, QStringLiteral("Grup ini sudah tidak aktif."), QStringLiteral("group_inactive"));
        }
        // Without a maxMember there is no limit. With a limit of 10, 8 members and 2 extraMembers
        // make 10 >= 10, so the group counts as full.
        if (group.maxMember && group.members.size() + group.extraMembers >= *group.maxMember) {
            return ApiReply::error(403, QStringLiteral("Jumlah anggota grup sudah mencapai batas."),
                                   QStringLiteral("group_full"));
        }
        // Read before admit(), so the value does not depend on what admit() does with the pending
        // entry.
        const int inviter = group.person(invitation.userId)->invitedBy;
        group.admit(invitation.userId);
        // 0 stands for no inviter, and no entry is made for it.
        if (inviter)
            group.invitedBy.insert(invitation.userId, inviter);
        return ApiReply::ok(QJsonObject { { QStringLiteral("group_id"), group.id } },
                            QStringLiteral("Berhasil bergabung dengan grup."));
    });

    server.route("POST", QStringLiteral("/invitations/{id}/reject"), [&store](ApiRequest &request) {
        auto found = ownInvitation(store, request);
        if (ApiReply *refusal = std::get_if<ApiReply>(&found))
            return *refusal;
        const Invitation invitation = std::get<Invitation>(found);
        // A missing or non-text "reason" becomes an empty string here and, like one of blanks
        // only, ends in the 422 below.
        const QString reason = request.json().value(QLatin1String("reason")).toString().trimmed();
        if (reason.isEmpty()) {
            return ApiReply::error(422, QStringLiteral("Alasan penolakan wajib diisi."), QStringLiteral("validation_failed"),
                                   QJsonObject { { QStringLiteral("reason"),
                                                   QJsonArray { QStringLiteral("Alasan penolakan wajib diisi.") } } });
        }
        const int userId = invitation.userId;
        // The entry is removed outright and not marked as declined, so the group's people keep no
        // trace of the invitation.
        invitation.group->people.removeIf([userId](const DemoGroups::Person &person) { return person.userId == userId; });
        return ApiReply::ok(QJsonValue(QJsonValue::Null), QStringLiteral("Undangan ditolak."));
    });
}
