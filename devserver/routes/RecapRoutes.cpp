#include "Routes.h"

#include "DemoReadings.h"
#include "DevServer.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace {

/// Owner first, then moderators, then members; by user id within each.
int rankOf(const DemoGroups::Group &group, int userId)
{
    if (userId == group.ownerId)
        return 0;
    return group.members.value(userId) == QLatin1String("moderator") ? 1 : 2;
}

} // namespace

// A group's weekly recap: every active member with the readings attended
// in their current week, worked out from the same openings and attendances
// the reading routes keep. Only the group's active members read it.
void registerRecapRoutes(DevServer &server)
{
    DemoStore &store = server.store();
    DemoReadings &readings = server.readings();

    server.route("GET", QStringLiteral("/groups/{id}/recap"), [&store, &readings](ApiRequest &request) {
        bool ok = false;
        const int groupId = request.param(QStringLiteral("id")).toInt(&ok);
        const std::optional<DemoGroups::Group> group = ok ? store.groups().group(groupId) : std::nullopt;
        if (!group)
            return ApiReply::error(404, QStringLiteral("Grup tidak ditemukan."), QStringLiteral("group_not_found"));
        if (!store.groups().isMember(groupId, request.user->id))
            return ApiReply::error(403, QStringLiteral("Anda bukan anggota grup ini."), QStringLiteral("forbidden"));

        QList<int> memberIds = group->members.keys();
        std::stable_sort(memberIds.begin(), memberIds.end(), [&group](int a, int b) {
            return rankOf(*group, a) < rankOf(*group, b);
        });
        QJsonArray members;
        for (const int userId : std::as_const(memberIds)) {
            const std::optional<DemoUser> user = store.userById(userId);
            if (!user)
                continue;
            members.append(QJsonObject {
                    { QStringLiteral("user"), user->toPublicJson() },
                    { QStringLiteral("current_week"), readings.currentWeek(store, groupId, userId) },
            });
        }
        return ApiReply::ok(QJsonObject { { QStringLiteral("group_id"), groupId },
                                          { QStringLiteral("members"), members } });
    });
}
