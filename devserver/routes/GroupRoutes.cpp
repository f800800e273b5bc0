/*
 * Registers the handlers that list, show, create, edit and leave groups. Reads build JSON from the
 * store, while edits get a pointer to the stored group and write to it directly. Creating and
 * updating gather errors per field and touch the store only when there are none, so a rejected
 * body changes nothing. Both take their start date bounds from the same two helpers, and the
 * settings handlers derive the caller's permissions from one Standing value. The handlers refer to
 * the store by reference, so it must outlive them.
 */
#include "Routes.h"

#include "DemoChat.h"
#include "DevServer.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QRegularExpression>

#include <cmath>

namespace {

// Looks at the global role alone; membership of a group plays no part.
bool isStaff(const DemoUser &user)
{
    return user.role == QLatin1String("admin") || user.role == QLatin1String("developer");
}

/// The fewest days between today and a new group's start.
int startMinDays(const DemoStore &store)
{
    // Without the parameter the minimum is 1 day. Its value may be a number or text: 3 and "3"
    // both give 3, while text that is not a number gives 0, which lets a group start today.
    const std::optional<QJsonObject> parameter = store.systemParameter(QStringLiteral("group_start_min_days"));
    if (!parameter)
        return 1;
    const QJsonValue value = parameter->value(QLatin1String("value"));
    return value.isDouble() ? value.toInt() : value.toString().toInt();
}

/// The last start day a new group may choose: the same day next month
/// (running over when that month is shorter), plus 5 days.
QDate latestStart(const QDate &today)
{
    // Counting on from the first of next month avoids building a date that does not exist. 31
    // January 2025 gives 1 February plus 35 days, which is 8 March; 10 December 2025 rolls over
    // the year to 15 January 2026.
    const int month = today.month() == 12 ? 1 : today.month() + 1;
    const int year = today.month() == 12 ? today.year() + 1 : today.year();
    return QDate(year, month, 1).addDays(today.day() - 1 + 5);
}

} // namespace

namespace {
// Declared ahead because registerGroupRoutes calls it, while its body follows further down with
// the helpers it uses. Both unnamed namespace blocks are the same namespace within this source
// file.
void registerGroupSettingsRoutes(DevServer &server);
} // namespace

