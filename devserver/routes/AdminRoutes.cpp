/*
 * Lets administrators list, edit and block users, reset passwords and view devices, and lets
 * developers clear out accounts that never signed in. Handlers find the target by the id in the
 * path, compare the acting user's role with the target's, and only then write to the DemoStore.
 * Edits work on a pointer into the store, so each assignment takes effect at once and has to
 * follow the last check. User entries are the account's admin JSON with a device summary added.
 */
#include "Routes.h"

#include "DevServer.h"

#include <QJsonArray>

#include <algorithm>

namespace {

bool isAdminOrDeveloper(const QString &role)
{
    return role == QLatin1String("admin") || role == QLatin1String("developer");
}

// Empty when the id is not a number, such as "abc"; callers answer that with the same 404 as an
// unknown id.
std::optional<int> idParam(const ApiRequest &request)
{
    bool ok = false;
    const int id = request.param(QStringLiteral("id")).toInt(&ok);
    return ok ? std::optional<int>(id) : std::nullopt;
}

ApiReply userNotFound()
{
    return ApiReply::error(404, QStringLiteral("Pengguna tidak ditemukan."), QStringLiteral("not_found"));
}

// The code here is "validation_failed", while the account routes send "VALIDATION_ERROR"; a client
// matching on codes has to know both.
ApiReply invalid(const QString &field, const QString &message)
{
    return ApiReply::error(422, message, QStringLiteral("validation_failed"),
                           { { field, QJsonArray { message } } });
}

QJsonObject adminEntry(const DemoStore &store, const DemoUser &user)
{
    QJsonObject entry = user.toAdminJson();
    entry.insert(QLatin1String("device"), store.devices().summaryJson(user.id));
    return entry;
}

} // namespace

