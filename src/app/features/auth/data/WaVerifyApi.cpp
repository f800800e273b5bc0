/*
 * Talks to the service's verification endpoints and turns replies into values or ready-to-show
 * exceptions. Each call first takes a client with the app's version declared, and all but the
 * method query then fetch the device id, which ties the steps of one verification together. The
 * request goes through one shared send step, which throws on a transport error or a refused status
 * and otherwise hands back the "data" object. Completing a verification also stores the session
 * before it starts the background work that follows a sign-in.
 */
#include "WaVerifyApi.h"

#include "AuthApiException.h"
#include "AuthTokenStorage.h"
#include "DeviceIdService.h"
#include "core/network/HttpResult.h"
#include "core/services/AppVersionService.h"
#include "core/services/DeviceActivityService.h"
#include "core/services/NotificationService.h"
#include "core/utils/AppScope.h"
#include "core/utils/JsonText.h"

#include <QJsonDocument>
#include <QLoggingCategory>

#include <nlohmann/json.hpp>

Q_LOGGING_CATEGORY(lcWaVerify, "orvelia.auth.waverify")

namespace {

using OrderedJson = nlohmann::ordered_json;

QString text(const char *literal)
{
    return QString::fromUtf8(literal);
}

std::optional<QString> textOf(const OrderedJson &value)
{
    // Null counts as no message; a value that is neither null nor text is shown as its compact
    // JSON.
    if (value.is_null())
        return std::nullopt;
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(value.dump());
}

/// The first message of the first field in the reply's own order, which a
/// parsed object no longer knows.
std::optional<QString> firstFieldError(const QByteArray &raw)
{
    // The last argument turns parse exceptions off, so a body that is not JSON comes back as
    // discarded and simply has no field error.
    const OrderedJson document = OrderedJson::parse(raw.constBegin(), raw.constEnd(), nullptr, false);
    if (document.is_discarded() || !document.is_object())
        return std::nullopt;
    const OrderedJson *errors = nullptr;
    // A top-level "errors" wins over the one in "meta", and null counts as missing. For
    // {"errors":{"phone":["A"],"name":["B"]}} the result is A, where a QJsonObject, sorted by key,
    // would give B.
    if (const auto top = document.find("errors"); top != document.end() && !top->is_null()) {
        errors = &*top;
    } else if (const auto meta = document.find("meta"); meta != document.end() && meta->is_object()) {
        if (const auto nested = meta->find("errors"); nested != meta->end() && !nested->is_null())
            errors = &*nested;
    }
    if (!errors || !errors->is_object() || errors->empty())
        return std::nullopt;
    const OrderedJson &first = errors->begin().value();
    if (!first.is_array() || first.empty())
        return std::nullopt;
    return textOf(first.front());
}

std::optional<QString> nonBlank(const std::optional<QString> &value)
{
    // Trimming only decides whether there is something to show; the text itself is returned
    // untrimmed.
    if (!value || value->trimmed().isEmpty())
        return std::nullopt;
    return value;
}

/// Sends `request` and gives the reply's "data" object, or throws.
QCoro::Task<QJsonObject> send(HttpClient client, HttpRequest request)
{
    // An exception thrown in this coroutine is kept in its task and comes out at the caller's
    // co_await, so the public calls pass failures on without code of their own.
    auto sending = client.send(std::move(request));
    const HttpResult result = co_await sending;
    if (result.isError()) {
        qCDebug(lcWaVerify).noquote() << "[Auth] verification call failed:" << result.error().toString();
        throw WaVerifyApi::transportFailure(result.error());
    }
    const HttpReply &reply = result.reply();
    if (reply.status >= 400)
        throw WaVerifyApi::refusal(reply.status, reply.body);
    const QJsonObject body = reply.object();
    // A missing or non-object "data" becomes an empty object instead of a failure. Readers then
    // meet their own defaults: a status of "none", or FormatError for a sign-in without a token.
    const QJsonObject data = body.value(QLatin1String("data")).toObject();
    co_return data;
}

/// The client as every call sends with it: the app's version declared.
QCoro::Task<HttpClient> withVersion(HttpClient client)
{
    auto reading = AppVersionService::currentVersion();
    const QString version = co_await reading;
    client.setDefaultHeader("X-App-Version", version.toUtf8());
    co_return client;
}

} // namespace

