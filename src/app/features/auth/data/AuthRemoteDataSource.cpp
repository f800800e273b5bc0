/*
 * Builds the account requests, sends them through one HTTP client and turns what comes back into a
 * result or an AuthApiException. Most calls run as a chain: a public method makes the request,
 * call() sends it and has ApiEnvelope judge the body, signInCall() or pictureCall() shapes a
 * VerifyOtpResult, and guarded() around it all converts stray exceptions. The session check and
 * the account deletion stand outside that chain and judge their replies themselves. The one piece
 * of state shared between instances is the static must-change-password flag, which the session
 * check writes.
 */
#include "AuthRemoteDataSource.h"

#include "ApiEnvelope.h"
#include "AuthApiException.h"
#include "core/services/AppVersionService.h"
#include "core/utils/JsonText.h"

#include <QJsonDocument>

#include <exception>

// One value for all instances, so a reader needs no access to the object that ran validateSession.
bool AuthRemoteDataSource::lastMustChangePassword = false;


namespace {

const QString genericFailure = QStringLiteral("Terjadi kesalahan. Silakan coba lagi.");

QByteArray bearer(const QString &token)
{
    return QByteArrayLiteral("Bearer ") + token.toUtf8();
}

HttpRequest jsonRequest(const QByteArray &method, const QString &path, const JsonBody &body,
                        const HttpHeaders &headers = {})
{
    HttpRequest request;
    request.method = method;
    request.path = path;
    request.json = body;
    request.headers = headers;
    return request;
}

/// Awaits `task` and turns whatever it throws into an `AuthApiException`:
/// format errors keep their text where the call reads a sign-in result.
template<typename T>
QCoro::Task<T> guarded(bool formatErrorsShown, QCoro::Task<T> task)
{
    // An exception of the inner coroutine surfaces at the co_await, which is why that stands
    // inside the try. AuthApiException is itself a std::exception, so its handler has to come
    // first; otherwise the last one would replace its message, wait and error code with the
    // generic text.
    try {
        co_return co_await std::move(task);
    } catch (const AuthApiException &) {
        throw;
    } catch (const FormatError &error) {
        if (formatErrorsShown)
            throw AuthApiException(error.message());
        throw AuthApiException(genericFailure);
    } catch (const std::exception &) {
        throw AuthApiException(genericFailure);
    }
}

QCoro::Task<> guarded(QCoro::Task<std::optional<QJsonObject>> task)
{
    // The explicit template argument selects the template above instead of this overload. The
    // "data" object is dropped, since the callers only need to know that the call did not throw.
    auto guarding = guarded<std::optional<QJsonObject>>(false, std::move(task));
    co_await guarding;
}

} // namespace

AuthRemoteDataSource::AuthRemoteDataSource() = default;

AuthRemoteDataSource::AuthRemoteDataSource(DataSourceHttpClient client)
    : m_client(std::move(client))
{
}

QString AuthRemoteDataSource::extractMessage(const HttpError &error)
{
    // A reply may come with the error, and its own words win over the texts by kind. With an empty
    // "meta"."message" and a top-level "message" of "Nomor salah", the second is shown; a body
    // that is no object falls through to the switch.
    if (const auto &reply = error.reply()) {
        if (const auto body = ApiEnvelope::asMap(reply->body)) {
            const QString metaMessage = jsonTextOr(ApiEnvelope::meta(*body).value(QLatin1String("message")), QString());
            if (!metaMessage.isEmpty())
                return metaMessage;
            const QString message = jsonTextOr(body->value(QLatin1String("message")), QString());
            if (!message.isEmpty())
                return message;
        }
    }
    switch (error.kind()) {
    case HttpError::Kind::TooLarge:
        return QString::fromUtf8(HttpError::tooLargeNotice);
    case HttpError::Kind::Timeout:
        return QStringLiteral("Koneksi timeout. Periksa jaringan Anda.");
    case HttpError::Kind::NoConnection:
        return QStringLiteral("Tidak dapat terhubung ke server. Periksa koneksi internet.");
    default:
        return genericFailure;
    }
}

QString AuthRemoteDataSource::uploadFileName(const QString &filePath)
{
    // lastIndexOf gives -1 for a separator that is not there, so the larger index is the last
    // separator of either sort. In "C:\Users/foto.jpg" they stand at 2 and 8, and the name starts
    // at 9; a plain "foto.jpg" gives -1 and is returned whole.
    const qsizetype slash = std::max(filePath.lastIndexOf(u'/'), filePath.lastIndexOf(u'\\'));
    return slash < 0 ? filePath : filePath.mid(slash + 1);
}

