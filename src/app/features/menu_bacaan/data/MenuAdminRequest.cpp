/*
 * Builds the reading-menu requests and shows their messages, holding no state of its own. A
 * request is put together from method, path and optional body, then awaited through the
 * stored-token call, and its outcome goes back to the caller as an HttpResult. The three message
 * functions fill in a SnackBarHost message and pass it to one shared helper that does the showing.
 */
#include "MenuAdminRequest.h"

#include "core/config/AppEnv.h"
#include "core/network/StrictHttpClient.h"
#include "core/theme/AppTheme.h"
#include "core/utils/AppScope.h"
#include "features/auth/data/StoredTokenCall.h"

namespace menu_admin {

namespace {

void showMessage(SnackBarHost::Message message)
{
    // Without an app scope or a current snack bar state the message is dropped silently, so
    // callers need no check of their own.
    AppScope *scope = AppScope::current();
    if (!scope || !scope->get<SnackBarHost>()->hasCurrentState())
        return;
    scope->get<SnackBarHost>()->show(message);
}

} // namespace

QString url(const QString &path)
{
    return AppEnv::apiBaseUrl() + path;
}

// The parameters are taken by value because they must outlive the caller's temporaries while the
// coroutine is suspended.
QCoro::Task<HttpResult> send(QByteArray method, QString path, JsonBody json)
{
    HttpRequest request;
    request.method = std::move(method);
    request.path = url(path);
    request.headers.set("Accept", "application/json");
    request.json = std::move(json);
    auto sending = StoredTokenCall::send(StrictHttpClient::forReadingMenu(), std::move(request));
    co_return co_await sending;
}

QString errorText(const HttpResult &result)
{
    // Empty for a reply, whatever its status, so it has text only for a failure.
    return result.isError() ? result.error().description() : QString();
}

void menuInfoSnackBar(const QString &text, int durationMs)
{
    AppScope *scope = AppScope::current();
    if (!scope)
        return;
    const BrandColors brand = scope->get<AppTheme>()->brand();
    SnackBarHost::Message message;
    message.text = text;
    message.durationMs = durationMs;
    message.backgroundColor = brand.navy;
    message.textColor = brand.onNavy;
    showMessage(message);
}

void menuErrorSnackBar(const QString &text, int durationMs)
{
    AppScope *scope = AppScope::current();
    if (!scope)
        return;
    const ColorScheme colors = scope->get<AppTheme>()->colors();
    SnackBarHost::Message message;
    message.text = text;
    message.durationMs = durationMs;
    message.backgroundColor = colors.error;
    message.textColor = colors.onError;
    showMessage(message);
}

void plainSnackBar(const QString &text, int durationMs)
{
    SnackBarHost::Message message;
    message.text = text;
    message.durationMs = durationMs;
    showMessage(message);
}

} // namespace menu_admin
