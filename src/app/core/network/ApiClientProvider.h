#pragma once

#include "HttpClient.h"
#include "core/utils/AppScope.h"

#include <QObject>

#include <memory>

/// The app-wide holder of the shared client (`apiClientProvider`): the
/// service's base URL, 30 s time-outs, JSON headers, every status below 500
/// a reply, pinning from the configuration, and an interceptor that adds
/// the stored bearer token and answers a 401 with the sign-out path, unless
/// the refused request carried the token of an earlier session (see
/// `SessionManager::handleUnauthorized`).
///
/// The client is built on the first read and the same one is returned after.
class ApiClientProvider : public QObject
{
    Q_OBJECT
public:
    explicit ApiClientProvider(QObject *parent = nullptr);
    ~ApiClientProvider() override;

    /// The shared client of the current app scope.
    static const HttpClient &shared();

    const HttpClient &client();

    /// True when a 401 to `path` means that the session is over: sign-in,
    /// registration and OTP calls answer 401 for wrong input instead.
    static bool signsOutOn401(const QString &path);

private:
    std::unique_ptr<HttpClient> m_client;
};
