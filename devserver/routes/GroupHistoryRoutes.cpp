#include "Routes.h"

#include "DemoChat.h"
#include "DevServer.h"

#include <memory>

namespace {

/// How long before now the demo takes a member who left to have left.
constexpr qint64 kLeftDaysAgo = 3;

} // namespace

// A group's activity lines, page by page, newest first. Members read every
// line; a member who left reads the lines up to leaving; others get 403.
void registerGroupHistoryRoutes(DevServer &server)
{
    DemoStore &store = server.store();
    auto chat = std::make_shared<DemoChat>();

    server.route("GET", QStringLiteral("/groups/{id}/histories"), [&store, chat](ApiRequest &request) {
        bool ok = false;
        const int id = request.param(QStringLiteral("id")).toInt(&ok);
        const std::optional<DemoGroups::Group> group = ok ? store.groups().group(id) : std::nullopt;
        if (!group)
            return ApiReply::error(404, QStringLiteral("Grup tidak ditemukan."), QStringLiteral("group_not_found"));
        const int userId = request.user->id;
        QDateTime visibleUntil;
        if (!store.groups().isMember(id, userId)) {
            if (!group->leftMembers.contains(userId))
                return ApiReply::error(403, QStringLiteral("Anda bukan anggota grup ini."), QStringLiteral("forbidden"));
            visibleUntil = QDateTime::currentDateTimeUtc().addDays(-kLeftDaysAgo);
        }
        const QString pageText = request.query.queryItemValue(QStringLiteral("page"));
        const int page = pageText.isEmpty() ? 1 : pageText.toInt();
        return ApiReply::plain(chat->page(store, id, userId, page, visibleUntil));
    });
}
