/*
 * Sends the group list requests and reports the result as data, so a failed request never throws
 * at the screen. `fetchEntries` starts from the `WrongShape` outcome and moves away from it only
 * when the reply proves something else. `ensure` stores the signed-in user's id once, and `isOwn`
 * compares against that stored text. Both build their header with `bearer`.
 */
#include "GroupListRequests.h"

#include "core/utils/JsonText.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QPointer>

namespace GroupListRequests {

HttpHeaders bearer(const QString &token)
{
    HttpHeaders headers;
    headers.set("Authorization", "Bearer " + token.toUtf8());
    return headers;
}

QCoro::Task<EntryListReply> fetchEntries(HttpClient client, QString path, QUrlQuery query, QString token)
{
    const HttpHeaders headers = bearer(token);
    auto sending = client.get(path, query, headers);
    const HttpResult result = co_await sending;

    EntryListReply answer;
    if (result.isError()) {
        answer.outcome = EntryListReply::Outcome::Failed;
        answer.error = result.error().description();
        co_return answer;
    }
    const HttpReply &reply = result.reply();
    if (reply.status == 401) {
        answer.outcome = EntryListReply::Outcome::SessionExpired;
        co_return answer;
    }
    // A body that is not an object becomes a null value here, which fails the `isArray` test below
    // and leaves the outcome at `WrongShape`.
    const QJsonValue data = reply.json.isObject() ? reply.json.toObject().value(QLatin1String("data")) : QJsonValue();
    if (reply.status != 200 || !data.isArray())
        co_return answer;

    answer.outcome = EntryListReply::Outcome::Listed;
    const QJsonArray list = data.toArray();
    for (const QJsonValue &entry : list) {
        // For [{"id": 1}, 5] the flag ends false and stays so, while `entries` still gets two
        // maps, the second one empty.
        answer.allObjects = answer.allObjects && entry.isObject();
        answer.entries.append(entry.toObject().toVariantMap());
    }
    co_return answer;
}

QCoro::Task<> subscribeQuietly(QPointer<GroupRealtimeService> service, QString groupId,
                               GroupRealtimeService::Callback onActivity, const QLoggingCategory &log)
{
    if (!service)
        co_return;
    try {
        auto subscribing = service->subscribeGroup(groupId, std::move(onActivity), [](const QVariantMap &) {});
        co_await subscribing;
    } catch (const std::exception &error) {
        qCInfo(log).noquote() << "[Realtime] subscription of group" << groupId
                              << "failed:" << QString::fromUtf8(error.what());
    }
}

} // namespace GroupListRequests

OwnUserId::OwnUserId(QObject *parent)
    : QObject(parent)
{
}

bool OwnUserId::isOwn(const QVariant &userId) const
{
    // The `m_id` test comes first so that an empty optional is never dereferenced.
    return m_id && jsonText(QJsonValue::fromVariant(userId)) == *m_id;
}

QCoro::Task<> OwnUserId::ensure(HttpClient client, QString token)
{
    if (m_id)
        co_return;
    // The object may be destroyed during the wait, so the guard is tested before `m_id` is
    // written. Calls that overlap each send a request, because the id is stored only after a
    // reply.
    QPointer<OwnUserId> self(this);
    const HttpHeaders headers = GroupListRequests::bearer(token);
    const QString path = QStringLiteral("/user");
    auto sending = client.get(path, {}, headers);
    const HttpResult result = co_await sending;
    if (!self || result.isError() || result.reply().status != 200)
        co_return;
    // Without a usable id the next load asks again.
    const std::optional<QString> id = jsonText(result.reply().json.toObject().value(QLatin1String("id")));
    if (id && !id->isEmpty())
        m_id = id;
}
