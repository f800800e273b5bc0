#include "SystemParameterApi.h"

#include "SystemParameterException.h"
#include "core/network/PathSegment.h"
#include "core/network/ScreenHttpClient.h"
#include "features/auth/data/AuthTokenStorage.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

#include <cmath>
#include <limits>

namespace {

QString genericFailure()
{
    return QString::fromUtf8(SystemParameterApi::genericFailureText);
}

/// The message of a failing reply: the first field error, else
/// "meta"."message", else the top-level "message", else the generic text.
QString failureMessage(const QJsonValue &json)
{
    if (!json.isObject())
        return genericFailure();
    const QJsonObject body = json.toObject();
    const QJsonValue errorsValue = body.value(QLatin1String("errors"));
    if (errorsValue.isObject() && !errorsValue.toObject().isEmpty()) {
        QJsonValue first = errorsValue.toObject().begin().value();
        if (first.isArray() && !first.toArray().isEmpty())
            first = first.toArray().first();
        return first.isString() ? first.toString() : QString::fromUtf8(JsonBody::encode(first));
    }
    const QJsonValue meta = body.value(QLatin1String("meta"));
    if (meta.isObject() && meta.toObject().contains(QLatin1String("message"))
        && !meta.toObject().value(QLatin1String("message")).isNull()) {
        return meta.toObject().value(QLatin1String("message")).toVariant().toString();
    }
    const QJsonValue message = body.value(QLatin1String("message"));
    if (!message.isUndefined() && !message.isNull())
        return message.toVariant().toString();
    return genericFailure();
}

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
    if (result.isError())
        throw SystemParameterException(result.error().description());
    const HttpReply &reply = result.reply();
    if (reply.status >= 200 && reply.status <= 299 && reply.json.isObject())
        return reply.json.toObject().value(QLatin1String("data"));
    throw SystemParameterException(failureMessage(reply.json));
}

QCoro::Task<HttpResult> SystemParameterApi::send(HttpRequest request) const
{
    // Copied before the first suspension: the holder may end while a request runs.
    const HttpClient client = m_client;
    QPointer<AuthTokenStorage> storage(AppScope::current()->get<AuthTokenStorage>());
    auto reading = storage->getToken();
    const std::optional<QString> token = co_await reading;
    if (token && !token->isEmpty())
        request.headers.set("Authorization", "Bearer " + token->toUtf8());
    auto sending = client.send(std::move(request));
    co_return co_await sending;
}

QCoro::Task<QList<SystemParameterItem>> SystemParameterApi::list() const
{
    HttpRequest request;
    request.path = QStringLiteral("/developer/system-parameters");
    auto sending = send(std::move(request));
    const HttpResult result = co_await sending;
    co_return itemsOf(data(result));
}

QCoro::Task<QList<SystemParameterItem>> SystemParameterApi::update(QString key, QJsonValue value) const
{
    QString segment;
    try {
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

int SystemParameterApi::groupStartMinDaysFrom(const QJsonValue &value)
{
    if (value.isDouble()) {
        const double number = std::trunc(value.toDouble());
        if (!std::isfinite(number) || number < std::numeric_limits<int>::min()
            || number > std::numeric_limits<int>::max())
            return groupStartMinDaysFallback;
        return int(number);
    }
    if (!value.isString())
        return groupStartMinDaysFallback;
    bool ok = false;
    const int parsed = value.toString().trimmed().toInt(&ok, 10);
    return ok ? parsed : groupStartMinDaysFallback;
}

QCoro::Task<int> SystemParameterApi::intValue() const
{
    try {
        auto reading = values();
        const QVariantMap map = co_await reading;
        co_return groupStartMinDaysFrom(QJsonValue::fromVariant(map.value(QLatin1String(groupStartMinDaysKey))));
    } catch (...) {
        co_return groupStartMinDaysFallback;
    }
}
