/*
 * Builds the shared HTTP client on first use and ties it to the session. An interceptor reads the
 * stored token before a request goes out and, when a 401 comes back on a path that is not exempt,
 * tells the session manager.
 */
#include "ApiClientProvider.h"

#include "ScreenHttpClient.h"
#include "SecureHttpClient.h"
#include "core/services/SessionManager.h"
#include "features/auth/data/AuthTokenStorage.h"

#include <QPointer>

namespace {

/// Adds the bearer token and turns a 401 into the sign-out path.
class SessionInterceptor : public HttpInterceptor
{
public:
    explicit SessionInterceptor(AuthTokenStorage *storage)
        : m_storage(storage)
    {
    }

    QCoro::Task<> onRequest(HttpRequest &request) override
    {
        // A header set by the caller wins, and the storage is not read at all.
        if (request.headers.contains("Authorization"))
            co_return;
        // The storage holds nothing: a fresh one reads the same entries.
        AuthTokenStorage fallback;
        // The fallback is a local of this coroutine, so it stays alive across the co_await below.
        auto reading = (m_storage ? m_storage.data() : &fallback)->getToken();
        const std::optional<QString> token = co_await reading;
        if (token && !token->isEmpty())
            request.headers.set("Authorization", "Bearer " + token->toUtf8());
    }

    void onReply(const HttpRequest &request, const HttpReply &reply) override { check(request, reply.status); }

    // A 401 that the client's status rule refuses arrives as an error with its reply attached; an
    // error without a reply has no status to check.
    void onError(const HttpRequest &request, const HttpError &error) override
    {
        if (error.reply())
            check(request, error.reply()->status);
    }

private:
    static void check(const HttpRequest &request, int status)
    {
        if (status != 401 || !ApiClientProvider::signsOutOn401(request.path))
            return;
        // Not awaited: the caller gets its reply now; the sign-out guards itself.
        if (SessionManager *sessions = SessionManager::instance())
            sessions->handleSessionExpired();
    }

    QPointer<AuthTokenStorage> m_storage;
};

} // namespace

ApiClientProvider::ApiClientProvider(QObject *parent)
    : QObject(parent)
{
}

ApiClientProvider::~ApiClientProvider() = default;

const HttpClient &ApiClientProvider::shared()
{
    // Needs a current app scope.
    return AppScope::current()->get<ApiClientProvider>()->client();
}

bool ApiClientProvider::signsOutOn401(const QString &path)
{
    static const QLatin1String exempt[] = {
        QLatin1String("/auth/login"),
        QLatin1String("/auth/register"),
        QLatin1String("/auth/otp"),
    };
    // Prefixes are compared, so "/auth/otp/resend" is exempt through "/auth/otp".
    for (const QLatin1String &prefix : exempt) {
        if (path.startsWith(prefix))
            return false;
    }
    return true;
}

const HttpClient &ApiClientProvider::client()
{
    if (!m_client) {
        auto *storage = AppScope::current() ? AppScope::current()->get<AuthTokenStorage>() : nullptr;
        auto client = std::make_unique<HttpClient>(ScreenHttpClient().options());
        SecureHttpClient::applyTo(*client);
        client->addInterceptor(std::make_shared<SessionInterceptor>(storage));
        // Stored only when fully set up, so the interceptor is in place before a caller can see
        // the client.
        m_client = std::move(client);
    }
    return *m_client;
}
