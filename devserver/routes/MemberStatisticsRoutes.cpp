#include "Routes.h"

#include "DemoReadings.h"
#include "DevServer.h"

namespace {

/// A refusal with its message also at the top level, where the statistics
/// screen reads it.
ApiReply refusal(int status, const QString &message, const QString &code)
{
    ApiReply reply = ApiReply::error(status, message, code);
    reply.body.insert(QStringLiteral("message"), message);
    return reply;
}

} // namespace

// A member's reading statistics, asked in the context of one group. Members
// of the group (also those who left it) may read the statistics of anyone
// who belongs or belonged to it; anyone else gets 403. "?shape=legacy"
// answers in the earlier shape, with one group at the top level.
void registerMemberStatisticsRoutes(DevServer &server)
{
    DemoStore &store = server.store();
    DemoReadings *readings = &server.readings();

    server.route("GET", QStringLiteral("/groups/{group}/members/{user}/statistics"),
                 [&store, readings](ApiRequest &request) {
        bool groupOk = false;
        bool userOk = false;
        const int groupId = request.param(QStringLiteral("group")).toInt(&groupOk);
        const int userId = request.param(QStringLiteral("user")).toInt(&userOk);
        const std::optional<DemoGroups::Group> group = groupOk ? store.groups().group(groupId) : std::nullopt;
        if (!group)
            return refusal(404, QStringLiteral("Grup tidak ditemukan."), QStringLiteral("group_not_found"));
        const int caller = request.user->id;
        if (!group->members.contains(caller) && !group->leftMembers.contains(caller))
            return refusal(403, QStringLiteral("Anda bukan anggota grup ini."), QStringLiteral("forbidden"));
        const std::optional<DemoUser> member = userOk ? store.userById(userId) : std::nullopt;
        if (!member || (!group->members.contains(userId) && !group->leftMembers.contains(userId)))
            return refusal(404, QStringLiteral("Anggota tidak ditemukan di grup ini."), QStringLiteral("member_not_found"));
        const bool legacy = request.query.queryItemValue(QStringLiteral("shape")) == QLatin1String("legacy");
        return ApiReply::ok(readings->statistics(store, groupId, *member, legacy));
    });
}