QCoro::Task<std::optional<QJsonObject>> AuthRemoteDataSource::call(HttpRequest request, bool allowNullData) const
{
    // Two stages can fail here: a transport error gets its text from extractMessage, while a
    // delivered reply is judged by ensureSuccess, whose exception passes on to the awaiting
    // caller.
    auto sending = m_client.send(std::move(request));
    const HttpResult result = co_await sending;
    if (result.isError())
        throw AuthApiException(extractMessage(result.error()));
    co_return ApiEnvelope::ensureSuccess(ApiEnvelope::asMap(result.reply().body), allowNullData);
}

QCoro::Task<VerifyOtpResult> AuthRemoteDataSource::signInCall(HttpRequest request) const
{
    auto calling = call(std::move(request), false);
    const std::optional<QJsonObject> data = co_await calling;
    // The dereference relies on the false passed above: without allowNullData, ensureSuccess
    // either returns an object or throws, so data is set whenever this line is reached.
    co_return VerifyOtpResult::fromJson(*data);
}

QCoro::Task<> AuthRemoteDataSource::requestOtp(const QString &phone, const QString &token) const
{
    HttpRequest request = jsonRequest("POST", QStringLiteral("/auth/otp/request"), {{QStringLiteral("phone"), phone}});
    // Without a token the header is left out altogether rather than sent as a bare "Bearer ".
    if (!token.isEmpty())
        request.headers.set("Authorization", bearer(token));
    // With allowNullData set, a success needs no "data"; the same holds for registration and for
    // setting the password.
    auto guarding = guarded(call(std::move(request), true));
    co_await guarding;
}

QCoro::Task<> AuthRemoteDataSource::registerUser(const QString &name, const QString &phone) const
{
    HttpRequest request = jsonRequest("POST", QStringLiteral("/auth/register"),
                                      {{QStringLiteral("name"), name}, {QStringLiteral("phone"), phone}});
    auto guarding = guarded(call(std::move(request), true));
    co_await guarding;
}

QCoro::Task<VerifyOtpResult> AuthRemoteDataSource::login(const QString &phone, const QString &password) const
{
    HttpRequest request = jsonRequest("POST", QStringLiteral("/auth/login"),
                                      {{QStringLiteral("phone"), phone}, {QStringLiteral("password"), password}});
    // The true lets a FormatError raised while reading the sign-in result keep its own message
    // instead of becoming the generic failure.
    auto guarding = guarded(true, signInCall(std::move(request)));
    co_return co_await guarding;
}

QCoro::Task<VerifyOtpResult> AuthRemoteDataSource::verifyOtp(const QString &code, const QString &phone) const
{
    HttpRequest request = jsonRequest("POST", QStringLiteral("/auth/otp/verify"),
                                      {{QStringLiteral("phone"), phone}, {QStringLiteral("code"), code}});
    auto guarding = guarded(true, signInCall(std::move(request)));
    co_return co_await guarding;
}

QCoro::Task<> AuthRemoteDataSource::setPassword(const QString &password, const QString &confirmation,
                                                const QString &token) const
{
    HttpRequest request = jsonRequest("POST", QStringLiteral("/auth/password/set"),
                                      {{QStringLiteral("password"), password},
                                       {QStringLiteral("password_confirmation"), confirmation}},
                                      {{"Authorization", bearer(token)}});
    auto guarding = guarded(call(std::move(request), true));
    co_await guarding;
}

QCoro::Task<bool> AuthRemoteDataSource::validateSession(const QString &token) const
{
    // Neither call() nor guarded() is used, because a refused or failed check is answered with
    // false and not with an exception. The method stays at the default of HttpRequest.
    HttpRequest request;
    request.path = QStringLiteral("/auth/validate");
    request.headers.set("Authorization", bearer(token));
    auto sending = m_client.send(std::move(request));
    const HttpResult result = co_await sending;
    if (result.isError())
        co_return false;
    const auto body = ApiEnvelope::asMap(result.reply().body);
    if (!body)
        co_return false;
    const std::optional<int> status = ApiEnvelope::parseStatus(ApiEnvelope::meta(*body).value(QLatin1String("status")));
    if (!status)
        co_return false; // a malformed reply proves nothing
    const QJsonValue data = body->value(QLatin1String("data"));
    // Only a JSON true counts; the text "true", the number 1 or a missing field give false. The
    // returns above leave the flag as it was, so a transport failure or a malformed reply does not
    // reset it.
    lastMustChangePassword = data.isObject()
        && data.toObject().value(QLatin1String("must_change_password")) == QJsonValue(true);
    // Stricter than ensureSuccess, which takes every status below 400: here a 201 is already a no.
    // An absent status was read as 200 and so passes.
    co_return *status == 200;
}

