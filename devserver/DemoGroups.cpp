/*
 * Holds the groups in memory, loads them from JSON and answers who belongs to them and what a
 * caller may do there. Loading builds a whole new set and swaps it in at the end; later changes go
 * through pointers to the stored groups. A user is either in a group's members or described by an
 * entry in its people list, and admit() moves them from the second to the first. Rights combine
 * the caller's account role, their role in the group and whether the group is still open to them;
 * the detail record and the static rights methods apply the same rules.
 */
#include "DemoGroups.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>

// Fills a local map and assigns it to m_groups at the very end, so a bad entry returns false and
// leaves the groups loaded before untouched. An empty list succeeds and leaves no groups.
bool DemoGroups::loadJson(const QJsonArray &list, QString *error)
{
    static const QRegularExpression codePattern(QStringLiteral("^[A-Z0-9]{8}$"));
    QMap<int, Group> groups;
    for (const QJsonValue &value : list) {
        const QJsonObject object = value.toObject();
        Group group;
        group.id = object.value(QLatin1String("id")).toInt();
        group.name = object.value(QLatin1String("name")).toString();
        // Without a text the description stays null, which listEntry passes on as JSON null.
        const QJsonValue description = object.value(QLatin1String("description"));
        if (description.isString())
            group.description = description.toString();
        group.ownerId = object.value(QLatin1String("owner_id")).toInt();
        group.joinOpen = object.value(QLatin1String("join_open")).toBool(true);
        // Makes the owner a member even when "members" leaves them out. An entry there with the
        // owner's id replaces this role.
        group.members.insert(group.ownerId, QStringLiteral("owner"));
        for (const QJsonValue &member : object.value(QLatin1String("members")).toArray()) {
            const QJsonObject entry = member.toObject();
            const int userId = entry.value(QLatin1String("user_id")).toInt();
            group.members.insert(userId, entry.value(QLatin1String("role")).toString(QStringLiteral("member")));
            // With no "invited_by" the map has no entry, so the lookup in detailRecord yields 0
            // and names the inviter as "Owner".
            if (entry.contains(QLatin1String("invited_by")))
                group.invitedBy.insert(userId, entry.value(QLatin1String("invited_by")).toInt());
        }
        // Former members, invitees and blocked users; "days_ago" dates the
        // exit from the day the data is loaded.
        for (const QJsonValue &value : object.value(QLatin1String("people")).toArray()) {
            const QJsonObject entry = value.toObject();
            Person person;
            person.userId = entry.value(QLatin1String("user_id")).toInt();
            person.status = entry.value(QLatin1String("status")).toString();
            person.exitType = entry.value(QLatin1String("exit_type")).toString();
            // A block overrides whatever exit type the data gives, so the two fields can't
            // disagree.
            if (person.status == QLatin1String("blocked"))
                person.exitType = QStringLiteral("blocked");
            person.exitedBy = entry.value(QLatin1String("exited_by")).toInt();
            person.invitedBy = entry.value(QLatin1String("invited_by")).toInt();
            // A value of 3 gives 09:30 UTC three days before today's local date. Without the key,
            // leftAt isn't set.
            if (entry.contains(QLatin1String("days_ago"))) {
                person.leftAt = QDateTime(QDate::currentDate().addDays(-entry.value(QLatin1String("days_ago")).toInt()),
                                          QTime(9, 30), Qt::UTC);
            }
            // An invitee's "expires_offset_minutes" dates the invitation's
            // end from the moment the data is loaded; without it, the
            // invitation is open for the usual days.
            if (person.status == QLatin1String("pending")) {
                // An offset of 90 ends the invitation 5400 seconds from now, and -5 makes one that
                // ran out 300 seconds ago. The 60LL keeps the product in 64 bits, so a large
                // offset can't overflow an int.
                const QDateTime loaded = QDateTime::currentDateTimeUtc();
                person.expiresAt = entry.contains(QLatin1String("expires_offset_minutes"))
                        ? loaded.addSecs(60LL * entry.value(QLatin1String("expires_offset_minutes")).toInt())
                        : loaded.addDays(invitationDays);
            }
            const bool known = person.status == QLatin1String("pending") || person.status == QLatin1String("blocked")
                    || person.status == QLatin1String("inactive");
            // Relies on "members" having been read already: someone listed in both places would be
            // a member and a former or blocked one at once. One bad person fails the whole load.
            if (person.userId <= 0 || !known || group.members.contains(person.userId)) {
                if (error) {
                    *error = QStringLiteral("group %1: a person needs a user id, a known status and no membership")
                                     .arg(group.id);
                }
                return false;
            }
            group.people.append(person);
            // Whoever left or was removed still reads the group's past.
            if (person.status == QLatin1String("inactive"))
                group.leftMembers.insert(person.userId);
        }
        // A missing or empty policy keeps the default from Group.
        const QString policy = object.value(QLatin1String("invite_policy")).toString();
        if (!policy.isEmpty())
            group.invitePolicy = policy;
        // Both limits stay unset unless the data holds a number, and detailRecord then reports
        // null for them.
        if (object.value(QLatin1String("max_member")).isDouble())
            group.maxMember = object.value(QLatin1String("max_member")).toInt();
        if (object.value(QLatin1String("member_join_window_days")).isDouble())
            group.joinWindowDays = object.value(QLatin1String("member_join_window_days")).toInt();
        // Relative to today, so demo data doesn't age; a negative offset gives a group whose
        // closing day has passed.
        if (object.contains(QLatin1String("closes_offset_days")))
            group.closesOn = QDate::currentDate().addDays(object.value(QLatin1String("closes_offset_days")).toInt());
        // A fixed "start_date" wins over the offset, and the offset isn't tried when that text
        // fails to parse. With no valid date, listEntry leaves the field out.
        const QJsonValue start = object.value(QLatin1String("start_date"));
        if (start.isString())
            group.startDate = QDate::fromString(start.toString(), Qt::ISODate);
        else if (object.contains(QLatin1String("start_offset_days")))
            group.startDate = QDate::currentDate().addDays(object.value(QLatin1String("start_offset_days")).toInt());
        group.active = object.value(QLatin1String("is_active")).toBool(true);
        group.archived = object.value(QLatin1String("is_archived")).toBool(false);
        // A short form for people who left: the bare id is enough. It runs after "people" so that
        // an entry given there with its own date and exit type is kept; only ids without one get a
        // record, dated 18:00 UTC seven days ago.
        for (const QJsonValue &left : object.value(QLatin1String("left_members")).toArray()) {
            group.leftMembers.insert(left.toInt());
            if (!group.person(left.toInt())) {
                Person person;
                person.userId = left.toInt();
                person.status = QStringLiteral("inactive");
                person.exitType = QStringLiteral("left");
                person.leftAt = QDateTime(QDate::currentDate().addDays(-7), QTime(18, 0), Qt::UTC);
                group.people.append(person);
            }
        }
        group.extraMembers = object.value(QLatin1String("extra_member_count")).toInt();
        // JSON keys are text, so the user ids are converted back to numbers here.
        const QJsonObject unread = object.value(QLatin1String("unread_chat")).toObject();
        for (auto it = unread.begin(); it != unread.end(); ++it)
            group.unreadChat.insert(it.key().toInt(), it.value().toInt());
        const QJsonObject code = object.value(QLatin1String("join_code")).toObject();
        group.joinCode.code = code.value(QLatin1String("code")).toString();
        group.joinCode.singleUse = code.value(QLatin1String("single_use")).toBool();
        group.joinCode.usesCount = code.value(QLatin1String("uses_count")).toInt();
        group.joinCode.usedBy = code.value(QLatin1String("used_by")).toInt();
        // Checks the entry before it enters the map. A join code of eight capitals or digits is
        // required, and the lookup in the local map catches an id used twice within the same list.
        if (group.id <= 0 || group.name.isEmpty() || group.ownerId <= 0
            || !codePattern.match(group.joinCode.code).hasMatch() || groups.contains(group.id)) {
            if (error) {
                *error = QStringLiteral("group entry lacks id, name, owner or a valid join code, or repeats an id: %1")
                                 .arg(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
            }
            return false;
        }
        groups.insert(group.id, group);
    }
    m_groups = groups;
    return true;
}

// Returns a copy, so changing it has no effect on the stored group; editableGroup() is the way to
// change one.
std::optional<DemoGroups::Group> DemoGroups::group(int id) const
{
    const auto it = m_groups.constFind(id);
    if (it == m_groups.cend())
        return std::nullopt;
    return *it;
}

// Edits through this pointer take effect at once. It is null for an unknown id and must not be
// kept across loadJson(), which replaces the whole map.
DemoGroups::Group *DemoGroups::editableGroup(int id)
{
    const auto it = m_groups.find(id);
    return it == m_groups.end() ? nullptr : &*it;
}

// Compares the stored form exactly: eight characters in upper case without the dash displayCode()
// adds. Groups are searched in order of id.
DemoGroups::Group *DemoGroups::groupByCode(const QString &code)
{
    for (Group &group : m_groups) {
        if (group.joinCode.code == code)
            return &group;
    }
    return nullptr;
}

bool DemoGroups::isMember(int groupId, int userId) const
{
    const auto it = m_groups.constFind(groupId);
    return it != m_groups.cend() && it->members.contains(userId);
}

// Asks for the role within the group alone. Account roles, the invite policy and archiving are
// weighed in peopleRights() instead. Someone who isn't a member has an empty role and gets false.
bool DemoGroups::mayInvite(int groupId, int userId) const
{
    const auto it = m_groups.constFind(groupId);
    if (it == m_groups.cend())
        return false;
    const QString role = it->members.value(userId);
    return role == QLatin1String("owner") || role == QLatin1String("moderator");
}

// Gives the group a new code and starts its use count afresh, leaving the single-use setting as it
// was. An unknown group yields an empty string.
QString DemoGroups::regenerateCode(int groupId)
{
    // 32 characters without I, O, 0 and 1, which are easily confused when read aloud or typed.
    // Each of them passes the pattern in loadJson.
    static const QString alphabet = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZ23456789");
    Group *group = editableGroup(groupId);
    if (!group)
        return {};
    QString code;
    // Draws again while any group holds the code. The group's own old code is still in place
    // during the search, so the new one differs from it too.
    do {
        code.clear();
        for (int i = 0; i < 8; ++i)
            code.append(alphabet.at(QRandomGenerator::global()->bounded(int(alphabet.size()))));
    } while (groupByCode(code));
    group->joinCode.code = code;
    group->joinCode.usesCount = 0;
    group->joinCode.usedBy = 0;
    return code;
}

int DemoGroups::addGroup(const QString &name, const QString &description, const QDate &start, int ownerId)
{
    Group group;
    // The map is sorted by id, so its last key is the highest: with groups 3 and 7 the new one
    // becomes 8.
    group.id = m_groups.isEmpty() ? 1 : m_groups.lastKey() + 1;
    group.name = name;
    group.description = description;
    group.ownerId = ownerId;
    group.members.insert(ownerId, QStringLiteral("owner"));
    group.startDate = start;
    // The insert has to come first, since regenerateCode() finds the group by id. It sets the code
    // on the stored group, not on this local one.
    m_groups.insert(group.id, group);
    regenerateCode(group.id);
    return group.id;
}

QJsonObject DemoGroups::listEntry(const Group &group, int userId) const
{
    // Counts the moderator role given within the group. The owner and account-wide moderators
    // aren't included, although detailRecord lists them among its moderators.
    int moderators = 0;
    for (const QString &role : group.members) {
        if (role == QLatin1String("moderator"))
            ++moderators;
    }
    // The member count adds people who exist only as a number: 3 stored members and 40 extra give
    // 43. An archived group is reported as inactive even when its own active flag is set.
    QJsonObject entry {
        { QStringLiteral("id"), group.id },
        { QStringLiteral("name"), group.name },
        { QStringLiteral("description"),
          group.description.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(group.description) },
        { QStringLiteral("member_count"), int(group.members.size()) + group.extraMembers },
        { QStringLiteral("moderator_count"), moderators },
        { QStringLiteral("is_owner"), group.ownerId == userId },
        { QStringLiteral("is_member"), group.members.contains(userId) },
        { QStringLiteral("is_active"), group.active && !group.archived },
        { QStringLiteral("has_left"), group.leftMembers.contains(userId) },
        { QStringLiteral("is_archived"), group.archived },
        { QStringLiteral("unread_chat_count"), group.unreadChat.value(userId) },
    };
    if (group.startDate.isValid())
        entry.insert(QStringLiteral("start_date"), group.startDate.toString(Qt::ISODate));
    return entry;
}

// Splits after the fourth character for reading: ABCD2345 becomes ABCD-2345.
QString DemoGroups::displayCode(const QString &code)
{
    return code.left(4) + QLatin1Char('-') + code.mid(4);
}

// Finds the record of someone who left, was blocked or is invited; current members normally have
// none. The pointer goes into the people list and is good until that list changes.
const DemoGroups::Person *DemoGroups::Group::person(int userId) const
{
    for (const Person &entry : people) {
        if (entry.userId == userId)
            return &entry;
    }
    return nullptr;
}

bool DemoGroups::Group::isBlocked(int userId) const
{
    const Person *entry = person(userId);
    return entry && entry->status == QLatin1String("blocked");
}

// The status alone decides, so an invitation past its expiresAt still counts here.
bool DemoGroups::Group::isInvited(int userId) const
{
    const Person *entry = person(userId);
    return entry && entry->status == QLatin1String("pending");
}

// Also gives an existing member a new role. Removing the old records keeps a user from being a
// member and a former one at once; it drops an invitation or a block as well, so check isBlocked()
// and read invitedBy before the call.
void DemoGroups::Group::admit(int userId, const QString &role)
{
    members.insert(userId, role);
    leftMembers.remove(userId);
    people.removeIf([userId](const Person &entry) { return entry.userId == userId; });
}

namespace {

// Staff are those whose account role carries rights in groups they don't belong to. Account-wide
// moderators aren't among them: they need membership.
bool isStaffRole(const QString &role)
{
    return role == QLatin1String("admin") || role == QLatin1String("developer");
}

QJsonValue textOrNull(const QString &text)
{
    return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

QJsonValue dateTimeOrNull(const QDateTime &moment)
{
    return moment.isValid() ? QJsonValue(moment.toUTC().toString(Qt::ISODate)) : QJsonValue(QJsonValue::Null);
}

} // namespace

// Builds the group page for one caller: the list entry, extended by the people and by what this
// caller may do. The lookup supplies names, pictures and account roles; a user it doesn't find has
// a null name and counts as a plain member.
QJsonObject DemoGroups::detailRecord(const Group &group, const DemoUser &caller, const UserLookup &userById) const
{
    const auto nameOf = [&userById](int userId) {
        const std::optional<DemoUser> user = userById(userId);
        return user ? user->name : QString();
    };
    const auto globalRole = [&userById](int userId) {
        const std::optional<DemoUser> user = userById(userId);
        return user ? user->role : QStringLiteral("member");
    };

    const bool staff = isStaffRole(caller.role);
    const bool owner = group.ownerId == caller.id;
    const bool member = group.members.contains(caller.id);
    const QString groupRole = group.members.value(caller.id);
    // A global moderator moderates every group they belong to.
    const bool manager = member
            && (owner || groupRole == QLatin1String("moderator") || caller.role == QLatin1String("moderator"));
    const bool hasLeft = group.leftMembers.contains(caller.id);
    // Gates the rights below. Once the group is archived or the caller has left it, even staff get
    // none of them.
    const bool open = !group.archived && !hasLeft;

    // Staff see their account role and an owner appears as moderator. Callers who don't belong to
    // the group are also told "member"; is_member from listEntry tells them apart.
    QString currentRole = QStringLiteral("member");
    if (staff)
        currentRole = caller.role;
    else if (manager)
        currentRole = QStringLiteral("moderator");

    // What a person's role is and where it comes from.
    const auto roleOf = [&](int userId) -> std::pair<QString, QString> {
        // The owner is settled first, then account roles, then the role in the group. An
        // account-wide moderator who is a plain member here thus gets "moderator" with source
        // "global".
        const QString global = globalRole(userId);
        if (userId == group.ownerId)
            return { isStaffRole(global) ? global : QStringLiteral("moderator"), QStringLiteral("owner") };
        if (isStaffRole(global) || global == QLatin1String("moderator"))
            return { global, QStringLiteral("global") };
        return { group.members.value(userId, QStringLiteral("member")), QStringLiteral("group") };
    };
    const auto mayModerate = [&](int userId) {
        // Nobody acts on themselves, on the owner or on someone outside the members, whatever
        // their role.
        if (!open || userId == caller.id || userId == group.ownerId || !group.members.contains(userId))
            return false;
        const QString targetRole = roleOf(userId).first;
        if (staff || (owner && member)) {
            // Only developers act on admins and developers.
            return !isStaffRole(targetRole) || caller.role == QLatin1String("developer");
        }
        // Moderators act on plain members but not on each other; the owner and staff were answered
        // above.
        return manager && targetRole == QLatin1String("member");
    };
    const auto userFields = [&](int userId) {
        const std::optional<DemoUser> user = userById(userId);
        return QJsonObject {
            { QStringLiteral("user_id"), userId },
            { QStringLiteral("name"), user ? QJsonValue(user->name) : QJsonValue(QJsonValue::Null) },
            { QStringLiteral("profile_picture"),
              user && !user->profilePicture.isEmpty() ? QJsonValue(user->profilePicture) : QJsonValue(QJsonValue::Null) },
        };
    };
    // No recorded inviter and an invitation by the owner both read "Owner". Any other inviter is
    // named, or null when the lookup has no name.
    const auto inviterName = [&](int inviter) {
        return inviter == 0 || inviter == group.ownerId ? QJsonValue(QStringLiteral("Owner")) : textOrNull(nameOf(inviter));
    };

    QJsonArray moderators;
    QJsonArray members;
    // Sorted by the effective role, not the stored one, so the owner and staff who joined as
    // members land among the moderators. The exit fields are set to null so these entries have the
    // same keys as those of former members.
    for (auto it = group.members.cbegin(); it != group.members.cend(); ++it) {
        QJsonObject entry = userFields(it.key());
        const auto [role, source] = roleOf(it.key());
        entry.insert(QStringLiteral("role"), role);
        entry.insert(QStringLiteral("role_source"), source);
        entry.insert(QStringLiteral("status"), QStringLiteral("active"));
        entry.insert(QStringLiteral("can_moderate"), mayModerate(it.key()));
        entry.insert(QStringLiteral("invited_by_name"), inviterName(group.invitedBy.value(it.key())));
        entry.insert(QStringLiteral("exit_type"), QJsonValue(QJsonValue::Null));
        entry.insert(QStringLiteral("exited_by_name"), QJsonValue(QJsonValue::Null));
        entry.insert(QStringLiteral("left_at"), QJsonValue(QJsonValue::Null));
        if (role == QLatin1String("member"))
            members.append(entry);
        else
            moderators.append(entry);
    }
    // Invitees, former members and blocked users go into the same array as the members and differ
    // by status. They aren't part of member_count, and none can be moderated.
    for (const Person &person : group.people) {
        QJsonObject entry = userFields(person.userId);
        entry.insert(QStringLiteral("role"), QStringLiteral("member"));
        entry.insert(QStringLiteral("role_source"), QStringLiteral("group"));
        entry.insert(QStringLiteral("status"), person.status);
        entry.insert(QStringLiteral("can_moderate"), false);
        entry.insert(QStringLiteral("invited_by_name"), inviterName(person.invitedBy));
        entry.insert(QStringLiteral("exit_type"), textOrNull(person.exitType));
        entry.insert(QStringLiteral("exited_by_name"), person.exitedBy ? textOrNull(nameOf(person.exitedBy))
                                                                       : QJsonValue(QJsonValue::Null));
        entry.insert(QStringLiteral("left_at"), dateTimeOrNull(person.leftAt));
        members.append(entry);
    }

    const Person *self = group.person(caller.id);
    QJsonObject record = listEntry(group, caller.id);
    record.insert(QStringLiteral("creator_id"), group.ownerId);
    record.insert(QStringLiteral("current_user_role"), currentRole);
    record.insert(QStringLiteral("invite_policy"), group.invitePolicy);
    // Three of these rights follow the same conditions as peopleRights(); a change to one has to
    // be made in the other, or the page offers actions that differ from what that method grants.
    record.insert(QStringLiteral("can_change_invite_policy"), open && (owner || staff));
    record.insert(QStringLiteral("can_invite"),
                  open && (staff || manager || (member && group.invitePolicy == QLatin1String("members"))));
    record.insert(QStringLiteral("can_manage_roles"), open && (owner || staff));
    record.insert(QStringLiteral("can_unblock"), open && (staff || manager));
    // Needs both the mark in leftMembers and a person record with a valid date; otherwise it is
    // null.
    record.insert(QStringLiteral("left_at"), hasLeft && self ? dateTimeOrNull(self->leftAt) : QJsonValue(QJsonValue::Null));
    record.insert(QStringLiteral("closes_on"),
                  group.closesOn.isValid() ? QJsonValue(group.closesOn.toString(Qt::ISODate)) : QJsonValue(QJsonValue::Null));
    record.insert(QStringLiteral("max_member"), group.maxMember ? QJsonValue(*group.maxMember) : QJsonValue(QJsonValue::Null));
    record.insert(QStringLiteral("member_join_window_days"),
                  group.joinWindowDays ? QJsonValue(*group.joinWindowDays) : QJsonValue(QJsonValue::Null));
    record.insert(QStringLiteral("moderators"), moderators);
    record.insert(QStringLiteral("members"), members);
    return record;
}

// The caller's rights over people as plain flags, without building the detail record. No user
// lookup is needed, since they depend on the caller and the group alone.
DemoGroups::PeopleRights DemoGroups::peopleRights(const Group &group, const DemoUser &caller)
{
    const bool staff = isStaffRole(caller.role);
    const bool owner = group.ownerId == caller.id;
    const bool member = group.members.contains(caller.id);
    const bool manager = member
            && (owner || group.members.value(caller.id) == QLatin1String("moderator")
                || caller.role == QLatin1String("moderator"));
    const bool open = !group.archived && !group.leftMembers.contains(caller.id);
    PeopleRights rights;
    rights.manageRoles = open && (owner || staff);
    rights.unblock = open && (staff || manager);
    // With the policy "members" each member may invite; under another policy it takes a manager or
    // staff.
    rights.invite = open && (staff || manager || (member && group.invitePolicy == QLatin1String("members")));
    return rights;
}

// Returns the role and where it comes from, by the same order of precedence as in detailRecord. It
// doesn't check membership: an unknown user outside the group comes back as "member" from "group".
std::pair<QString, QString> DemoGroups::roleOf(const Group &group, int userId, const UserLookup &userById)
{
    const std::optional<DemoUser> user = userById(userId);
    const QString global = user ? user->role : QStringLiteral("member");
    if (userId == group.ownerId)
        return { isStaffRole(global) ? global : QStringLiteral("moderator"), QStringLiteral("owner") };
    if (isStaffRole(global) || global == QLatin1String("moderator"))
        return { global, QStringLiteral("global") };
    return { group.members.value(userId, QStringLiteral("member")), QStringLiteral("group") };
}

// Whether the caller may act on one member, matching can_moderate in detailRecord. A developer may
// act on an admin, an admin may not act on another admin, and a moderator may not act on a
// moderator.
bool DemoGroups::mayModerate(const Group &group, const DemoUser &caller, int target, const UserLookup &userById)
{
    const bool staff = isStaffRole(caller.role);
    const bool owner = group.ownerId == caller.id;
    const bool member = group.members.contains(caller.id);
    const bool manager = member
            && (owner || group.members.value(caller.id) == QLatin1String("moderator")
                || caller.role == QLatin1String("moderator"));
    const bool open = !group.archived && !group.leftMembers.contains(caller.id);
    // The target must be a current member, so blocked and invited people are refused here;
    // unblocking is covered by peopleRights().
    if (!open || target == caller.id || target == group.ownerId || !group.members.contains(target))
        return false;
    const QString targetRole = roleOf(group, target, userById).first;
    // An owner has this wider reach only while being a member; staff have it without membership.
    if (staff || (owner && member))
        return !isStaffRole(targetRole) || caller.role == QLatin1String("developer");
    return manager && targetRole == QLatin1String("member");
}