WaVerifyApi::WaVerifyApi()
    : m_client(ScreenHttpClient::forWaVerify())
    , m_storage(std::make_shared<AuthTokenStorage>())
{
}

AuthApiException WaVerifyApi::transportFailure(const HttpError &error)
{
    switch (error.kind()) {
    case HttpError::Kind::TooLarge:
        return AuthApiException(QString::fromUtf8(HttpError::tooLargeNotice));
    case HttpError::Kind::Timeout:
        return AuthApiException(text(timeoutText));
    case HttpError::Kind::NoConnection:
        return AuthApiException(text(noConnectionText));
    default:
        // Statuses of 500 and more land here too: whatever their body says.
        return AuthApiException(text(genericText));
    }
}

AuthApiException WaVerifyApi::refusal(int status, const QByteArray &raw)
{
    // A body that is not a JSON object gives an empty one here, so the lookups below find nothing
    // and the text falls back by status.
    const QJsonObject body = QJsonDocument::fromJson(raw).object();
    const QJsonObject meta = body.value(QLatin1String("meta")).toObject();

    std::optional<QString> message = nonBlank(jsonText(meta.value(QLatin1String("message"))));
    if (!message)
        message = nonBlank(jsonText(body.value(QLatin1String("message"))));
    // For 422 the first field's message replaces the general one, since it tells the user what to
    // correct; without a field error the general message stays.
    if (status == 422) {
        if (const std::optional<QString> field = nonBlank(firstFieldError(raw)))
            message = field;
    }

    std::optional<int> retryAfter;
    const QJsonValue data = body.value(QLatin1String("data"));
    if (data.isObject()) {
        const std::optional<QString> wait = jsonText(data.toObject().value(QLatin1String("retry_after_seconds")));
        bool ok = false;
        // toInt accepts whole numbers only: " 30 " gives 30, while "soon" or "12.5" leaves the
        // wait unset rather than zero.
        const int seconds = wait ? wait->trimmed().toInt(&ok) : 0;
        if (ok)
            retryAfter = seconds;
    }

    // The fixed texts are used only when the reply brought no message that isn't blank, even for
    // 429.
    if (!message)
        message = status == 429 ? text(tooManyAttemptsText) : text(requestFailedText);
    return AuthApiException(*message, retryAfter, jsonText(meta.value(QLatin1String("error_code"))));
}

QCoro::Task<QString> WaVerifyApi::verifyMethod() const
{
    HttpClient client = m_client;
    // Set before anything can fail, so each path that doesn't read "message" from the reply ends
    // with "otp".
    QString method = QStringLiteral("otp");
    try {
        auto versioning = withVersion(std::move(client));
        client = co_await versioning;
        HttpRequest request;
        request.path = QStringLiteral("/auth/verify-method");
        auto sending = send(std::move(client), std::move(request));
        const QJsonObject data = co_await sending;
        // Any other value, also one that is not text, keeps "otp".
        if (data.value(QLatin1String("method")).toString() == QLatin1String("message"))
            method = QStringLiteral("message");
    } catch (const std::exception &error) {
        qCDebug(lcWaVerify).noquote() << "[Auth] verification method unknown, taking otp:" << error.what();
    } catch (...) {
        // Catches what is not a std::exception, so that nothing thrown inside the try block
        // reaches the caller.
        qCDebug(lcWaVerify).noquote() << "[Auth] verification method unknown, taking otp";
    }
    co_return method;
}

QCoro::Task<WaVerifyInfo> WaVerifyApi::start(const QString &phone, WaVerifyPurpose purpose,
                                             const QString &name) const
{
    // Everything needed from the instance and from the reference parameters is copied before the
    // first co_await. A QCoro task runs at once up to its first suspension, so the copies exist
    // before the caller gets control back; reading m_client, phone or name after a wait could
    // touch objects that are gone.
    HttpClient client = m_client;
    const QString phoneValue = phone;
    const QString nameValue = name;
    auto versioning = withVersion(std::move(client));
    // The client was moved from above; this assignment makes it usable again, now with the version
    // header.
    client = co_await versioning;
    auto identifying = DeviceIdService::get();
    const QString deviceId = co_await identifying;

    JsonBody body;
    body.set(QStringLiteral("purpose"), WaVerifyPurposeX::wireValue(purpose));
    body.set(QStringLiteral("phone"), phoneValue);
    if (!nameValue.isEmpty())
        body.set(QStringLiteral("name"), nameValue);
    // The later steps send the same id, which lets the service match them to this start.
    body.set(QStringLiteral("device_id"), deviceId);

    HttpRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/auth/wa-verify/start");
    request.json = body;
    auto sending = send(std::move(client), std::move(request));
    const QJsonObject data = co_await sending;
    const WaVerifyInfo info = WaVerifyInfo::fromJson(data);
    co_return info;
}

