/*
 * Checks the device activity view from the bottom up: first the free functions that turn JSON
 * values into texts and rows, then the page state and the card state with a server behind them.
 * The text tests run against a clock fixed at kNow, so the expected strings stay the same on any
 * day. The paging test goes back to real time and uses the demo server; the refusal test uses a
 * loopback server with prepared replies. Both put a token into m_storage and the server's address
 * into AppEnv before a state object is completed, because its first request needs them.
 */
#include "InMemorySecureStorage.h"
#include "LoopbackServer.h"

#include "core/config/AppEnv.h"
#include "core/utils/AppScope.h"
#include "core/utils/Clock.h"
#include "core/widgets/DeviceActivity.h"
#include "core/widgets/DeviceActivityCardState.h"
#include "features/auth/data/AuthTokenStorage.h"
#include "features/auth/presentation/screens/DeviceActivityScreenState.h"

#include <DevServer.h>
#include <Engine.h>

#include <QGuiApplication>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTest>

#include <memory>

namespace {

// Sunday 10 May 2026, 10:00 local time.
const QDateTime kNow(QDate(2026, 5, 10), QTime(10, 0));

// A local QDateTime is written without a zone mark, so kNow becomes 2026-05-10T10:00:00. The UTC
// rows below get their mark from toUTC().
QString localIso(const QDateTime &time)
{
    return time.toString(Qt::ISODate);
}

// The row list mixes day headers and sessions, so its plain size says nothing about the number of
// sessions.
int countKind(const QVariantList &rows, const QString &kind)
{
    return int(std::count_if(rows.cbegin(), rows.cend(),
                             [&](const QVariant &row) { return row.toMap().value("kind").toString() == kind; }));
}

// Labels stay in list order and repeated ones are kept, which lets a test see a day that was
// opened twice.
QStringList headers(const QVariantList &rows)
{
    QStringList labels;
    for (const QVariant &row : rows) {
        if (row.toMap().value("kind").toString() == QLatin1String("header"))
            labels.append(row.toMap().value("label").toString());
    }
    return labels;
}

} // namespace

/// The device activity view: its texts (relative time, durations, day
/// headers, status records), the session list and its paging, and how the
/// page and the card take the service's replies and refusals.
class TestDeviceActivityView : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void relativeTimeTexts_data();
    void relativeTimeTexts();
    void durationTexts_data();
    void durationTexts();
    void dayHeaders_data();
    void dayHeaders();
    void statusRecordsFallBackToUnknown_data();
    void statusRecordsFallBackToUnknown();
    void sessionListSkipsAndGroups();
    void sessionPagingAgainstTheService();
    void deviceCardRows();
    void refusalsAndFailures_data();
    void refusalsAndFailures();

private:
    // The scope and the storage are built on a plain pointer to this engine, so it has to outlive
    // both.
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<AppScope> m_scope;
    std::unique_ptr<InMemorySecureStorage> m_storage;
};

void TestDeviceActivityView::init()
{
    // From here on a warning from the app or from Qt fails the test function, even when its checks
    // pass.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    // "Now" is the same for the expected texts and for the code under test, so a slow run cannot
    // push 59 minutes to an hour.
    Clock::setSourceForTesting([] { return kNow; });
    m_engine = std::make_unique<Engine>(EngineProject(QStringLiteral("data")));
    m_scope = std::make_unique<AppScope>(m_engine.get());
    m_storage = std::make_unique<InMemorySecureStorage>(m_engine.get());
}

// Takes down what uses the engine before the engine itself, then clears the state that is not tied
// to a test object: the configured address and the fixed clock. Left in place, both would leak
// into the next test function.
void TestDeviceActivityView::cleanup()
{
    m_scope.reset();
    m_storage.reset();
    m_engine.reset();
    AppEnv::reset();
    Clock::setSourceForTesting({});
}

