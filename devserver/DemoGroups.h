#pragma once

#include "DemoUser.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QDate>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

/// The reading groups of the stand-in service: who owns them, who belongs
/// to them with which group role ("owner", "moderator", "member"), and each
/// group's current join code.
class DemoGroups
{
public:
    struct JoinCode
    {
        QString code;          // eight upper-case letters or digits
        bool singleUse = false;
        int usesCount = 0;
        int usedBy = 0;        // single-use code: the user who used it, 0 while unused
    };

    /// Someone the group knows who is not an active member: an invitee
    /// ("pending"), a blocked user ("blocked"), or someone who left or was
    /// removed ("inactive").
    struct Person
    {
        int userId = 0;
        QString status;        // "pending", "blocked" or "inactive"
        QString exitType;      // "left", "removed" or "blocked"; empty for an invitee
        int exitedBy = 0;      // who removed or blocked the person; 0: nobody
        int invitedBy = 0;     // 0: the group's owner
        QDateTime leftAt;      // invalid: none
        QDateTime expiresAt;   // an invitee's invitation ends then (UTC)

        /// An invitation whose time has run out: no longer listed nor answerable.
        bool isExpiredInvitation(const QDateTime &now) const
        {
            return status == QLatin1String("pending") && expiresAt.isValid() && expiresAt <= now;
        }
    };

    /// How long a new invitation stays open.
    static constexpr int invitationDays = 3;

    struct Group
    {
        int id = 0;
        QString name;
        QString description;   // null string: none
        int ownerId = 0;
        bool joinOpen = true;  // whether join codes let people in
        QMap<int, QString> members; // user id -> group role; the owner too
        JoinCode joinCode;
        QDate startDate;       // invalid: none
        bool active = true;
        bool archived = false;
        QSet<int> leftMembers; // users who left; no longer in `members`
        int extraMembers = 0;  // demo headcount beyond the listed accounts
        QMap<int, int> unreadChat; // user id -> chat lines not read yet
        QList<Person> people;  // invitees, blocked and former members
        QMap<int, int> invitedBy; // active member -> who invited them (0: the owner)
        QString invitePolicy = QStringLiteral("moderators"); // or "members"
        std::optional<int> maxMember;
        std::optional<int> joinWindowDays;
        QDate closesOn;        // invalid: none
        QMap<QString, QString> phoneInvites; // invited number without an account -> invitation token

        /// The person entry of a user who is not an active member.
        const Person *person(int userId) const;
        bool isBlocked(int userId) const;
        bool isInvited(int userId) const;
        /// A user joins: drops what the group held about them as a former
        /// member or invitee.
        void admit(int userId, const QString &role = QStringLiteral("member"));
    };

    /// A group's "start_date" is a date ("2026-01-05") or, in the demo
    /// file, "start_offset_days" from the day the data is loaded.
    bool loadJson(const QJsonArray &list, QString *error = nullptr);

    QList<Group> groups() const { return m_groups.values(); }
    std::optional<Group> group(int id) const;
    Group *editableGroup(int id);
    /// The group whose current join code this is.
    Group *groupByCode(const QString &code);

    bool isMember(int groupId, int userId) const;
    /// Owners and moderators of the group may show and replace its join code.
    bool mayInvite(int groupId, int userId) const;

    /// A fresh code no group uses, in place of the group's current one.
    QString regenerateCode(int groupId);

    /// A new active group owned by `ownerId`, with a fresh join code; its id.
    int addGroup(const QString &name, const QString &description, const QDate &start, int ownerId);

    /// The group as an entry of GET /groups for one user.
    QJsonObject listEntry(const Group &group, int userId) const;

    using UserLookup = std::function<std::optional<DemoUser>(int)>;

    /// The whole group as GET /groups/{id} answers it to `caller`: the list
    /// entry, the settings, the caller's standing with the permission flags
    /// worked out for them, and the people in "moderators" and "members".
    /// A previewing caller (not a member) gets every permission off.
    QJsonObject detailRecord(const Group &group, const DemoUser &caller, const UserLookup &userById) const;

    /// "XXXX-XXXX".
    static QString displayCode(const QString &code);

    /// What `caller` may do with the group's people, as the flags of
    /// detailRecord state it: change roles, unblock, invite.
    struct PeopleRights
    {
        bool manageRoles = false;
        bool unblock = false;
        bool invite = false;
    };
    static PeopleRights peopleRights(const Group &group, const DemoUser &caller);
    /// Whether `caller` may remove or block the active member `target`
    /// (a person's "can_moderate"): never the owner, nor oneself.
    static bool mayModerate(const Group &group, const DemoUser &caller, int target, const UserLookup &userById);
    /// A person's group role and where it comes from ("owner", "global" or
    /// "group").
    static std::pair<QString, QString> roleOf(const Group &group, int userId, const UserLookup &userById);

private:
    QMap<int, Group> m_groups;
};