// The group list by scope, one group's summary, and group creation.
void registerGroupRoutes(DevServer &server, std::shared_ptr<DemoChat> chat)
{
    DemoStore &store = server.store();
    // The settings routes are registered from here, so a caller of registerGroupRoutes gets them
    // as well.
    registerGroupSettingsRoutes(server);

    // "mine": the groups the user belongs to or has left; "all": every
    // group, for admins and developers only.
    server.route("GET", QStringLiteral("/groups"), [&store, chat](ApiRequest &request) {
        // A missing or empty scope passes the check and behaves like "mine", since only "all" is
        // tested for afterwards.
        const QString scope = request.query.queryItemValue(QStringLiteral("scope"));
        if (!scope.isEmpty() && scope != QLatin1String("mine") && scope != QLatin1String("all")) {
            return ApiReply::error(422, QStringLiteral("Scope tidak dikenal."), QStringLiteral("validation_failed"),
                                   { { QStringLiteral("scope"), QJsonArray { QStringLiteral("Scope tidak dikenal.") } } });
        }
        const bool all = scope == QLatin1String("all");
        if (all && !isStaff(*request.user)) {
            return ApiReply::error(403, QStringLiteral("Hanya admin yang dapat melihat semua grup."),
                                   QStringLiteral("forbidden"));
        }
        const int userId = request.user->id;
        QJsonArray list;
        for (const DemoGroups::Group &group : store.groups().groups()) {
            // Blocking takes a user out of both sets, so a blocked user does not find the group
            // under "mine". With "all" the filter is skipped, whether or not the admin belongs to
            // the group.
            if (!all && !group.members.contains(userId) && !group.leftMembers.contains(userId))
                continue;
            QJsonObject entry = store.groups().listEntry(group, userId);
            // A member's count follows the chat's read marks; others have none.
            entry.insert(QStringLiteral("unread_chat_count"),
                         group.members.contains(userId) ? chat->unreadCount(store, group.id, userId) : 0);
            list.append(entry);
        }
        return ApiReply::ok(list);
    });

    // One group with its people and the caller's rights in it: for its
    // members, those who left or were removed, invitees, admins and
    // developers, and anyone holding its current join code ("join_code",
    // with or without the hyphen). Blocked users and everyone else get 403.
    server.route("GET", QStringLiteral("/groups/{id}"), [&store](ApiRequest &request) {
        bool ok = false;
        const int id = request.param(QStringLiteral("id")).toInt(&ok);
        // This optional holds a Group of its own, so changes to it would not reach the store; the
        // editing handlers use editableGroup instead.
        const std::optional<DemoGroups::Group> group = ok ? store.groups().group(id) : std::nullopt;
        if (!group)
            return ApiReply::error(404, QStringLiteral("Grup tidak ditemukan."), QStringLiteral("group_not_found"));
        const int userId = request.user->id;
        // Runs before the join code is looked at, so a valid code does not let a blocked user in.
        // Admins and developers pass even when blocked.
        if (!isStaff(*request.user) && group->isBlocked(userId))
            return ApiReply::error(403, QStringLiteral("Anda diblokir dari grup ini."), QStringLiteral("forbidden"));
        // Typed codes are brought to one form: "ab-12 " becomes "AB12". The stored code is
        // compared as it is, so it has to be in upper case and without hyphens to match.
        const QString code = request.query.queryItemValue(QStringLiteral("join_code"))
                                     .remove(QLatin1Char('-')).trimmed().toUpper();
        // The empty test keeps a request without a code from matching a group whose code is empty.
        // A single-use code counts while usedBy is 0 and afterwards for the user who used it: with
        // usedBy 7, user 7 still gets in and user 8 does not.
        const bool holdsCode = !code.isEmpty() && code == group->joinCode.code
                && (!group->joinCode.singleUse || group->joinCode.usedBy == 0 || group->joinCode.usedBy == userId);
        if (!isStaff(*request.user) && !group->members.contains(userId) && !group->leftMembers.contains(userId)
            && !group->isInvited(userId) && !holdsCode) {
            return ApiReply::error(403, QStringLiteral("Anda bukan anggota grup ini."), QStringLiteral("forbidden"));
        }
        // Gives detailRecord access to accounts by id, as the group refers to its people by
        // number.
        const auto lookup = [&store](int user) { return store.userById(user); };
        return ApiReply::ok(store.groups().detailRecord(*group, *request.user, lookup));
    });

    // The roles are handed to route; the handler itself does not check the caller's role again.
    server.route("POST", QStringLiteral("/groups"), { QStringLiteral("admin"), QStringLiteral("developer"),
                                                      QStringLiteral("moderator") },
                 [&store](ApiRequest &request) {
        // Static, so the pattern is compiled once and not for every request. It insists on four,
        // two and two digits, which rules out forms such as 2025-3-1.
        static const QRegularExpression isoDate(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
        const QJsonObject body = request.json();
        const QString name = body.value(QLatin1String("name")).toString().trimmed();
        const QJsonValue descriptionValue = body.value(QLatin1String("description"));
        // A description that is not a string, null included, counts as empty and is accepted,
        // because the field is optional.
        const QString description = descriptionValue.isString() ? descriptionValue.toString().trimmed() : QString();
        const QString startText = body.value(QLatin1String("start_date")).toString();

        QJsonObject errors;
        // Keeps the first message for a field and ignores later ones. Messages sit in arrays, the
        // shape the error reply uses for its field errors.
        const auto fail = [&errors](const QString &field, const QString &message) {
            if (!errors.contains(field))
                errors.insert(field, QJsonArray { message });
        };
        if (name.isEmpty())
            fail(QStringLiteral("name"), QStringLiteral("Nama grup wajib diisi."));
        else if (name.size() > 100)
            fail(QStringLiteral("name"), QStringLiteral("Nama grup paling banyak 100 karakter."));
        if (description.size() > 1000)
            fail(QStringLiteral("description"), QStringLiteral("Deskripsi paling banyak 1000 karakter."));

        // The pattern checks the form and fromString the calendar: 2025-02-30 passes the first and
        // yields an invalid date from the second.
        const QDate start = isoDate.match(startText).hasMatch() ? QDate::fromString(startText, Qt::ISODate) : QDate();
        const QDate today = QDate::currentDate();
        const int minDays = startMinDays(store);
        // The order matters: empty and invalid input must be sorted out before the date is
        // compared. With a minimum of 1 day and today being 10 March, the range runs from 11 March
        // to 15 April, both included.
        if (startText.isEmpty()) {
            fail(QStringLiteral("start_date"), QStringLiteral("Tanggal mulai wajib diisi."));
        } else if (!start.isValid()) {
            fail(QStringLiteral("start_date"), QStringLiteral("Tanggal mulai tidak valid."));
        } else if (start < today.addDays(minDays)) {
            fail(QStringLiteral("start_date"),
                 QStringLiteral("Tanggal mulai paling cepat %1 hari dari hari ini.").arg(minDays));
        } else if (start > latestStart(today)) {
            fail(QStringLiteral("start_date"), QStringLiteral("Tanggal mulai terlalu jauh."));
        }
        if (!errors.isEmpty()) {
            // QJsonObject keeps its keys sorted, so the headline message is the alphabetically
            // first field's, not that of the check that failed first: with errors in name and
            // description, the description's message is shown.
            const QString first = errors.begin().value().toArray().first().toString();
            return ApiReply::error(422, first, QStringLiteral("validation_failed"), errors);
        }

        // The caller's id goes along with the new group. The group is then read back by its new
        // id, and the result is dereferenced without a test, so this relies on addGroup returning
        // an id that group() finds.
        const int id = store.groups().addGroup(name, description, start, request.user->id);
        return ApiReply::ok(store.groups().listEntry(*store.groups().group(id), request.user->id),
                            QStringLiteral("Grup berhasil dibuat."), 201);
    });
}

namespace {

/// Whether a JSON value is a whole number.
bool isWholeNumber(const QJsonValue &value)
{
    // 5 and 5.0 pass; 2.5, the string "5" and 1e9 do not. The size limit keeps accepted values
    // within an int, so toInt afterwards is exact. Negative numbers pass, which is why callers
    // test the lower bound themselves.
    return value.isDouble() && value.toDouble() == std::floor(value.toDouble()) && std::abs(value.toDouble()) < 1e9;
}

/// The caller's standing in one group, as the permission flags of the
/// group record work it out.
struct Standing
{
    bool staff = false;
    // Set from ownerId alone, so unlike manager it does not depend on membership.
    bool owner = false;
    bool member = false;
    bool manager = false; // owner, group moderator or global moderator, while a member
    bool open = false;    // neither archived nor left by the caller
};

// A snapshot of the group and user at the time of the call; it does not follow later changes to
// the group.
Standing standingIn(const DemoGroups::Group &group, const DemoUser &user)
{
    Standing standing;
    standing.staff = isStaff(user);
    standing.owner = group.ownerId == user.id;
    standing.member = group.members.contains(user.id);
    // Membership is required first: a global moderator who is not in the group is no manager of
    // it, whereas one who joined as a plain member is.
    standing.manager = standing.member
            && (standing.owner || group.members.value(user.id) == QLatin1String("moderator")
                || user.role == QLatin1String("moderator"));
    // An archived group is closed to everyone, while leaving closes it just for the user who left.
    standing.open = !group.archived && !group.leftMembers.contains(user.id);
    return standing;
}

ApiReply groupNotFound()
{
    return ApiReply::error(404, QStringLiteral("Grup tidak ditemukan."), QStringLiteral("group_not_found"));
}

// Editing a group's settings, its invite policy, and leaving it.
void registerGroupSettingsRoutes(DevServer &server)
{
    DemoStore &store = server.store();

    // The owner, the group's moderators, global moderators who belong to
    // it, admins and developers edit; only the owner renames. A start date
    // that has come keeps; a new one lies within the creation bounds.
    server.route("PUT", QStringLiteral("/groups/{id}/update"), [&store](ApiRequest &request) {
        // An id that is not a number reads as 0 and goes through the same lookup; a null result
        // becomes the 404.
        DemoGroups::Group *group = store.groups().editableGroup(request.param(QStringLiteral("id")).toInt());
        if (!group)
            return groupNotFound();
        const Standing standing = standingIn(*group, *request.user);
        // open is required of admins and developers too, so they cannot edit an archived group or
        // one they have left.
        if (!standing.open || !(standing.staff || standing.manager)) {
            return ApiReply::error(403, QStringLiteral("Anda tidak berhak mengubah pengaturan grup ini."),
                                   QStringLiteral("forbidden"));
        }
        static const QRegularExpression isoDate(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
        const QJsonObject body = request.json();
        // A missing name keeps the current one. A name that is present but not a string reads as
        // empty and counts as a change.
        const QString name = body.contains(QLatin1String("name"))
                ? body.value(QLatin1String("name")).toString().trimmed() : group->name;
        // Comparing with the stored name lets moderators send the whole form back as long as the
        // name is unchanged. This 403 comes before the field checks, so a moderator's invalid new
        // name is refused for lack of rights.
        if (name != group->name && !standing.owner) {
            return ApiReply::error(403, QStringLiteral("Hanya pembuat grup yang dapat mengubah nama grup."),
                                   QStringLiteral("forbidden"));
        }
        const QJsonValue descriptionValue = body.value(QLatin1String("description"));
        // Three cases: a string is trimmed and used, a missing key keeps the old text, and null or
        // another type clears it.
        const QString description = descriptionValue.isString() ? descriptionValue.toString().trimmed()
                                                                : (descriptionValue.isUndefined() ? group->description
                                                                                                  : QString());
        const QJsonValue startValue = body.value(QLatin1String("start_date"));
        const QJsonValue maxValue = body.value(QLatin1String("max_member"));
        const QJsonValue windowValue = body.value(QLatin1String("member_join_window_days"));

        QJsonObject errors;
        const auto fail = [&errors](const QString &field, const QString &message) {
            if (!errors.contains(field))
                errors.insert(field, QJsonArray { message });
        };
        if (name.isEmpty())
            fail(QStringLiteral("name"), QStringLiteral("Nama grup wajib diisi."));
        else if (name.size() > 100)
            fail(QStringLiteral("name"), QStringLiteral("Nama grup paling banyak 100 karakter."));
        if (description.size() > 1000)
            fail(QStringLiteral("description"), QStringLiteral("Deskripsi paling banyak 1000 karakter."));

        // Starts from the stored date, so a body without start_date neither changes nor checks it.
        QDate start = group->startDate;
        if (!startValue.isUndefined()) {
            const QString startText = startValue.toString();
            const QDate asked = isoDate.match(startText).hasMatch() ? QDate::fromString(startText, Qt::ISODate)
                                                                    : QDate();
            const QDate today = QDate::currentDate();
            const int minDays = startMinDays(store);
            // null reads as empty text here, so unlike the limits below a start date cannot be
            // cleared by sending null.
            if (startText.isEmpty()) {
                fail(QStringLiteral("start_date"), QStringLiteral("Tanggal mulai wajib diisi."));
            } else if (!asked.isValid()) {
                fail(QStringLiteral("start_date"), QStringLiteral("Tanggal mulai tidak valid."));
            } else if (asked != group->startDate) {
                if (group->startDate.isValid() && group->startDate <= today) {
                    fail(QStringLiteral("start_date"),
                         QStringLiteral("Tanggal mulai tidak bisa diubah setelah bacaan dimulai."));
                } else if (asked < today.addDays(minDays)) {
                    fail(QStringLiteral("start_date"),
                         QStringLiteral("Tanggal mulai paling cepat %1 hari dari hari ini.").arg(minDays));
                } else if (asked > latestStart(today)) {
                    fail(QStringLiteral("start_date"), QStringLiteral("Tanggal mulai terlalu jauh."));
                }
            }
            // May assign an invalid or refused date, but in those cases errors is not empty and
            // the handler returns before start is stored.
            start = asked;
        }

        // A missing key keeps the limit, null removes it and a whole number from 1 up sets it.
        std::optional<int> maxMember = group->maxMember;
        if (!maxValue.isUndefined()) {
            maxMember.reset();
            if (!maxValue.isNull() && (!isWholeNumber(maxValue) || maxValue.toInt() < 1)) {
                fail(QStringLiteral("max_member"), QStringLiteral("Maksimal anggota minimal 1."));
            } else if (!maxValue.isNull()) {
                maxMember = maxValue.toInt();
                // The limit may equal the current size but not fall below it: with 12 members, 12
                // is accepted and 10 is refused with 12 named in the message.
                if (*maxMember < group->members.size()) {
                    fail(QStringLiteral("max_member"),
                         QStringLiteral("Maksimal anggota tidak boleh kurang dari jumlah anggota saat ini (%1).")
                                 .arg(group->members.size()));
                }
            }
        }
        // Works like max_member, except that 0 is a valid value and differs from null, which
        // leaves the setting empty.
        std::optional<int> joinWindow = group->joinWindowDays;
        if (!windowValue.isUndefined()) {
            joinWindow.reset();
            if (!windowValue.isNull() && (!isWholeNumber(windowValue) || windowValue.toInt() < 0))
                fail(QStringLiteral("member_join_window_days"), QStringLiteral("Jumlah hari minimal 0."));
            else if (!windowValue.isNull())
                joinWindow = windowValue.toInt();
        }
        // Up to this point only local variables have changed. The assignments below must stay
        // after this return, or a body with one bad field would be half applied.
        if (!errors.isEmpty()) {
            const QString first = errors.begin().value().toArray().first().toString();
            return ApiReply::error(422, first, QStringLiteral("validation_failed"), errors);
        }

        group->name = name;
        // Stores a null QString for empty text, so clearing with "" and clearing with null leave
        // the same value.
        group->description = description.isEmpty() ? QString() : description;
        group->startDate = start;
        group->maxMember = maxMember;
        group->joinWindowDays = joinWindow;
        const auto lookup = [&store](int user) { return store.userById(user); };
        // Built after the assignments, so the reply shows the new settings.
        return ApiReply::ok(store.groups().detailRecord(*group, *request.user, lookup),
                            QStringLiteral("Pengaturan grup berhasil diperbarui."));
    });

    // Who may invite: the owner, admins and developers decide.
    server.route("PUT", QStringLiteral("/groups/{id}/invite-policy"), [&store](ApiRequest &request) {
        DemoGroups::Group *group = store.groups().editableGroup(request.param(QStringLiteral("id")).toInt());
        if (!group)
            return groupNotFound();
        const Standing standing = standingIn(*group, *request.user);
        // Narrower than the settings update: a moderator of the group who is not its owner is
        // refused here.
        if (!standing.open || !(standing.owner || standing.staff)) {
            return ApiReply::error(403, QStringLiteral("Hanya pembuat grup, admin, atau developer yang bisa mengubah ini."),
                                   QStringLiteral("forbidden"));
        }
        const QString policy = request.json().value(QLatin1String("invite_policy")).toString();
        // A missing policy reads as empty text and is refused as well, so the stored policy is
        // replaced only by one of these two words.
        if (policy != QLatin1String("moderators") && policy != QLatin1String("members")) {
            const QString message = QStringLiteral("Kebijakan undangan tidak dikenal.");
            return ApiReply::error(422, message, QStringLiteral("validation_failed"),
                                   { { QStringLiteral("invite_policy"), QJsonArray { message } } });
        }
        group->invitePolicy = policy;
        return ApiReply::ok(QJsonObject { { QStringLiteral("invite_policy"), policy } },
                            QStringLiteral("Kebijakan undangan berhasil diperbarui."));
    });

    // Any active member but the owner leaves; what they read stays theirs.
    server.route("POST", QStringLiteral("/groups/{id}/leave"), [&store](ApiRequest &request) {
        DemoGroups::Group *group = store.groups().editableGroup(request.param(QStringLiteral("id")).toInt());
        if (!group)
            return groupNotFound();
        const int userId = request.user->id;
        // Tested before membership, so the owner gets this message regardless of the state of the
        // group.
        if (group->ownerId == userId) {
            return ApiReply::error(403, QStringLiteral("Pembuat grup tidak bisa keluar dari grup."),
                                   QStringLiteral("forbidden"));
        }
        if (!group->members.contains(userId))
            return ApiReply::error(403, QStringLiteral("Anda bukan anggota grup ini."), QStringLiteral("forbidden"));
        // Archiving freezes the membership too: those who are in an archived group cannot leave
        // it.
        if (group->archived)
            return ApiReply::error(403, QStringLiteral("Grup ini sudah diarsipkan."), QStringLiteral("forbidden"));
        // From here on the records must change together. Being in leftMembers keeps the group in
        // the user's "mine" list and its details readable, while leaving members ends the unread
        // count.
        group->members.remove(userId);
        group->invitedBy.remove(userId);
        group->leftMembers.insert(userId);
        // Drops older entries so that the one appended below is the user's only one, even after
        // leaving and joining several times.
        group->people.removeIf([userId](const DemoGroups::Person &entry) { return entry.userId == userId; });
        DemoGroups::Person person;
        person.userId = userId;
        person.status = QStringLiteral("inactive");
        // "left" sets this exit apart from a removal by someone else, which is stored as "removed"
        // along with who did it.
        person.exitType = QStringLiteral("left");
        person.leftAt = QDateTime::currentDateTimeUtc();
        group->people.append(person);
        return ApiReply::ok(QJsonValue(QJsonValue::Null), QStringLiteral("Anda telah keluar dari grup."));
    });
}

} // namespace
