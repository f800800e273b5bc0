/*
 * Registers the handlers that change who belongs to a group and in which role, look up phone
 * numbers and invite them. A group handler first resolves the path id to the stored record, then
 * checks the caller's rights, the target and the body, and changes the record last, so a refused
 * call leaves it as it was. Membership is spread over members, leftMembers, people and invitedBy,
 * which have to change together; removing, blocking and unblocking share one helper for that. The
 * handlers hold a reference to the store, so it must outlive them.
 */
#include "Routes.h"

#include "DevServer.h"

#include <QDateTime>
#include <QJsonObject>
#include <QUuid>

#include <variant>

namespace {

/// The group of `{id}`, or the reply for an unknown group.
std::variant<DemoGroups::Group *, ApiReply> groupOf(DemoStore &store, const ApiRequest &request)
{
    // toInt clears ok for text that is not a whole number, so an id such as "abc" skips the store
    // and ends in the same 404 as an unknown group.
    bool ok = false;
    const int id = request.param(QStringLiteral("id")).toInt(&ok);
    DemoGroups::Group *group = ok ? store.groups().editableGroup(id) : nullptr;
    if (!group)
        return ApiReply::error(404, QStringLiteral("Grup tidak ditemukan."), QStringLiteral("group_not_found"));
    // Handlers write through this pointer and make no separate save call. They must rule out the
    // ApiReply alternative first, since std::get throws when the variant holds the other type.
    return group;
}

// An id that cannot be read becomes 0 and goes through the handlers' usual member and block
// checks, with no separate error for a malformed path.
int targetOf(const ApiRequest &request)
{
    bool ok = false;
    const int id = request.param(QStringLiteral("user")).toInt(&ok);
    return ok ? id : 0;
}

ApiReply forbidden(const QString &message)
{
    return ApiReply::error(403, message, QStringLiteral("forbidden"));
}

// Has its own error code, so a client can tell a missing member from a missing group although both
// are 404.
ApiReply notAMember()
{
    return ApiReply::error(404, QStringLiteral("Anggota tidak ditemukan di grup ini."), QStringLiteral("member_not_found"));
}

/// Someone leaves the active members with `status` and `exitType`.
void dropMember(DemoGroups::Group &group, int userId, const QString &status, const QString &exitType, int by)
{
    // Removing an absent key does nothing, which lets unblocking use this helper for someone who
    // is no longer among the members.
    group.members.remove(userId);
    group.invitedBy.remove(userId);
    // Earlier entries go before the new one is appended. Someone who was removed, invited again
    // and then blocked thus has one entry, and no old status lingers beside the new one.
    group.people.removeIf([userId](const DemoGroups::Person &entry) { return entry.userId == userId; });
    DemoGroups::Person person;
    person.userId = userId;
    person.status = status;
    person.exitType = exitType;
    person.exitedBy = by;
    // This is the time of the call, so unblocking also moves leftAt forward from the moment of the
    // block to the moment of the unblocking.
    person.leftAt = QDateTime::currentDateTimeUtc();
    group.people.append(person);
    // Whoever was removed still reads the group's past; a blocked user does not.
    if (status == QLatin1String("inactive"))
        group.leftMembers.insert(userId);
    else
        group.leftMembers.remove(userId);
}

} // namespace

