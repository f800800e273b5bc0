/*
 * Builds the ready-made clients, each a base `HttpClient` with its own time-outs, default headers
 * and status rule. The screen and data source clients start from one shared set of options, and
 * the screen factories then adjust their own copy. The strict factories fill in fresh options
 * instead, so a setting they leave out keeps the `HttpClientOptions` default: no time-out, no
 * headers. The API base URL is read as a client is built, so an existing client keeps the one it
 * started with.
 */
#include "DataSourceHttpClient.h"
#include "ScreenHttpClient.h"
#include "SecureHttpClient.h"
#include "StrictHttpClient.h"

#include "core/config/AppEnv.h"

using namespace std::chrono_literals;

namespace {

const QByteArray kJson = QByteArrayLiteral("application/json");

HttpHeaders jsonHeaders()
{
    return { { "Content-Type", kJson }, { "Accept", kJson } };
}

QByteArray bearer(const QString &token)
{
    return "Bearer " + token.toUtf8();
}

HttpClientOptions baseOptions(HttpStatusRule rule)
{
    HttpClientOptions options;
    options.baseUrl = AppEnv::apiBaseUrl();
    options.connectTimeout = 30s;
    options.receiveTimeout = 30s;
    options.defaultHeaders = jsonHeaders();
    options.statusRule = rule;
    return options;
}

} // namespace

ScreenHttpClient::ScreenHttpClient()
    : HttpClient(baseOptions(HttpStatusRule::below500()))
{
}

ScreenHttpClient ScreenHttpClient::forWaVerify()
{
    ScreenHttpClient client;
    client.options().connectTimeout = 20s;
    client.options().receiveTimeout = 20s;
    return client;
}

ScreenHttpClient ScreenHttpClient::forFeedback()
{
    ScreenHttpClient client;
    // Assignment replaces the whole header set, so the JSON `Content-Type` from `baseOptions` is
    // gone and no longer labels request bodies by default.
    client.options().defaultHeaders = { { "Accept", kJson } };
    client.options().receiveTimeout = 60s;
    return client;
}

ScreenHttpClient ScreenHttpClient::forSystemParameters()
{
    ScreenHttpClient client;
    client.options().defaultHeaders = { { "Accept", kJson } };
    return client;
}

ScreenHttpClient ScreenHttpClient::withBearerToken(const QString &token)
{
    ScreenHttpClient client;
    // Zero lifts the 30 s limits set by `baseOptions`; it does not mean an immediate time-out.
    client.options().connectTimeout = 0ms;
    client.options().receiveTimeout = 0ms;
    client.options().defaultHeaders = { { "Accept", kJson }, { "Authorization", bearer(token) } };
    return client;
}

DataSourceHttpClient::DataSourceHttpClient()
    : HttpClient(baseOptions(HttpStatusRule::from200To499()))
{
}

StrictHttpClient::StrictHttpClient(HttpClientOptions options)
    : HttpClient(std::move(options))
{
    // Set last, so it overrides any rule in the caller's options: a 404 fails here but counts as a
    // reply in the other two clients. `this->` is needed because the parameter hides the accessor
    // and has already been moved from.
    this->options().statusRule = HttpStatusRule::successOnly();
}

StrictHttpClient StrictHttpClient::forReadingMenu()
{
    // The base URL stays empty, so each request must name its full URL.
    return StrictHttpClient();
}

StrictHttpClient StrictHttpClient::forReadingDetail()
{
    HttpClientOptions options;
    options.baseUrl = AppEnv::apiBaseUrl();
    return StrictHttpClient(std::move(options));
}

StrictHttpClient StrictHttpClient::forDeviceActivity(const QString &token)
{
    HttpClientOptions options;
    options.baseUrl = AppEnv::apiBaseUrl();
    options.connectTimeout = 15s;
    options.receiveTimeout = 15s;
    options.defaultHeaders = { { "Authorization", bearer(token) }, { "Accept", kJson } };
    return StrictHttpClient(std::move(options));
}

StrictHttpClient StrictHttpClient::forSessionRevocation(const QString &token)
{
    HttpClientOptions options;
    options.baseUrl = AppEnv::apiBaseUrl();
    options.connectTimeout = 5s;
    options.receiveTimeout = 5s;
    options.defaultHeaders = { { "Authorization", bearer(token) }, { "Accept", kJson }, { "Content-Type", kJson } };
    return StrictHttpClient(std::move(options));
}

StrictHttpClient StrictHttpClient::forTutorialDownload()
{
    HttpClientOptions options;
    options.baseUrl = AppEnv::apiBaseUrl();
    options.connectTimeout = 15s;
    // Limits silence between pieces, not the whole download, which may run longer than 300 s while
    // data keeps arriving.
    options.receiveTimeout = 300s;
    options.defaultHeaders = { { "Accept", kJson } };
    StrictHttpClient client(std::move(options));
    SecureHttpClient::applyTo(client);
    return client;
}
