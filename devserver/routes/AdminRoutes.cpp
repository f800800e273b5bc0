#include "Routes.h"

#include "DevServer.h"

#include <QJsonArray>

void registerAdminRoutes(DevServer &server)
{
    DemoStore &store = server.store();

    // Role checks come from the /admin/ prefix rule in DevServer.
    server.route("GET", QStringLiteral("/admin/users"), [&store](ApiRequest &) {
        QJsonArray users;
        for (const DemoUser &user : store.users())
            users.append(user.toAdminJson());
        return ApiReply::ok(users, QStringLiteral("Daftar pengguna"));
    });
}
