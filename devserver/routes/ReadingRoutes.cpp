#include "Routes.h"

#include "DemoReadings.h"
#include "DevServer.h"

#include <QJsonArray>

#include <memory>

// A group's reading plan with the signed-in member's openings and
// attendances. Members and members who left read it; others get 403.
void registerReadingRoutes(DevServer &server)
{
    DemoStore &store = server.store();
    ScriptureLibrary &scripture = server.scripture();
    auto readings = std::make_shared<DemoReadings>();

    server.route("GET", QStringLiteral("/readings"), [&store, &scripture, readings](ApiRequest &request) {
        const QString groupText = request.query.queryItemValue(QStringLiteral("group_id"));
        bool ok = false;
        const int groupId = groupText.toInt(&ok);
        if (groupText.isEmpty() || !ok) {
            return ApiReply::error(422, QStringLiteral("group_id wajib diisi."), QStringLiteral("validation_failed"),
                                   { { QStringLiteral("group_id"), QJsonArray { QStringLiteral("group_id wajib diisi.") } } });
        }
        const std::optional<DemoGroups::Group> group = store.groups().group(groupId);
        if (!group)
            return ApiReply::error(404, QStringLiteral("Grup tidak ditemukan."), QStringLiteral("group_not_found"));
        const int userId = request.user->id;
        if (!store.groups().isMember(groupId, userId) && !group->leftMembers.contains(userId))
            return ApiReply::error(403, QStringLiteral("Anda bukan anggota grup ini."), QStringLiteral("forbidden"));
        return ApiReply::plain(readings->list(store, scripture, groupId, userId));
    });
}
