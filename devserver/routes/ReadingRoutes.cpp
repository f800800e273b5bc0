#include "Routes.h"

#include "DemoReadings.h"
#include "DevServer.h"

#include <QJsonArray>

#include <memory>

namespace {

/// A number, or a text holding one; 0 otherwise.
int idOf(const QJsonValue &value)
{
    if (value.isDouble())
        return int(value.toDouble());
    return value.toString().toInt();
}

/// "daily" with the daily reading id or "kata_pengantar" with the
/// introduction id named by the body; an empty kind when it names neither.
QPair<QString, int> targetOf(const QJsonObject &body)
{
    if (body.contains(QStringLiteral("kata_pengantar_id")))
        return { QStringLiteral("kata_pengantar"), idOf(body.value(QStringLiteral("kata_pengantar_id"))) };
    if (body.contains(QStringLiteral("menu_daily_reading_id")))
        return { QStringLiteral("daily"), idOf(body.value(QStringLiteral("menu_daily_reading_id"))) };
    return {};
}

ApiReply outcomeReply(const DemoReadings::Outcome &outcome)
{
    if (outcome.status != 200) {
        // The reading routes carry their message at the top level.
        ApiReply refusal = ApiReply::error(outcome.status, outcome.message, QStringLiteral("reading_refused"));
        refusal.body.insert(QStringLiteral("message"), outcome.message);
        return refusal;
    }
    QJsonObject body { { QStringLiteral("message"), outcome.message } };
    if (!outcome.completion.isEmpty())
        body.insert(QStringLiteral("completion"), outcome.completion);
    return ApiReply::plain(body);
}

} // namespace

// A group's reading plan with the signed-in member's openings and
// attendances. Members and members who left read it; others get 403.
void registerReadingRoutes(DevServer &server)
{
    DemoStore &store = server.store();
    ScriptureLibrary &scripture = server.scripture();
    DemoReadings *readings = &server.readings();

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

    // The member opened a reading: {"group_id", "menu_daily_reading_id" or "kata_pengantar_id"}.
    server.route("POST", QStringLiteral("/readings/opens"), [&store, readings](ApiRequest &request) {
        const QJsonObject body = request.json();
        const QPair<QString, int> target = targetOf(body);
        if (target.first.isEmpty() || idOf(body.value(QStringLiteral("group_id"))) == 0)
            return ApiReply::error(422, QStringLiteral("Data bacaan tidak lengkap."), QStringLiteral("validation_failed"));
        return outcomeReply(readings->open(store, idOf(body.value(QStringLiteral("group_id"))), request.user->id,
                                           target.first, target.second));
    });

    // The member read it: the same body, with "confirmed_reading_ids" for
    // the earlier readings confirmed along. The reply carries "completion"
    // when this finished the group's plan.
    server.route("POST", QStringLiteral("/readings/attendances"), [&store, readings](ApiRequest &request) {
        const QJsonObject body = request.json();
        const QPair<QString, int> target = targetOf(body);
        const int groupId = idOf(body.value(QStringLiteral("group_id")));
        if (target.first.isEmpty() || groupId == 0)
            return ApiReply::error(422, QStringLiteral("Data bacaan tidak lengkap."), QStringLiteral("validation_failed"));
        QList<QPair<QString, int>> confirmed;
        for (const QJsonValue &entry : body.value(QStringLiteral("confirmed_reading_ids")).toArray()) {
            const QJsonObject map = entry.toObject();
            confirmed.append({ map.value(QStringLiteral("type")).toString(), idOf(map.value(QStringLiteral("id"))) });
        }
        return outcomeReply(readings->attend(store, groupId, request.user->id, target.first, target.second, confirmed));
    });

    registerMemberStatisticsRoutes(server);
}
