#include "InMemorySecureStorage.h"
#include "SoketiFixture.h"

#include "DevServer.h"
#include "core/config/AppEnv.h"
#include "core/utils/AppScope.h"
#include "features/group/data/GroupRealtimeService.h"
#include "features/group/presentation/GroupDetailScreenState.h"

#include <Engine.h>

#include <QJsonObject>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

constexpr int kWaitMs = 20000;

// Demo users: 1 Maria (member of group 1), 2 Yohanes (its owner).
constexpr int kMaria = 1;
constexpr int kYohanes = 2;

QStringList s_log;
QtMessageHandler s_previousHandler = nullptr;

void captureRealtimeLines(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QLatin1String("[Realtime]")))
        s_log.append(message);
    if (s_previousHandler)
        s_previousHandler(type, context, message);
}

QJsonObject line(int id, int userId)
{
    return { { QStringLiteral("id"), id },
             { QStringLiteral("type"), QStringLiteral("chat") },
             { QStringLiteral("user_id"), userId },
             { QStringLiteral("user"), QJsonObject { { QStringLiteral("id"), userId }, { QStringLiteral("name"), QStringLiteral("Yohanes") } } },
             { QStringLiteral("content"), QStringLiteral("Amin") } };
}

} // namespace

/// A group's detail screen receives the group's live lines through the
/// realtime server (the soketi fixture), pushed by the stand-in service.
class TestGroupDetailLive : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void liveLinesArriveOnce();

private:
    void push(const QJsonObject &history);
    int count(int id) const;

    QTemporaryDir m_preferences;
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<AppScope> m_scope;
    std::unique_ptr<InMemorySecureStorage> m_storage;
    std::unique_ptr<DevServer> m_server;
    std::unique_ptr<GroupDetailScreenState> m_state;
};

void TestGroupDetailLive::initTestCase()
{
    QVERIFY2(SoketiFixture::isAvailable(), "run through CTest: the soketi fixture provides the realtime server");
    QCoreApplication::setOrganizationName(QStringLiteral("OrveliaTests"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_preferences.path());
    s_previousHandler = qInstallMessageHandler(captureRealtimeLines);
}

void TestGroupDetailLive::cleanupTestCase()
{
    qInstallMessageHandler(s_previousHandler);
}

void TestGroupDetailLive::init()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    s_log.clear();
}

void TestGroupDetailLive::cleanup()
{
    m_state.reset();
    m_scope.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_storage.reset();
    m_engine.reset();
    m_server.reset();
    AppEnv::reset();
}

void TestGroupDetailLive::push(const QJsonObject &history)
{
    std::optional<bool> sent;
    m_server->realtime().toGroup(QStringLiteral("1"), QLatin1String(GroupRealtimeService::activityEvent),
                                 QJsonObject { { QStringLiteral("history"), history } },
                                 [&sent](bool ok, const QString &) { sent = ok; });
    QVERIFY(QTest::qWaitFor([&] { return sent.has_value(); }, kWaitMs));
    QVERIFY(*sent);
}

int TestGroupDetailLive::count(int id) const
{
    const QList<QVariantMap> items = m_state->histories();
    return int(std::count_if(items.cbegin(), items.cend(),
                             [id](const QVariantMap &item) { return item.value(QStringLiteral("id")).toInt() == id; }));
}

void TestGroupDetailLive::liveLinesArriveOnce()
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
    m_storage->setEntry(QStringLiteral("auth_token"), m_server->store().createSession(kMaria));

    m_state = std::make_unique<GroupDetailScreenState>();
    m_state->setGroupId(QStringLiteral("1"));
    m_state->componentComplete();
    QTRY_VERIFY_WITH_TIMEOUT(!m_state->loading() && m_state->realtimeSubscribed(), kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(s_log.contains(QStringLiteral("[Realtime] subscription succeeded: private-group.1")), kWaitMs);
    const int unread = m_state->unreadChatCount();
    const int loaded = int(m_state->histories().size());

    // On the readings page another member's line is added once, even sent twice, and counted once.
    push(line(9001, kYohanes));
    push(line(9001, kYohanes));
    // The user's own send: the reply's line first, then its live echo.
    QVERIFY(m_state->addOwnLine(line(9002, kMaria).toVariantMap()));
    push(line(9002, kMaria));
    // The live echo first, then the reply.
    push(line(9003, kMaria));
    QTRY_COMPARE_WITH_TIMEOUT(count(9003), 1, kWaitMs);
    QVERIFY(!m_state->addOwnLine(line(9003, kMaria).toVariantMap()));
    QCOMPARE(count(9001), 1);
    QCOMPARE(count(9002), 1);
    QCOMPARE(int(m_state->histories().size()), loaded + 3);
    QCOMPARE(m_state->unreadChatCount(), unread + 1);
    QCOMPARE(m_state->histories().first().value(QStringLiteral("id")).toInt(), 9003);
    QCOMPARE(m_state->histories().at(2).value(QStringLiteral("user_name")).toString(), QStringLiteral("Yohanes"));

    // While the chat page is shown, lines arrive without raising the count.
    m_state->onPageChanged(GroupDetailScreenState::targetPage(3000, 1));
    QVERIFY(m_state->chatActive());
    QSignalSpy scrolled(m_state.get(), &GroupDetailScreenState::scrollToNewest);
    push(line(9004, kYohanes));
    QTRY_COMPARE_WITH_TIMEOUT(count(9004), 1, kWaitMs);
    QCOMPARE(m_state->unreadChatCount(), unread + 1);
    QCOMPARE(scrolled.size(), 1);

    // The screen closes: its group leaves the registry.
    m_state.reset();
    QVERIFY(!GroupRealtimeService::instance()->groupIds().contains(QStringLiteral("1")));
}

QTEST_MAIN(TestGroupDetailLive)
#include "tst_group_detail_live.moc"
