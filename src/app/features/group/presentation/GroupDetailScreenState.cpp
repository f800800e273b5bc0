#include "GroupDetailScreenState.h"

#include "core/network/PathSegment.h"
#include "core/network/ScreenHttpClient.h"
#include "core/services/SessionManager.h"
#include "core/utils/AppScope.h"
#include "features/auth/data/AuthTokenStorage.h"

#include <QJsonObject>
#include <QPointer>

GroupDetailScreenState::GroupDetailScreenState(QObject *parent)
    : ScreenState(parent)
    , m_client(ScreenHttpClient())
{
}

void GroupDetailScreenState::setGroupId(const QString &groupId)
{
    if (groupId == m_groupId)
        return;
    m_groupId = groupId;
    Q_EMIT groupIdChanged();
}

QCoro::Task<> GroupDetailScreenState::load()
{
    QPointer<GroupDetailScreenState> self(this);
    QString path;
    try {
        path = QStringLiteral("/groups/") + PathSegment::encode(m_groupId);
    } catch (const InvalidPathSegment &) {
        co_return;
    }
    auto readingToken = AppScope::current()->get<AuthTokenStorage>()->getToken();
    const std::optional<QString> token = co_await readingToken;
    if (!self)
        co_return;
    HttpHeaders headers;
    headers.set("Authorization", "Bearer " + token.value_or(QString()).toUtf8());
    const HttpClient client = m_client;
    auto sending = client.get(path, {}, headers);
    const HttpResult result = co_await sending;
    if (!self)
        co_return;
    if (result.isError()) {
        setErrorMessage(QStringLiteral("Error: ") + result.error().description());
        co_return;
    }
    if (result.reply().status == 401) {
        auto expiring = SessionManager::instance()->handleSessionExpired();
        co_await expiring;
        co_return;
    }
    const QJsonObject data = result.reply().object().value(QLatin1String("data")).toObject();
    const QString name = data.value(QLatin1String("name")).toString();
    if (result.reply().status == 200 && !name.isEmpty()) {
        m_title = name;
        Q_EMIT titleChanged();
    }
}