QCoro::Task<> AuthRemoteDataSource::deleteAccount(const QString &token, const QString &password) const
{
    try {
        // The version has to be known before the request can be built, since it travels as a
        // header of the deletion.
        auto reading = AppVersionService::currentVersion();
        const QString version = co_await reading;
        HttpRequest request = jsonRequest("DELETE", QStringLiteral("/user/account"),
                                          {{QStringLiteral("confirmation"), QStringLiteral("HAPUS")},
                                           {QStringLiteral("password"), password}},
                                          {{"X-App-Version", version.toUtf8()},
                                           {"Authorization", bearer(token)},
                                           {"Accept", "application/json"}});
        auto sending = m_client.send(std::move(request));
        const HttpResult result = co_await sending;
        if (result.isError())
            throw AuthApiException(extractMessage(result.error()));
        // This call goes by the HTTP status and does not look at the envelope of a delivered
        // reply: anything but 200, even a 204, counts as not deleted.
        if (result.reply().status != 200)
            throw AuthApiException(QStringLiteral("Gagal menghapus akun."));
    } catch (const AuthApiException &) {
        // Kept apart from the handler below so that the messages thrown above reach the screen
        // unchanged.
        throw;
    } catch (const std::exception &) {
        throw AuthApiException(genericFailure);
    }
}

// Serves both picture calls: an upload sends a multipart form, a removal goes through call(). The
// token is taken by value because it is read again after the await, when a reference might outlive
// the caller's string.
QCoro::Task<VerifyOtpResult> AuthRemoteDataSource::pictureCall(HttpRequest request, QString token, bool upload,
                                                               QString filePath) const
{
    std::optional<QJsonObject> data;
    if (upload) {
        HttpFormField file = HttpFormField::file(QStringLiteral("profile_picture"), filePath);
        file.fileName = uploadFileName(filePath);
        // The list is made before the co_await: GCC 12 cannot keep an
        // initializer list's array in a coroutine frame.
        const QList<HttpFormField> fields{file};
        auto uploading = m_client.upload(request.path, fields, request.headers);
        const HttpResult result = co_await uploading;
        if (result.isError())
            throw AuthApiException(extractMessage(result.error()));
        // The upload bypasses call(), so the envelope is judged here by the same rule, with "data"
        // required.
        data = ApiEnvelope::ensureSuccess(ApiEnvelope::asMap(result.reply().body), false);
    } else {
        auto calling = call(std::move(request), false);
        data = co_await calling;
    }
    // Only "user" is taken from the reply. The token that was sent is put beside it to form the
    // shape of a sign-in reply, so fromJson can be reused and the result carries the current
    // session's token. Both branches above leave data set or throw.
    const QJsonObject signIn{{QStringLiteral("token"), token}, {QStringLiteral("user"), data->value(QLatin1String("user"))}};
    co_return VerifyOtpResult::fromJson(signIn);
}

QCoro::Task<VerifyOtpResult> AuthRemoteDataSource::uploadProfilePicture(const QString &filePath,
                                                                        const QString &token) const
{
    HttpRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/user/profile-picture");
    request.headers = {{"Authorization", bearer(token)}, {"Accept", "application/json"}};
    auto guarding = guarded(true, pictureCall(std::move(request), token, true, filePath));
    co_return co_await guarding;
}

QCoro::Task<VerifyOtpResult> AuthRemoteDataSource::deleteProfilePicture(const QString &token) const
{
    HttpRequest request;
    request.method = "DELETE";
    request.path = QStringLiteral("/user/profile-picture");
    request.headers = {{"Authorization", bearer(token)}, {"Accept", "application/json"}};
    // The file path is empty because the removal branch does not read it.
    auto guarding = guarded(true, pictureCall(std::move(request), token, false, QString()));
    co_return co_await guarding;
}