// The rows sit on the borders between the units. Whole units are cut and not rounded: 3599 seconds
// are 59 minutes, and 90 minutes are 1 hour.
void TestDeviceActivityView::relativeTimeTexts_data()
{
    QTest::addColumn<QJsonValue>("time");
    QTest::addColumn<QString>("expected");

    QTest::newRow("absent") << QJsonValue() << "-";
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << "-";
    QTest::newRow("unreadable") << QJsonValue("kemarin sore") << "-";
    QTest::newRow("30 seconds") << QJsonValue(localIso(kNow.addSecs(-30))) << "baru saja";
    // A time ahead of the clock, as from a device whose clock runs fast, reads like the present
    // and not as a negative number.
    QTest::newRow("in the future") << QJsonValue(localIso(kNow.addSecs(3600))) << "baru saja";
    QTest::newRow("one minute") << QJsonValue(localIso(kNow.addSecs(-60))) << "1 menit lalu";
    QTest::newRow("59 minutes 59") << QJsonValue(localIso(kNow.addSecs(-3599))) << "59 menit lalu";
    QTest::newRow("90 minutes") << QJsonValue(localIso(kNow.addSecs(-90 * 60))) << "1 jam lalu";
    QTest::newRow("a blank for the T") << QJsonValue(kNow.addSecs(-2 * 3600).toString("yyyy-MM-dd HH:mm:ss"))
                                       << "2 jam lalu";
    QTest::newRow("29 days") << QJsonValue(localIso(kNow.addDays(-29))) << "29 hari lalu";
    // The relative form ends between 29 and 30 days. Thirty days before 10 May is 10 April, and
    // from there the date itself is shown.
    QTest::newRow("30 days: the date") << QJsonValue(localIso(kNow.addDays(-30))) << "10 Apr 2026";
    QTest::newRow("Indonesian month") << QJsonValue(localIso(QDateTime(QDate(2025, 5, 3), QTime(8, 0)))) << "3 Mei 2025";
    // A UTC time is converted before it is compared.
    QTest::newRow("UTC mark") << QJsonValue(kNow.addSecs(-5 * 60).toUTC().toString(Qt::ISODate)) << "5 menit lalu";
    // The three literal zeros after the milliseconds make six fraction digits, more than QDateTime
    // itself can hold.
    QTest::newRow("UTC with microseconds")
            << QJsonValue(kNow.addSecs(-3 * 3600).toUTC().toString("yyyy-MM-ddTHH:mm:ss.zzz000Z")) << "3 jam lalu";
}

void TestDeviceActivityView::relativeTimeTexts()
{
    QFETCH(QJsonValue, time);
    QFETCH(QString, expected);
    // No present time is passed in, so relativeTime() depends on the clock that init() fixed.
    QCOMPARE(relativeTime(parseActivityTime(time)), expected);
}

// A missing duration reads as one minute, not as zero or a dash. Hours appear from 60 minutes on,
// with the minutes written even when they are 0.
void TestDeviceActivityView::durationTexts_data()
{
    QTest::addColumn<QJsonValue>("minutes");
    QTest::addColumn<QString>("expected");

    QTest::newRow("absent") << QJsonValue() << "1 mnt";
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << "1 mnt";
    QTest::newRow("59") << QJsonValue(59) << "59 mnt";
    // Rounding would make this 60 and the text "1 j 0 mnt".
    QTest::newRow("fraction cut") << QJsonValue(59.9) << "59 mnt";
    QTest::newRow("60") << QJsonValue(60) << "1 j 0 mnt";
    // 135 minutes are 2 times 60 and 15 left over.
    QTest::newRow("135") << QJsonValue(135) << "2 j 15 mnt";
}

void TestDeviceActivityView::durationTexts()
{
    QFETCH(QJsonValue, minutes);
    QFETCH(QString, expected);
    QCOMPARE(sessionDurationText(minutes), expected);
}

// Days are told apart by the calendar and not by 24 hours: 23:59 yesterday is barely ten hours
// before kNow and still "Kemarin". A day in the future has no word of its own and gets the full
// date.
void TestDeviceActivityView::dayHeaders_data()
{
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QString>("expected");

    QTest::newRow("today, just after midnight") << QDateTime(kNow.date(), QTime(0, 1)) << "Hari ini";
    QTest::newRow("yesterday, late") << QDateTime(kNow.date().addDays(-1), QTime(23, 59)) << "Kemarin";
    QTest::newRow("three days ago") << kNow.addDays(-3) << "Kamis, 7 Mei 2026";
    QTest::newRow("tomorrow") << kNow.addDays(1) << "Senin, 11 Mei 2026";
}