QCoro::Task<WaVerifyInfo> WaVerifyApi::resume(const QString &phone) const
{
    // Copied before the first wait, as in start().
    HttpClient client = m_client;
    const QString phoneValue = phone;
    auto versioning = withVersion(std::move(client));
    client = co_await versioning;
    auto identifying = DeviceIdService::get();
    const QString deviceId = co_await identifying;

    // No purpose is sent; the caller learns it from the returned info.
    JsonBody body;
    body.set(QStringLiteral("phone"), phoneValue);
    body.set(QStringLiteral("device_id"), deviceId);

    HttpRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/auth/wa-verify/resume");
    request.json = body;
    auto sending = send(std::move(client), std::move(request));
    const QJsonObject data = co_await sending;
    const WaVerifyInfo info = WaVerifyInfo::fromJson(data);
    co_return info;
}

QCoro::Task<QString> WaVerifyApi::status(const QString &phone) const
{
    HttpClient client = m_client;
    const QString phoneValue = phone;
    auto versioning = withVersion(std::move(client));
    client = co_await versioning;
    auto identifying = DeviceIdService::get();
    const QString deviceId = co_await identifying;

    HttpRequest request;
    request.path = QStringLiteral("/auth/wa-verify/status");
    // Phone and device id travel in the query here, not in a JSON body as in the other steps.
    request.query.addQueryItem(QStringLiteral("phone"), phoneValue);
    request.query.addQueryItem(QStringLiteral("device_id"), deviceId);
    auto sending = send(std::move(client), std::move(request));
    const QJsonObject data = co_await sending;
    const QString status = jsonTextOr(data.value(QLatin1String("status")), QStringLiteral("none"));
    co_return status;
}

QCoro::Task<VerifyOtpResult> WaVerifyApi::complete(const QString &phone, const QString &password,
                                                   const QString &confirmation) const
{
    HttpClient client = m_client;
    // The shared pointer keeps the storage alive through both saves, even if this instance ends in
    // the meantime.
    const std::shared_ptr<AuthTokenStorage> storage = m_storage;
    const QString phoneValue = phone;
    const QString passwordValue = password;
    const QString confirmationValue = confirmation;
    auto versioning = withVersion(std::move(client));
    client = co_await versioning;
    auto identifying = DeviceIdService::get();
    const QString deviceId = co_await identifying;

    JsonBody body;
    body.set(QStringLiteral("phone"), phoneValue);
    body.set(QStringLiteral("device_id"), deviceId);
    body.set(QStringLiteral("password"), passwordValue);
    body.set(QStringLiteral("password_confirmation"), confirmationValue);

    HttpRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/auth/wa-verify/complete");
    request.json = body;
    auto sending = send(std::move(client), std::move(request));
    const QJsonObject data = co_await sending;

    // The same session a password sign-in stores.
    const VerifyOtpResult result = VerifyOtpResult::fromJson(data);
    // Both saves are awaited in turn, so the token and the user have been through the storage
    // before push registration is handed it below. A storage error does not surface here, and the
    // sign-in still returns its result.
    auto savingToken = storage->saveToken(result.token);
    co_await savingToken;
    auto savingUser = storage->saveUser(result.name, result.phone, result.profilePicture, result.role);
    co_await savingUser;
    // Without an app scope both follow-ups are skipped and the result is returned all the same.
    if (AppScope *scope = AppScope::current()) {
        // Neither holds up the sign-in.
        scope->get<NotificationService>()->registerToken(scope->get<AuthTokenStorage>());
        scope->get<DeviceActivityService>()->heartbeat(true);
    }
    co_return result;
}
