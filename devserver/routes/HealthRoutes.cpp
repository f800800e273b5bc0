#include "Routes.h"

#include "DevServer.h"

void registerHealthRoutes(DevServer &server)
{
    // Bare on purpose: the app probes it before it knows anything else.
    server.route("GET", QStringLiteral("/health"), DevServer::Access::Public, [](ApiRequest &) {
        return ApiReply::plain({ { QLatin1String("status"), QStringLiteral("ok") } });
    });
}
