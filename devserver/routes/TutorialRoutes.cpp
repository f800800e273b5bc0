#include "Routes.h"

#include "DemoTutorials.h"
#include "DevServer.h"

#include <QFile>

#include <memory>

// The tutorial manifest and files, public like the real service's (the app
// fetches them before anyone signs in), and the stand-in's controls that
// publish a new version or take a tutorial out of the manifest.
void registerTutorialRoutes(DevServer &server)
{
    auto tutorials = std::make_shared<DemoTutorials>();

    server.route("GET", QStringLiteral("/tutorials"), DevServer::Access::Public,
                 [tutorials](ApiRequest &) { return ApiReply::ok(tutorials->manifest()); });

    server.route("GET", QStringLiteral("/tutorials/{type}/file"), DevServer::Access::Public,
                 [tutorials](ApiRequest &request) {
        const std::optional<DemoTutorials::Tutorial> tutorial = tutorials->tutorial(request.param(QStringLiteral("type")));
        if (!tutorial || !tutorial->listed)
            return ApiReply::error(404, QStringLiteral("Tutorial tidak ditemukan."), QStringLiteral("not_found"));
        QFile file(tutorial->filePath);
        if (!file.open(QIODevice::ReadOnly))
            return ApiReply::error(500, QStringLiteral("Berkas tutorial tidak tersedia."), QStringLiteral("server_error"));
        return ApiReply::file(file.readAll(), tutorial->contentType);
    });

    // {"version": "..."} sets the version; without it a numeric one goes up by one.
    server.route("POST", QStringLiteral("/dev/tutorials/{type}/version"), DevServer::Access::Public,
                 [tutorials](ApiRequest &request) {
        const QString version = request.json().value(QLatin1String("version")).toVariant().toString();
        if (!tutorials->bump(request.param(QStringLiteral("type")), version.trimmed()))
            return ApiReply::error(404, QStringLiteral("Tutorial tidak ditemukan."), QStringLiteral("not_found"));
        return ApiReply::ok(tutorials->manifest());
    });

    server.route("DELETE", QStringLiteral("/dev/tutorials/{type}"), DevServer::Access::Public,
                 [tutorials](ApiRequest &request) {
        if (!tutorials->withdraw(request.param(QStringLiteral("type"))))
            return ApiReply::error(404, QStringLiteral("Tutorial tidak ditemukan."), QStringLiteral("not_found"));
        return ApiReply::ok(tutorials->manifest());
    });
}
