#include "Routes.h"

#include "DevServer.h"

void registerUserRoutes(DevServer &server)
{
    // Without the envelope, like the real service's framework default.
    server.route("GET", QStringLiteral("/user"), [](ApiRequest &request) {
        return ApiReply::plain(request.user->toPublicJson());
    });
}