void TestDeviceActivityView::dayHeaders()
{
    QFETCH(QDateTime, start);
    QFETCH(QString, expected);
    // The current day is handed in, so this function does not need the clock.
    QCOMPARE(sessionDayLabel(start, kNow.date()), expected);
}

// Keys are compared exactly, so a capital letter is enough to miss. Values that are not strings
// end at the same fallback record as unknown ones.
void TestDeviceActivityView::statusRecordsFallBackToUnknown_data()
{
    QTest::addColumn<QJsonValue>("key");
    QTest::addColumn<QString>("label");

    QTest::newRow("active") << QJsonValue("active") << "Aktif";
    QTest::newRow("logged out") << QJsonValue("logged_out") << "Logout";
    QTest::newRow("foo") << QJsonValue("foo") << "Belum terhubung";
    QTest::newRow("case matters") << QJsonValue("Active") << "Belum terhubung";
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << "Belum terhubung";
    QTest::newRow("absent") << QJsonValue() << "Belum terhubung";
    QTest::newRow("a number") << QJsonValue(1) << "Belum terhubung";
}

void TestDeviceActivityView::statusRecordsFallBackToUnknown()
{
    QFETCH(QJsonValue, key);
    QFETCH(QString, label);
    const DeviceStatusMeta &meta = DeviceStatusMeta::of(key);
    QCOMPARE(meta.label, label);
    // The label alone is compared for known keys. For the fallback the emoji and the tone count
    // too, so that an unknown status keeps a neutral look.
    if (label == QLatin1String("Belum terhubung")) {
        QCOMPARE(meta.emoji, QStringLiteral("⚪"));
        QCOMPARE(meta.tone, QStringLiteral("muted"));
    }
}

void TestDeviceActivityView::sessionListSkipsAndGroups()
{
    // Builds a complete entry: last seen 600 seconds after the start, which agrees with the 10
    // minutes given as duration.
    const auto session = [](const QDateTime &start) {
        return QJsonObject { { "started_at", localIso(start) },
                             { "last_seen_at", localIso(start.addSecs(600)) },
                             { "duration_minutes", 10 },
                             { "model", "Pixel 7" },
                             { "app_version", "1.4.0" } };
    };
    // 20 entries, 3 without a start: 17 rows, and nothing more to show.
    QJsonArray twenty;
    // i % 7 == 3 is true for 3, 10 and 17, which gives the three entries without a start. The
    // others begin at most 19 minutes before 10:00, so they share one day and one header.
    for (int i = 0; i < 20; ++i)
        twenty.append(i % 7 == 3 ? QJsonObject { { "last_seen_at", localIso(kNow) } } : session(kNow.addSecs(-60 * i)));
    QVariantList rows = sessionRows(twenty, 20, kNow.date());
    QCOMPARE(countKind(rows, "session"), 17);
    QCOMPARE(headers(rows), QStringList({ "Hari ini" }));

    // Entries that are not objects use up their place among the first N.
    const QJsonArray mixed { 42, session(kNow), "x", session(kNow.addSecs(-60)) };
    // The first two entries are 42 and a session, so one row is left. With a limit of four, "x"
    // and the second session come in as well, which makes two.
    QCOMPARE(countKind(sessionRows(mixed, 2, kNow.date()), "session"), 1);
    QCOMPARE(countKind(sessionRows(mixed, 4, kNow.date()), "session"), 2);

    // Days in the list's order: a day met again after another gets a second header.
    const QJsonArray days { session(kNow.addSecs(-60)), session(kNow.addDays(-1)), session(kNow.addDays(-1).addSecs(-60)),
                            session(kNow.addDays(-3)), session(kNow.addSecs(-120)) };
    rows = sessionRows(days, 20, kNow.date());
    // Five sessions give four headers, because the two of yesterday follow each other. The last
    // one is from today again, but it comes after 7 May and so opens a new group.
    QCOMPARE(headers(rows), QStringList({ "Hari ini", "Kemarin", "Kamis, 7 Mei 2026", "Hari ini" }));

    // Row 0 is the header "Hari ini", so the first session is row 1. It starts at 09:59 and was
    // last seen 600 seconds later, at 10:09, which is kNow plus 540 seconds.
    const QVariantMap first = rows.at(1).toMap();
    QCOMPARE(first.value("time").toString(), kNow.addSecs(-60).toString("HH:mm") + " – " + kNow.addSecs(540).toString("HH:mm"));
    QCOMPARE(first.value("detail").toString(), QStringLiteral("Pixel 7 · v1.4.0"));
    QCOMPARE(first.value("duration").toString(), QStringLiteral("10 mnt"));
}