// The administrators' user management. Role checks for admins and
// developers come from the /admin/ prefix rule in DevServer; the rules
// between roles are here:
// - only developers change admin or developer accounts, give those roles
//   or reset their passwords;
// - nobody blocks, demotes or resets their own account here.
void registerAdminRoutes(DevServer &server)
{
    DemoStore &store = server.store();

    // One page of the users, the framework's paginator shape.
    server.route("GET", QStringLiteral("/admin/users"), [&store](ApiRequest &request) {
        bool ok = false;
        int perPage = request.query.queryItemValue(QStringLiteral("per_page")).toInt(&ok);
        // Missing, non-numeric, zero and negative values become 15, and 5000 is cut to 1000 below.
        if (!ok || perPage <= 0)
            perPage = 15;
        perPage = std::min(perPage, 1000);
        QJsonArray users;
        // Kept in a variable so the rows and the total come from the same list. With 40 users and
        // per_page 15, the reply holds 15 rows and a total of 40, as page 1.
        const QList<DemoUser> all = store.users();
        for (const DemoUser &user : all) {
            if (users.size() < perPage)
                users.append(adminEntry(store, user));
        }
        const QJsonObject page { { QLatin1String("current_page"), 1 },
                                 { QLatin1String("per_page"), perPage },
                                 { QLatin1String("total"), int(all.size()) },
                                 { QLatin1String("data"), users } };
        return ApiReply::ok(page, QStringLiteral("Daftar pengguna"));
    });

    server.route("PUT", QStringLiteral("/admin/users/{id}"), [&store](ApiRequest &request) {
        const std::optional<int> id = idParam(request);
        // A pointer into the store, null for an unknown id. Nothing is written through it until
        // every check below has passed, so a refused request changes no field.
        DemoUser *target = id ? store.editableUser(*id) : nullptr;
        if (!target)
            return userNotFound();
        const DemoUser &actor = *request.user;
        const bool self = actor.id == target->id;
        const bool actorIsDeveloper = actor.role == QLatin1String("developer");
        const QJsonObject input = request.json();

        // The stored value is the default, so a field that is absent or not a string keeps what
        // the account has; an explicit empty string is still refused. Phone and role work the same
        // way.
        const QString name = input.value(QLatin1String("name")).toString(target->name).trimmed();
        if (name.isEmpty())
            return invalid(QStringLiteral("name"), QStringLiteral("Nama wajib diisi."));
        const QString phone = DemoStore::normalisePhone(input.value(QLatin1String("phone_number")).toString(target->phone));
        if (phone.size() < 9)
            return invalid(QStringLiteral("phone_number"), QStringLiteral("Nomor WhatsApp tidak valid."));
        // The account's own number is let through, otherwise saving without changing the phone
        // would fail as a duplicate.
        if (const std::optional<DemoUser> owner = store.userByPhone(phone); owner && owner->id != target->id)
            return invalid(QStringLiteral("phone_number"), QStringLiteral("Nomor WhatsApp sudah dipakai akun lain."));

        const QString role = input.value(QLatin1String("role")).toString(target->role);
        static const QStringList roles { QStringLiteral("member"), QStringLiteral("moderator"),
                                         QStringLiteral("admin"), QStringLiteral("developer") };
        if (!roles.contains(role))
            return invalid(QStringLiteral("role"), QStringLiteral("Role tidak dikenal."));
        // Tests the current and the requested role, so an admin can neither edit another admin nor
        // promote a member to admin. The actor's own account is exempt so that an admin can change
        // their own name; the role check further down still stops them changing their own role.
        if (!actorIsDeveloper && (isAdminOrDeveloper(target->role) || isAdminOrDeveloper(role)) && !self)
            return ApiReply::error(403, QStringLiteral("Hanya developer yang dapat mengubah admin atau developer."),
                                   QStringLiteral("forbidden"));
        // Developer is a role given outside the app: kept, never handed out here.
        if (role == QLatin1String("developer") && target->role != QLatin1String("developer"))
            return ApiReply::error(403, QStringLiteral("Role developer tidak dapat diberikan di sini."),
                                   QStringLiteral("forbidden"));
        // Applies to developers as well, so nobody can lose their own role through this route.
        if (self && role != target->role)
            return ApiReply::error(403, QStringLiteral("Anda tidak dapat mengubah role akun Anda sendiri."),
                                   QStringLiteral("forbidden"));

        // An absent field keeps the current state. Otherwise true or the number 1 blocks, and
        // anything else, null and the text "1" included, unblocks.
        const QJsonValue blockedValue = input.value(QLatin1String("is_blocked"));
        const bool blocked = blockedValue.isUndefined() ? target->blocked
                                                        : (blockedValue.toBool() || blockedValue.toInt() == 1);
        // Unlike the other fields the reason has no stored default, so each save that leaves an
        // account blocked has to send it again.
        const QString reason = input.value(QLatin1String("block_reason")).toString().trimmed();
        if (blocked && self)
            return ApiReply::error(403, QStringLiteral("Anda tidak dapat memblokir akun Anda sendiri."),
                                   QStringLiteral("forbidden"));
        if (blocked && reason.isEmpty())
            return invalid(QStringLiteral("block_reason"), QStringLiteral("Alasan pemblokiran wajib diisi."));

        target->name = name;
        target->phone = phone;
        target->role = role;
        // Has to be worked out before the next line overwrites the old state; after it, the result
        // would be false every time.
        const bool newlyBlocked = blocked && !target->blocked;
        target->blocked = blocked;
        // Unblocking also clears the reason, so no old reason is left on an active account.
        target->blockReason = blocked ? reason : QString();
        // Sessions end only on the change from unblocked to blocked, so re-saving a blocked
        // account does not repeat it.
        if (newlyBlocked)
            store.endSessionsOf(target->id);
        return ApiReply::ok(adminEntry(store, *target), QStringLiteral("Informasi pengguna berhasil disimpan."));
    });

    server.route("POST", QStringLiteral("/admin/users/{id}/reset-password"), [&store](ApiRequest &request) {
        const std::optional<int> id = idParam(request);
        DemoUser *target = id ? store.editableUser(*id) : nullptr;
        if (!target)
            return userNotFound();
        const DemoUser &actor = *request.user;
        // Comes before the role check, so even a developer is sent to the ordinary password change
        // for their own account.
        if (actor.id == target->id)
            return ApiReply::error(403, QStringLiteral("Gunakan menu ganti password untuk akun Anda sendiri."),
                                   QStringLiteral("forbidden"));
        if (isAdminOrDeveloper(target->role) && actor.role != QLatin1String("developer"))
            return ApiReply::error(403, QStringLiteral("Hanya developer yang dapat mereset password admin atau developer."),
                                   QStringLiteral("forbidden"));
        // Issued before the reply data is built, because the expiry is then read from the same
        // account.
        const QString password = store.issueTemporaryPassword(*target);
        const QJsonObject data { { QLatin1String("temporary_password"), password },
                                 { QLatin1String("expires_at"),
                                   target->temporaryPasswordExpiresAt.toString(Qt::ISODate) } };
        return ApiReply::ok(data, QStringLiteral("Password sementara dibuat."));
    });

    server.route("GET", QStringLiteral("/admin/users/{id}/devices"), [&store](ApiRequest &request) {
        const std::optional<int> id = idParam(request);
        // Only the account's existence is checked here; the role rules for editing do not apply to
        // viewing devices.
        if (!id || !store.userById(*id))
            return userNotFound();
        return ApiReply::ok(store.devices().activityJson(*id), QStringLiteral("Aktivitas perangkat"));
    });

    // Accounts made but never signed in (developers only, by the prefix rule).
    server.route("GET", QStringLiteral("/developer/never-logged-in"), [&store](ApiRequest &) {
        QJsonArray accounts;
        for (const DemoUser &user : store.users()) {
            // An invalid date means no sign-in has been recorded; the delete route below uses the
            // same test.
            if (user.lastLoginAt.isValid())
                continue;
            int groupCount = 0;
            // Membership is looked up group by group for each listed user, so the work grows with
            // users times groups.
            for (const DemoGroups::Group &group : store.groups().groups()) {
                if (store.groups().isMember(group.id, user.id))
                    ++groupCount;
            }
            accounts.append(QJsonObject {
                    { QLatin1String("id"), user.id },
                    { QLatin1String("name"), user.name },
                    { QLatin1String("phone"), user.phone },
                    { QLatin1String("created_at"), user.createdAt.toString(Qt::ISODate) },
                    { QLatin1String("active_groups_count"), groupCount },
                    { QLatin1String("pending_invites_count"), 0 },
            });
        }
        return ApiReply::ok(accounts, QStringLiteral("Akun yang belum pernah login"));
    });

    server.route("DELETE", QStringLiteral("/developer/never-logged-in/{id}"), [&store](ApiRequest &request) {
        const std::optional<int> id = idParam(request);
        // The optional holds its own copy of the user, which is why the name can still be used in
        // the reply after the account is removed.
        const std::optional<DemoUser> user = id ? store.userById(*id) : std::nullopt;
        if (!user)
            return userNotFound();
        // Checked again at deletion, since the user may have signed in after the list was fetched.
        if (user->lastLoginAt.isValid())
            return ApiReply::error(422, QStringLiteral("Akun ini pernah login dan tidak dapat dihapus di sini."),
                                   QStringLiteral("has_signed_in"));
        store.removeUser(user->id);
        return ApiReply::ok(QJsonValue(QJsonValue::Null), QStringLiteral("Akun %1 dihapus.").arg(user->name));
    });
}
