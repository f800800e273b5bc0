/*
 * Talks to the service's system parameter endpoints. Each operation builds a request, sends it
 * through StoredTokenCall, takes the payload out with data() and then checks its JSON shape, so a
 * caller gets either a well-formed result or a SystemParameterException. The integer reader sits
 * on top of values() and turns every failure into a fallback number.
 */
#include "SystemParameterApi.h"

#include "SystemParameterException.h"
#include "core/network/PathSegment.h"
#include "core/network/ScreenHttpClient.h"
#include "features/auth/data/StoredTokenCall.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>
#include <limits>

namespace {

QString genericFailure()
{
    return QString::fromUtf8(SystemParameterApi::genericFailureText);
}

// Accepts the reply whole or not at all: one entry that is not an object fails the entire list. An
// empty array is a valid, empty list.
QList<SystemParameterItem> itemsOf(const QJsonValue &data)
{
    if (!data.isArray())
        throw SystemParameterException(genericFailure());
    QList<SystemParameterItem> items;
    for (const QJsonValue &entry : data.toArray()) {
        if (!entry.isObject())
            throw SystemParameterException(genericFailure());
        items.append(entry.toObject().toVariantMap());
    }
    return items;
}

} // namespace

SystemParameterApi::SystemParameterApi(QObject *parent)
    : QObject(parent)
    , m_client(ScreenHttpClient::forSystemParameters())
{
}

SystemParameterApi *SystemParameterApi::instance()
{
    return AppScope::current()->get<SystemParameterApi>();
}

QJsonValue SystemParameterApi::data(const HttpResult &result)
{
    if (const std::optional<QJsonValue> value = StoredTokenCall::data(result))
        return *value;
    throw SystemParameterException(StoredTokenCall::failureText(result, genericFailure(), true));
}

QCoro::Task<HttpResult> SystemParameterApi::send(HttpRequest request) const
{
    return StoredTokenCall::send(m_client, std::move(request));
}

QCoro::Task<QList<SystemParameterItem>> SystemParameterApi::list() const
{
    HttpRequest request;
    request.path = QStringLiteral("/developer/system-parameters");
    auto sending = send(std::move(request));
    const HttpResult result = co_await sending;
    co_return itemsOf(data(result));
}

// Key and value are taken by value because the coroutine outlives the call that started it;
// references could dangle once it suspends.
QCoro::Task<QList<SystemParameterItem>> SystemParameterApi::update(QString key, QJsonValue value) const
{
    QString segment;
    try {
        // The key becomes part of the URL path, so it is encoded as a single segment. A key that
        // cannot be encoded fails before anything is sent, with the same exception type as a bad
        // reply.
        segment = PathSegment::encode(key);
    } catch (const InvalidPathSegment &) {
        throw SystemParameterException(genericFailure());
    }
    HttpRequest request;
    request.method = "PUT";
    request.path = QStringLiteral("/developer/system-parameters/") + segment;
    request.json = JsonBody { { QStringLiteral("value"), value } };
    auto sending = send(std::move(request));
    const HttpResult result = co_await sending;
    co_return itemsOf(data(result));
}

QCoro::Task<QVariantMap> SystemParameterApi::values() const
{
    HttpRequest request;
    request.path = QStringLiteral("/system-parameters");
    auto sending = send(std::move(request));
    const HttpResult result = co_await sending;
    const QJsonValue values = data(result);
    if (!values.isObject())
        throw SystemParameterException(genericFailure());
    co_return values.toObject().toVariantMap();
}

// Numbers are cut toward zero, so 2.9 gives 2 and -0.5 gives 0. Booleans, null and objects give
// the fallback.
int SystemParameterApi::groupStartMinDaysFrom(const QJsonValue &value)
{
    if (value.isDouble()) {
        const double number = std::trunc(value.toDouble());
        // Checked before the cast, since converting a double outside int's range is undefined
        // behaviour. 3000000000 therefore gives the fallback.
        if (!std::isfinite(number) || number < std::numeric_limits<int>::min()
            || number > std::numeric_limits<int>::max())
            return groupStartMinDaysFallback;
        return int(number);
    }
    if (!value.isString())
        return groupStartMinDaysFallback;
    bool ok = false;
    // The whole trimmed text must be a decimal integer: " 7 " gives 7, while "7.5" and an empty
    // text give the fallback.
    const int parsed = value.toString().trimmed().toInt(&ok, 10);
    return ok ? parsed : groupStartMinDaysFallback;
}

QCoro::Task<int> SystemParameterApi::intValue() const
{
    try {
        auto reading = values();
        const QVariantMap map = co_await reading;
        // A key absent from the map reads as JSON null, which also ends in the fallback.
        co_return groupStartMinDaysFrom(QJsonValue::fromVariant(map.value(QLatin1String(groupStartMinDaysKey))));
    } catch (...) {
        co_return groupStartMinDaysFallback;
    }
}
