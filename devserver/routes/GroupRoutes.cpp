#include "Routes.h"

#include "DevServer.h"

#include <QDate>
#include <QJsonArray>
#include <QRegularExpression>

namespace {

bool isStaff(const DemoUser &user)
{
    return user.role == QLatin1String("admin") || user.role == QLatin1String("developer");
}

/// The fewest days between today and a new group's start.
int startMinDays(const DemoStore &store)
{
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
    const int month = today.month() == 12 ? 1 : today.month() + 1;
    const int year = today.month() == 12 ? today.year() + 1 : today.year();
    return QDate(year, month, 1).addDays(today.day() - 1 + 5);
}

} // namespace

// The group list by scope, one group's summary, and group creation.
void registerGroupRoutes(DevServer &server)
{
    DemoStore &store = server.store();

    // "mine": the groups the user belongs to or has left; "all": every
    // group, for admins and developers only.
    server.route("GET", QStringLiteral("/groups"), [&store](ApiRequest &request) {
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
            if (all || group.members.contains(userId) || group.leftMembers.contains(userId))
                list.append(store.groups().listEntry(group, userId));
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
        const std::optional<DemoGroups::Group> group = ok ? store.groups().group(id) : std::nullopt;
        if (!group)
            return ApiReply::error(404, QStringLiteral("Grup tidak ditemukan."), QStringLiteral("group_not_found"));
        const int userId = request.user->id;
        if (!isStaff(*request.user) && group->isBlocked(userId))
            return ApiReply::error(403, QStringLiteral("Anda diblokir dari grup ini."), QStringLiteral("forbidden"));
        const QString code = request.query.queryItemValue(QStringLiteral("join_code"))
                                     .remove(QLatin1Char('-')).trimmed().toUpper();
        const bool holdsCode = !code.isEmpty() && code == group->joinCode.code
                && (!group->joinCode.singleUse || group->joinCode.usedBy == 0 || group->joinCode.usedBy == userId);
        if (!isStaff(*request.user) && !group->members.contains(userId) && !group->leftMembers.contains(userId)
            && !group->isInvited(userId) && !holdsCode) {
            return ApiReply::error(403, QStringLiteral("Anda bukan anggota grup ini."), QStringLiteral("forbidden"));
        }
        const auto lookup = [&store](int user) { return store.userById(user); };
        return ApiReply::ok(store.groups().detailRecord(*group, *request.user, lookup));
    });

    server.route("POST", QStringLiteral("/groups"), { QStringLiteral("admin"), QStringLiteral("developer"),
                                                      QStringLiteral("moderator") },
                 [&store](ApiRequest &request) {
        static const QRegularExpression isoDate(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
        const QJsonObject body = request.json();
        const QString name = body.value(QLatin1String("name")).toString().trimmed();
        const QJsonValue descriptionValue = body.value(QLatin1String("description"));
        const QString description = descriptionValue.isString() ? descriptionValue.toString().trimmed() : QString();
        const QString startText = body.value(QLatin1String("start_date")).toString();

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

        const QDate start = isoDate.match(startText).hasMatch() ? QDate::fromString(startText, Qt::ISODate) : QDate();
        const QDate today = QDate::currentDate();
        const int minDays = startMinDays(store);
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
            const QString first = errors.begin().value().toArray().first().toString();
            return ApiReply::error(422, first, QStringLiteral("validation_failed"), errors);
        }

        const int id = store.groups().addGroup(name, description, start, request.user->id);
        return ApiReply::ok(store.groups().listEntry(*store.groups().group(id), request.user->id),
                            QStringLiteral("Grup berhasil dibuat."), 201);
    });
}