void TestDeviceActivityView::sessionPagingAgainstTheService()
{
    // The demo history gives Maria 45 sessions; a reload keeps the number shown.
    Clock::setSourceForTesting({});
    DevServer server;
    server.setRequestLog([](const QString &) {});
    QString error;
    QVERIFY2(server.loadData(DevServer::defaultDataPath(), &error), qPrintable(error));
    // The address is read after this, once the server listens.
    QVERIFY(server.listen() != 0);
    AppEnv::loadFromText(QStringLiteral("API_BASE_URL=") + server.baseUrl().toString());
    // The viewer is user 3, an administrator, while the page asks for the devices of account 1.
    // The token in the storage is what identifies the viewer to the service.
    m_storage->setEntry(QString::fromLatin1(AuthTokenStorage::keyToken), server.store().createSession(3));

    DeviceActivityScreenState page;
    // Properties first, completion second, the order in which QML builds an object. The first load
    // needs the endpoint.
    page.setEndpoint(QStringLiteral("/admin/users/1/devices"));
    page.componentComplete();
    // Both conditions are needed: loading() alone is also false before a request has started.
    QTRY_VERIFY(page.hasReply() && !page.loading());
    QCOMPARE(page.bannerLabel(), QStringLiteral("Aktif"));
    QCOMPARE(page.devices().size(), 2);

    // Pairs of rows shown and whether more are left. Two calls of showMore() lead from 20 to 40
    // and then to 45, where the third step of 20 is cut at the end of the list.
    const QList<std::pair<int, bool>> steps { { 20, true }, { 40, true }, { 45, false } };
    for (const auto &[rows, more] : steps) {
        QCOMPARE(countKind(page.sessionRows(), "session"), rows);
        QCOMPARE(page.canShowMore(), more);
        if (more)
            page.showMore();
    }
    page.reload();
    QTRY_VERIFY(!page.loading());
    // Going back to the first page would give 20 here.
    QCOMPARE(countKind(page.sessionRows(), "session"), 45);
}

void TestDeviceActivityView::deviceCardRows()
{
    // Flattens the rows to "label=value" lines, so that one comparison covers texts, order and the
    // absence of further rows.
    const auto rowsOf = [](const QVariantMap &card) {
        QStringList lines;
        for (const QVariant &row : card.value("rows").toList())
            lines.append(row.toMap().value("label").toString() + "=" + row.toMap().value("value").toString());
        return lines;
    };
    // Has a value for each row the card can show in this status. The build number follows the
    // version in brackets, and the time of the logout adds a row at the end.
    const QVariantMap full = deviceCard(
            QJsonObject { { "status", "logged_out" }, { "platform", "ios" }, { "model", "iPhone 13" },
                          { "app_version", "1.4.0" }, { "app_build", 22 },
                          { "last_seen_at", localIso(kNow.addSecs(-7200)) },
                          { "first_seen_at", localIso(QDateTime(QDate(2026, 1, 5), QTime(7, 30))) },
                          { "logged_out_at", localIso(QDateTime(QDate(2026, 5, 9), QTime(21, 5))) },
                          { "session_count", 12 }, { "push_enabled", true } },
            kNow);
    QCOMPARE(full.value("chip").toString(), QStringLiteral("Logout"));
    QCOMPARE(full.value("os").toString(), QStringLiteral("iOS"));
    QCOMPARE(rowsOf(full), QStringList({ "Versi aplikasi=1.4.0 (22)", "Terakhir aktif=2 jam lalu",
                                         "Pertama dipakai=5 Jan 2026, 07:30", "Jumlah sesi=12", "Notifikasi=Aktif",
                                         "Logout=9 Mei 2026, 21:05" }));

    // Uninstalled without the time: the chip, but no "Terdeteksi" row;
    // "push_enabled" other than true is off.
    const QVariantMap bare = deviceCard(QJsonObject { { "status", "uninstalled" }, { "push_enabled", "true" },
                                                      { "app_build", QJsonValue::Null } },
                                        kNow);
    QCOMPARE(bare.value("chip").toString(), QStringLiteral("Kemungkinan uninstall"));
    QCOMPARE(bare.value("model").toString(), QStringLiteral("Perangkat"));
    QCOMPARE(bare.value("os").toString(), QStringLiteral("-"));
    // Missing values keep their rows and show a dash or 0. A null build number leaves no empty
    // brackets behind the version.
    QCOMPARE(rowsOf(bare), QStringList({ "Versi aplikasi=-", "Terakhir aktif=-", "Pertama dipakai=-", "Jumlah sesi=0",
                                         "Notifikasi=Tidak aktif" }));
}