// A group's people: role changes, removing, blocking and unblocking members,
// checking whether a number has an account, and inviting by number. Each
// call is refused (403) unless the caller's flags in the group record allow it.
void registerGroupMemberRoutes(DevServer &server)
{
    DemoStore &store = server.store();
    const auto lookup = [&store](int user) { return store.userById(user); };

    // Body "role": "member" or "moderator". Only the owner, admins and
    // developers ("can_manage_roles"); never the owner's role, nor a role
    // that comes from the user's global role.
    server.route("PUT", QStringLiteral("/groups/{id}/members/{user}/role"), [&store, lookup](ApiRequest &request) {
        auto found = groupOf(store, request);
        if (auto *reply = std::get_if<ApiReply>(&found))
            return *reply;
        DemoGroups::Group &group = *std::get<DemoGroups::Group *>(found);
        if (!DemoGroups::peopleRights(group, *request.user).manageRoles)
            return forbidden(QStringLiteral("Anda tidak berhak mengubah peran anggota grup ini."));
        const int target = targetOf(request);
        // The target is checked before the body is read, so a wrong user id gives 404 even if the
        // role is invalid as well.
        if (!group.members.contains(target))
            return notAMember();
        if (target == group.ownerId)
            return forbidden(QStringLiteral("Peran pembuat grup tidak bisa diubah."));
        const QString role = request.json().value(QLatin1String("role")).toString();
        // A missing role, or one that is not a string, reads as empty text and is refused here
        // too.
        if (role != QLatin1String("member") && role != QLatin1String("moderator")) {
            return ApiReply::error(422, QStringLiteral("Peran tidak dikenal."), QStringLiteral("validation_failed"));
        }
        if (DemoGroups::roleOf(group, target, lookup).second == QLatin1String("global")) {
            return ApiReply::error(422, QStringLiteral("Peran ini diatur dari menu Pengguna."),
                                   QStringLiteral("global_role"));
        }
        // insert replaces the role already stored under this id. The other membership records stay
        // untouched, because the person remains an active member.
        group.members.insert(target, role);
        return ApiReply::ok(QJsonValue(QJsonValue::Null),
                            role == QLatin1String("moderator") ? QStringLiteral("Anggota dijadikan moderator grup.")
                                                               : QStringLiteral("Moderator dijadikan anggota biasa."));
    });

    // Remove or block an active member ("can_moderate" of that person).
    for (const QString &action : { QStringLiteral("remove"), QStringLiteral("block") }) {
        // One handler body serves two routes. It captures action by value because the loop
        // variable refers to a temporary list that is gone by the time a request arrives.
        server.route("POST", QStringLiteral("/groups/{id}/members/{user}/") + action,
                     [&store, lookup, action](ApiRequest &request) {
            auto found = groupOf(store, request);
            if (auto *reply = std::get_if<ApiReply>(&found))
                return *reply;
            DemoGroups::Group &group = *std::get<DemoGroups::Group *>(found);
            const int target = targetOf(request);
            // Comes before the rights check, so even an admin gets this refusal for the owner.
            if (target == group.ownerId)
                return forbidden(QStringLiteral("Pembuat grup tidak bisa dikeluarkan atau diblokir."));
            if (!DemoGroups::mayModerate(group, *request.user, target, lookup)) {
                // Once moderation is refused, members, admins and developers learn that the target
                // is not in the group (404). Other callers get 403 whether the target belongs to
                // it or not.
                if (!group.members.contains(target) && (group.members.contains(request.user->id)
                                                        || request.user->role == QLatin1String("admin")
                                                        || request.user->role == QLatin1String("developer")))
                    return notAMember();
                return forbidden(QStringLiteral("Anda tidak berhak mengelola anggota ini."));
            }
            const bool block = action == QLatin1String("block");
            // "block" records blocked/blocked and takes away read access to the past; "remove"
            // records inactive/removed and keeps it. The caller's id is stored as the one who
            // ended the membership.
            dropMember(group, target, block ? QStringLiteral("blocked") : QStringLiteral("inactive"),
                       block ? QStringLiteral("blocked") : QStringLiteral("removed"), request.user->id);
            return ApiReply::ok(QJsonValue(QJsonValue::Null),
                                block ? QStringLiteral("Anggota diblokir dari grup.")
                                      : QStringLiteral("Anggota dikeluarkan dari grup."));
        });
    }

    // A blocked person becomes a former member who may join again
    // ("can_unblock": owner, moderators, admins, developers).
    server.route("POST", QStringLiteral("/groups/{id}/members/{user}/unblock"), [&store](ApiRequest &request) {
        auto found = groupOf(store, request);
        if (auto *reply = std::get_if<ApiReply>(&found))
            return *reply;
        DemoGroups::Group &group = *std::get<DemoGroups::Group *>(found);
        if (!DemoGroups::peopleRights(group, *request.user).unblock)
            return forbidden(QStringLiteral("Anda tidak berhak membuka blokir di grup ini."));
        const int target = targetOf(request);
        if (!group.isBlocked(target))
            return ApiReply::error(404, QStringLiteral("Pengguna ini tidak diblokir."), QStringLiteral("not_blocked"));
        const DemoGroups::Person *blocked = group.person(target);
        // Going through dropMember with "inactive" puts the person into leftMembers, not back into
        // members. exitedBy is passed by value, so it is read before dropMember deletes the entry
        // that blocked points to, and whoever set the block stays on record.
        dropMember(group, target, QStringLiteral("inactive"), QStringLiteral("removed"), blocked->exitedBy);
        return ApiReply::ok(QJsonValue(QJsonValue::Null), QStringLiteral("Blokir dibuka."));
    });

    // Whether a WhatsApp number belongs to an account, with its name.
    server.route("GET", QStringLiteral("/users/check"), [&store](ApiRequest &request) {
        // FullyDecoded turns percent escapes back into characters, such as %2B into a plus sign,
        // before the number is normalised.
        const QString typed = request.query.queryItemValue(QStringLiteral("phone_number"), QUrl::FullyDecoded);
        const QString phone = DemoStore::normalisePhone(typed);
        if (phone.isEmpty()) {
            return ApiReply::error(422, QStringLiteral("Nomor WhatsApp wajib diisi."), QStringLiteral("validation_failed"));
        }
        // An unknown number is a normal answer here, not an error: is_registered is false and name
        // is null.
        const std::optional<DemoUser> user = store.userByPhone(phone);
        return ApiReply::ok(QJsonObject {
                { QStringLiteral("is_registered"), user.has_value() },
                { QStringLiteral("name"), user ? QJsonValue(user->name) : QJsonValue(QJsonValue::Null) },
        });
    });

    // Invites a number: an account gets a pending invitation in the app, a
    // number without one an invitation link to pass on ("can_invite").
    server.route("POST", QStringLiteral("/groups/{id}/invite"), [&store](ApiRequest &request) {
        auto found = groupOf(store, request);
        if (auto *reply = std::get_if<ApiReply>(&found))
            return *reply;
        DemoGroups::Group &group = *std::get<DemoGroups::Group *>(found);
        // The rights are kept in a variable because the role check below needs manageRoles as well
        // as invite.
        const DemoGroups::PeopleRights rights = DemoGroups::peopleRights(group, *request.user);
        if (!rights.invite)
            return forbidden(QStringLiteral("Anda tidak bisa mengundang anggota ke grup ini."));
        const QJsonObject body = request.json();
        // A missing role counts as "member". Asking for "moderator" passes only if the caller may
        // also manage roles; other values give 422.
        const QString role = body.value(QLatin1String("role_to_invite")).toString(QStringLiteral("member"));
        if (role != QLatin1String("member") && !(role == QLatin1String("moderator") && rights.manageRoles))
            return ApiReply::error(422, QStringLiteral("Peran undangan tidak valid."), QStringLiteral("validation_failed"));
        const QString phone = DemoStore::normalisePhone(body.value(QLatin1String("phone_number")).toString());
        if (phone.isEmpty()) {
            return ApiReply::error(422, QStringLiteral("Nomor WhatsApp wajib diisi."), QStringLiteral("validation_failed"));
        }
        // Without maxMember there is no limit. With a limit of 10, 8 members and 2 extraMembers
        // make 10 >= 10, so the group is full. The test precedes the account lookup and therefore
        // stops links and in-app invitations alike.
        if (group.maxMember && group.members.size() + group.extraMembers >= *group.maxMember) {
            return ApiReply::error(422, QStringLiteral("Jumlah anggota grup sudah mencapai batas."),
                                   QStringLiteral("group_full"));
        }
        const std::optional<DemoUser> user = store.userByPhone(phone);
        if (!user) {
            // A number keeps one token per group: inviting it again finds the stored token and
            // returns the same link path, so a link already passed on is not replaced.
            QString token = group.phoneInvites.value(phone);
            if (token.isEmpty()) {
                token = QUuid::createUuid().toString(QUuid::Id128);
                group.phoneInvites.insert(phone, token);
            }
            // The link uses the Host header of this request, so it carries the address under which
            // the client reached the server.
            const QString host = QString::fromUtf8(request.header("host"));
            const QString link = QStringLiteral("http://%1/invite/%2").arg(host, token);
            return ApiReply::ok(QJsonObject { { QStringLiteral("invite_link"), link } },
                                QStringLiteral("Tautan undangan dibuat."));
        }
        if (group.members.contains(user->id)) {
            return ApiReply::error(422, QStringLiteral("Pengguna sudah menjadi anggota grup ini."),
                                   QStringLiteral("already_member"));
        }
        // Must come before the entries are cleared below, or an invitation would wipe out the
        // record of the block.
        if (group.isBlocked(user->id)) {
            return ApiReply::error(422, QStringLiteral("Pengguna diblokir dari grup ini."), QStringLiteral("blocked"));
        }
        // Clears a former membership or an earlier invitation, so inviting twice renews the expiry
        // and leaves a single pending entry.
        group.people.removeIf([&user](const DemoGroups::Person &entry) { return entry.userId == user->id; });
        // The person now counts as invited, no longer as someone who left, so the "mine" group
        // list stops showing the group to them while they are neither member nor former member.
        group.leftMembers.remove(user->id);
        DemoGroups::Person invitee;
        invitee.userId = user->id;
        invitee.status = QStringLiteral("pending");
        // An invitation from the owner is stored with 0, one from user 7 who is not the owner with
        // 7.
        invitee.invitedBy = request.user->id == group.ownerId ? 0 : request.user->id;
        invitee.expiresAt = QDateTime::currentDateTimeUtc().addDays(DemoGroups::invitationDays);
        group.people.append(invitee);
        // invite_link is present but null, so the reply has the same shape as the one for a number
        // without an account.
        return ApiReply::ok(QJsonObject { { QStringLiteral("invite_link"), QJsonValue(QJsonValue::Null) } },
                            QStringLiteral("Undangan berhasil dikirim."));
    });
}
