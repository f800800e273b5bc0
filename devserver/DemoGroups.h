#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QDate>
#include <QSet>
#include <QString>

#include <optional>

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

    /// "XXXX-XXXX".
    static QString displayCode(const QString &code);

private:
    QMap<int, Group> m_groups;
};