// The columns are the HTTP status, the body and the text expected on the page. A message from the
// service is shown when it stands under "meta"; one at the top level gives way to the general
// text.
void TestDeviceActivityView::refusalsAndFailures_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("pageText");

    QTest::newRow("403 with a message") << 403 << QByteArray(R"({"meta":{"status":403,"message":"Bukan akun Anda."}})")
                                        << "Bukan akun Anda.";
    QTest::newRow("403 without") << 403 << QByteArray(R"({"message":"Forbidden"})") << "Gagal memuat data perangkat.";
    QTest::newRow("401 is no sign-out") << 401 << QByteArray(R"({"message":"Unauthenticated."})")
                                        << "Gagal memuat data perangkat.";
    // Status 200 is not enough: "data" has to be an object, and an empty array counts as a failed
    // load.
    QTest::newRow("data not an object") << 200 << QByteArray(R"({"data":[]})") << "Gagal memuat data perangkat.";
    QTest::newRow("not JSON") << 200 << QByteArray("<html>") << "Gagal memuat data perangkat.";
    // A server error has its own text with the status in it, whatever the body says.
    QTest::newRow("server error") << 503 << QByteArray("{}")
                                  << "Server sedang bermasalah (503). Silakan coba lagi nanti.";
}

// Loads the page once with a good reply and then again with the row's reply, so that the failure
// meets a page that already has data. The card is created afterwards and sees the failure alone.
void TestDeviceActivityView::refusalsAndFailures()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, pageText);

    LoopbackServer server;
    AppEnv::loadFromText(QStringLiteral("API_BASE_URL=") + server.baseUrl().toString());
    m_storage->setEntry(QString::fromLatin1(AuthTokenStorage::keyToken), QStringLiteral("tok-9"));
    const QString path = QStringLiteral("/user/devices");
    server.on("GET", path, 200, QByteArray(R"({"data":{"device_status":"active","sessions":[]}})"));

    DeviceActivityScreenState page;
    page.setEndpoint(path);
    page.componentComplete();
    QTRY_VERIFY(page.hasReply() && !page.loading());

    // Replaces the good reply registered above for the same path.
    server.on("GET", path, status, body);
    page.reload();
    // This wait counts on reload() turning loading() on before it returns.
    QTRY_VERIFY(!page.loading());
    QCOMPARE(page.errorMessage(), pageText);
    // The earlier reply stays; the error is what the page shows.
    QVERIFY(page.hasReply());

    // The caption is the same in all rows: the card says that loading failed and leaves the reason
    // to the page.
    DeviceActivityCardState card;
    card.setEndpoint(path);
    card.componentComplete();
    QTRY_VERIFY(!card.loading());
    QCOMPARE(card.caption(), QStringLiteral("Data perangkat gagal dimuat"));

    // Nothing here ends the session, and the request carried the token.
    QCOMPARE(m_storage->entry(QString::fromLatin1(AuthTokenStorage::keyToken)), QStringLiteral("tok-9"));
    // The last request to the path is the card's, after the two of the page.
    QCOMPARE(server.requestsTo(path).last().header("Authorization"), QByteArray("Bearer tok-9"));
}

QTEST_MAIN(TestDeviceActivityView)
#include "tst_device_activity_view.moc"
