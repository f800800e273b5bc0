#pragma once

#include "ScriptedApiScope.h"

#include "DevServer.h"

#include "core/config/AppEnv.h"
#include "core/theme/AppTheme.h"
#include "core/widgets/SnackBarHost.h"

#include <QObject>
#include <QStringList>

#include <memory>

/// An app scope signed in as a demo user of an in-process stand-in service
/// (or, with `scripted`, of the scripted loopback server), with the
/// messages the screens showed, each as "ok: ", "error: " or "plain: "
/// followed by its text.
struct MemberTestScope
{
    explicit MemberTestScope(int userId = 0)
    {
        api = std::make_unique<ScriptedApiScope>();
        if (userId) {
            standIn = std::make_unique<DevServer>();
            standIn->setRequestLog([](const QString &) {});
            QString error;
            if (!standIn->loadData(DevServer::defaultDataPath(), &error) || standIn->listen(0) == 0)
                qFatal("stand-in service: %s", qPrintable(error));
            standIn->setRequestObserver([this](const ApiRequest &request, const ApiReply &) {
                requests.append(QString::fromLatin1(request.method) + QLatin1Char(' ') + request.path
                                + (request.query.isEmpty() ? QString() : QLatin1Char('?') + request.query.toString())
                                + (request.body.isEmpty() ? QString() : QLatin1Char(' ') + QString::fromUtf8(request.body)));
            });
            AppEnv::loadFromText(QStringLiteral("API_BASE_URL=") + standIn->baseUrl().toString());
            api->storage->setEntry(QStringLiteral("auth_token"), standIn->store().createSession(userId));
        }
        snackView = std::make_unique<QObject>();
        SnackBarHost *host = api->scope->get<SnackBarHost>();
        host->attachView(snackView.get());
        AppTheme *theme = api->scope->get<AppTheme>();
        QObject::connect(host, &SnackBarHost::currentChanged, snackView.get(), [this, host, theme] {
            if (!host->showing())
                return;
            QString kind = QStringLiteral("plain: ");
            if (host->backgroundColor() == theme->successColor())
                kind = QStringLiteral("ok: ");
            else if (host->backgroundColor() == theme->colors().error)
                kind = QStringLiteral("error: ");
            messages.append(kind + host->text());
            // The next message at once, without waiting for this one's time.
            QMetaObject::invokeMethod(host, &SnackBarHost::hideCurrent, Qt::QueuedConnection);
        });
    }

    ~MemberTestScope()
    {
        snackView.reset();
        api.reset();
        standIn.reset();
    }

    std::unique_ptr<ScriptedApiScope> api;
    std::unique_ptr<DevServer> standIn;
    std::unique_ptr<QObject> snackView;
    QStringList messages;
    /// Requests the stand-in saw: "METHOD /path[?query][ body]".
    QStringList requests;
};
