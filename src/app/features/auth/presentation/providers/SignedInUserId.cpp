/*
 * Prefers the sign-in result in memory, which costs no request, and asks the server when that
 * result is missing or its id is empty. A missing scope, a transport error and a status other than
 * 200 give empty text, so callers must check for it.
 */
#include "SignedInUserId.h"

#include "AuthNotifier.h"
#include "core/network/ApiClientProvider.h"
#include "core/utils/AppScope.h"
#include "core/utils/JsonText.h"

QCoro::Task<QString> signedInUserId()
{
    AppScope *scope = AppScope::current();
    if (!scope)
        co_return QString();
    const auto &result = scope->get<AuthNotifier>()->state().lastVerifyResult;
    if (result && !result->id.isEmpty())
        co_return result->id;
    // The shared client adds the stored token and ends a rejected session.
    const HttpClient &client = ApiClientProvider::shared();
    const QString path = QStringLiteral("/user");
    auto asking = client.get(path);
    const HttpResult reply = co_await asking;
    if (reply.isError() || reply.reply().status != 200)
        co_return QString();
    co_return jsonText(reply.reply().object().value(QLatin1String("id"))).value_or(QString());
}
