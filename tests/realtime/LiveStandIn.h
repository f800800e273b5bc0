#pragma once

#include "InMemorySecureStorage.h"
#include "SoketiFixture.h"

#include "DevServer.h"
#include "RealtimeTrigger.h"
#include "core/config/AppEnv.h"
#include "core/utils/AppScope.h"
#include "features/group/data/GroupRealtimeService.h"

#include <Engine.h>

#include <QCoreApplication>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <optional>

/// The stand-in service pushing through the realtime server of the "soketi"
/// fixture, and an app scope (engine, in-memory secure storage) configured
/// for both; the "[Realtime]" lines of the log are kept for the checks.
///
/// A test class calls `initTestCase`, `cleanupTestCase`, `init` and
/// `cleanup` from its own slots of those names, `start` where it needs the
/// service, and ends its screen states before `cleanup`.
class LiveStandIn
{
public:
    static constexpr int waitMs = 20000;

    void initTestCase()
    {
        QVERIFY2(SoketiFixture::isAvailable(), "run through CTest: the soketi fixture provides the realtime server");
        QCoreApplication::setOrganizationName(QStringLiteral("OrveliaTests"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_preferences.path());
        s_previousHandler = qInstallMessageHandler(keepRealtimeLines);
    }

    void cleanupTestCase() { qInstallMessageHandler(s_previousHandler); }

    void init()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        s_log.clear();
    }

    /// The scope ends first: it ends the realtime service, which closes its
    /// connection while the service still listens.
    void cleanup()
    {
        m_scope.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_storage.reset();
        m_engine.reset();
        m_server.reset();
        AppEnv::reset();
    }

    /// The stand-in on its demo data, listening on a free port and pushing
    /// to the fixture's server; the app's settings point at both.
    void start()
    {
        m_server = std::make_unique<DevServer>();
        m_server->setRequestLog([](const QString &) {});
        QString error;
        QVERIFY2(m_server->loadData(DevServer::defaultDataPath(), &error), qPrintable(error));
        QVERIFY(m_server->listen(0) != 0);
        RealtimeSettings realtime = m_server->realtime().settings();
        realtime.port = SoketiFixture::port();
        m_server->realtime().setSettings(realtime);
        AppEnv::loadFromText(QStringLiteral("API_BASE_URL=%1\nREVERB_HOST=127.0.0.1\nREVERB_PORT=%2\n"
                                            "REVERB_APP_KEY=%3\nREVERB_SCHEME=http\n")
                                     .arg(m_server->baseUrl().toString())
                                     .arg(realtime.port)
                                     .arg(realtime.key));
        m_engine = std::make_unique<Engine>(EngineProject(QStringLiteral("data")));
        m_scope = std::make_unique<AppScope>(m_engine.get());
        m_storage = std::make_unique<InMemorySecureStorage>(m_engine.get());
    }

    /// Stores a fresh session of the demo user (and the role, when given).
    void signIn(int userId, const QString &role = {})
    {
        m_storage->setEntry(QStringLiteral("auth_token"), m_server->store().createSession(userId));
        if (!role.isEmpty())
            m_storage->setEntry(QStringLiteral("user_role"), role);
    }

    /// Pushes `payload` to the group's channel as the service does; true
    /// once the realtime server has taken it.
    bool push(const QString &groupId, const QJsonObject &payload,
              const QString &event = QLatin1String(GroupRealtimeService::activityEvent))
    {
        std::optional<bool> sent;
        m_server->realtime().toGroup(groupId, event, payload, [&sent](bool ok, const QString &) { sent = ok; });
        return QTest::qWaitFor([&] { return sent.has_value(); }, waitMs) && *sent;
    }

    /// Sends `data` as it is (any JSON value) as `event` on the group's
    /// channel; true once the realtime server has taken it.
    bool trigger(const QString &groupId, const QString &event, const QJsonValue &data)
    {
        std::optional<bool> sent;
        m_server->realtime().send(RealtimeTrigger::groupChannel(groupId), event, data,
                                  [&sent](bool ok, const QString &) { sent = ok; });
        return QTest::qWaitFor([&] { return sent.has_value(); }, waitMs) && *sent;
    }

    static QStringList &log() { return s_log; }
    static bool logged(const QString &line) { return s_log.contains(line); }
    static bool loggedStartingWith(const QString &prefix)
    {
        return std::any_of(s_log.cbegin(), s_log.cend(), [&](const QString &line) { return line.startsWith(prefix); });
    }
    static bool subscribed(const QString &groupId)
    {
        return logged(QStringLiteral("[Realtime] subscription succeeded: private-group.") + groupId);
    }

    DevServer &server() { return *m_server; }
    InMemorySecureStorage &storage() { return *m_storage; }
    AppScope &scope() { return *m_scope; }

private:
    static void keepRealtimeLines(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (message.startsWith(QLatin1String("[Realtime]")))
            s_log.append(message);
        if (s_previousHandler)
            s_previousHandler(type, context, message);
    }

    static inline QStringList s_log;
    static inline QtMessageHandler s_previousHandler = nullptr;

    QTemporaryDir m_preferences;
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<AppScope> m_scope;
    std::unique_ptr<InMemorySecureStorage> m_storage;
    std::unique_ptr<DevServer> m_server;
};
