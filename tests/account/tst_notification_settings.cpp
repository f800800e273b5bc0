/*
 * Puts the notification settings card on a real profile page against a scripted server, then
 * checks both the requests that go out and what the card shows afterwards. openCard builds the
 * page and sets up the service: its PUT handler writes the sent keys into m_held, and GET and PUT
 * replies are made from m_held, so that object plays the service's stored values. Tests act
 * through card() or through named items and read the server's record with puts(), so they must
 * call openCard first. parseTime and applyKeepsWhatIsMissing call static functions and need no
 * page. Replies come later than the action, so results that depend on one are waited for.
 */
#include "AccountRoot.h"

#include "core/theme/AppTheme.h"
#include "features/auth/presentation/screens/ProfileScreenState.h"
#include "features/auth/presentation/widgets/NotificationSettingsCardState.h"

#include <QRegularExpression>

namespace {

const QString kPath = QStringLiteral("/user/notification-settings");

// The times come in three shapes on purpose: "7:5" without padding, "22:00:00" with seconds and
// "06:00" plain. Tests rely on the exact values, for example 06:00 as the end that a new start
// must not equal. follows_system_defaults is false so that the card offers its reset button.
QJsonObject personalSettings()
{
    return {
        { QStringLiteral("reading_notification_time"), QStringLiteral("7:5") },
        { QStringLiteral("chat_notification_enabled"), true },
        { QStringLiteral("mention_notification_enabled"), true },
        { QStringLiteral("quiet_enabled"), true },
        { QStringLiteral("quiet_start"), QStringLiteral("22:00:00") },
        { QStringLiteral("quiet_end"), QStringLiteral("06:00") },
        { QStringLiteral("quiet_saturday"), false },
        { QStringLiteral("quiet_sunday"), true },
        { QStringLiteral("follows_system_defaults"), false },
    };
}

} // namespace

/// The notification settings card: how it reads the service's values, one
/// key per save, failures that change nothing and the confirmed reset.
class TestNotificationSettings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void parseTime_data();
    void parseTime();
    void applyKeepsWhatIsMissing();

    void eachChangeSendsOneKey();
    void failedSaveKeepsTheValue();
    void sameQuietTimesAreRefused();
    void resetOnlyAfterTheDialog();
    void failedLoadShowsTheBuiltInValues();
    void lateRefusalOfAnEarlierSessionEndsNothing();
    void pickerIsUsableByKeyboard();

private:
    void openCard(const QJsonObject &settings);
    // Looked up anew on each call, because opening the page again makes another card and a kept
    // pointer would go stale. It is null while there is no current page or the page holds no card,
    // so the waits test it before they ask for loading().
    NotificationSettingsCardState *card() const
    {
        return m_root->currentPage() ? m_root->currentPage()->findChild<NotificationSettingsCardState *>() : nullptr;
    }
    QList<RecordedRequest> puts() const;

    std::unique_ptr<AccountRoot> m_root;
    // The server's handlers capture this and read the object at the time of a request, so a change
    // made during a test shows in the next reply. openCard overwrites it.
    QJsonObject m_held;
};

void TestNotificationSettings::init()
{
    // The pattern matches any text, so a warning such as a QML binding error fails the running
    // test. It is set before each test because Qt Test drops the patterns when a test function
    // ends.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}

void TestNotificationSettings::cleanup()
{
    // Runs after a failed test too, so no page or server is carried over into the next one. It
    // also ends the root, and with it the handlers that read m_held, while m_held still exists.
    m_root.reset();
}

// Loads and saves share one path, so the method tells them apart. The order of the record is kept,
// which lets callers take constLast() as the newest save.
QList<RecordedRequest> TestNotificationSettings::puts() const
{
    QList<RecordedRequest> found;
    for (const RecordedRequest &request : m_root->server->requestsTo(kPath))
        if (request.method == "PUT")
            found.append(request);
    return found;
}

void TestNotificationSettings::openCard(const QJsonObject &settings)
{
    m_root = std::make_unique<AccountRoot>(AccountRoot::Service::Scripted);
    m_held = settings;
    // The handlers are registered before the page is opened because the card loads its values as
    // soon as it is made.
    m_root->server->on("GET", kPath, [this](const RecordedRequest &) {
        return LoopbackReply::json(200, envelope(200, QStringLiteral("OK"), m_held));
    });
    // A service that stores what it is sent and answers with all the values.
    m_root->server->on("PUT", kPath, [this](const RecordedRequest &request) {
        const QJsonObject body = request.json().toObject();
        // The sent keys are merged and the others stay as they were: after { "quiet_start":
        // "21:00" } the quiet end is still "06:00". A reply therefore carries the full set even
        // though the request held one key.
        for (auto it = body.constBegin(); it != body.constEnd(); ++it)
            m_held.insert(it.key(), it.value());
        // Any save makes the settings personal, also when the user followed the defaults before.
        m_held.insert(QStringLiteral("follows_system_defaults"), false);
        return LoopbackReply::json(200, envelope(200, QStringLiteral("OK"), m_held));
    });
    QVERIFY(m_root->signInAs(1, QSize(1100, 900)));
    QVERIFY(m_root->open(QStringLiteral("ProfileScreen.qml"), QStringLiteral("profileScreen")));
    // The page is open before the reply to its load has arrived. Without this wait a test could
    // read or change values that the reply then overwrites.
    QTRY_VERIFY_WITH_TIMEOUT(card() && !card()->loading(), AccountRoot::waitMs);
}

void TestNotificationSettings::parseTime_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("held");

    QTest::newRow("7:5 is padded") << "7:5" << "07:05";
    QTest::newRow("no colon keeps the held time") << "abc" << "09:40";
    // Hour and minute fall back separately: "x:30" takes 9 from the held 09:40 and 30 from the
    // text, while "abc" has no colon and keeps both parts.
    QTest::newRow("hour not a number keeps the held hour") << "x:30" << "09:30";
    QTest::newRow("seconds are ignored") << "21:15:00" << "21:15";
    // Each part is clamped by itself, without carrying over: 25 becomes 23 and 99 becomes 59, not
    // one hour and 39 minutes more.
    QTest::newRow("out of range is clamped") << "25:99" << "23:59";
    QTest::newRow("negative is clamped") << "-3:-1" << "00:00";
}

void TestNotificationSettings::parseTime()
{
    QFETCH(QString, text);
    QFETCH(QString, held);
    // 09:40 is the held time. Neither 09 nor 40 appears in the texts above, so finding one of them
    // in the result proves that it was kept.
    QCOMPARE(NotificationSettingsCardState::parseTime(text, ClockTime { 9, 40 }).text(), held);
}

void TestNotificationSettings::applyKeepsWhatIsMissing()
{
    const NotificationSettingsCardState::Settings built;
    QCOMPARE(NotificationSettingsCardState::apply(built, QJsonObject()), built);
    // QJsonValue() is a JSON null, so these keys are present without a value. They must count as
    // missing rather than as a wrong type, which the checks below refuse.
    const QJsonObject nulls { { QStringLiteral("chat_notification_enabled"), QJsonValue() },
                              { QStringLiteral("quiet_start"), QJsonValue() } };
    QCOMPARE(NotificationSettingsCardState::apply(built, nulls), built);
    // A key of the wrong type makes the whole reply unreadable.
    QVERIFY(!NotificationSettingsCardState::apply(built, { { QStringLiteral("quiet_enabled"), QStringLiteral("ya") } }));
    QVERIFY(!NotificationSettingsCardState::apply(built, { { QStringLiteral("quiet_start"), 900 } }));
}

void TestNotificationSettings::eachChangeSendsOneKey()
{
    openCard(personalSettings());
    // These two show that the service's forms are read into one: "7:5" is held as 07:05 and
    // "22:00:00" as 22:00.
    QCOMPARE(card()->readingTime(), QStringLiteral("07:05"));
    QCOMPARE(card()->quietStart(), QStringLiteral("22:00"));
    QCOMPARE(m_root->item(QStringLiteral("readingTimeLabel"))->property("text").toString(), QStringLiteral("07:05"));

    // The held time sends nothing.
    card()->pickReadingTime(7, 5);
    card()->pickQuietEnd(6, 0);
    QCOMPARE(puts().size(), 0);

    struct Change
    {
        std::function<void()> make;
        QString key;
        QJsonValue value;
    };
    // The lambdas call card() when they run, not when the list is built. quiet_enabled goes off
    // before the start and the Saturday switch are changed, so the last two entries also show that
    // those values are still sent while the quiet hours are off.
    const QList<Change> changes {
        { [&] { card()->pickReadingTime(5, 30); }, QStringLiteral("reading_notification_time"), QStringLiteral("05:30") },
        { [&] { card()->setChatEnabled(false); }, QStringLiteral("chat_notification_enabled"), false },
        { [&] { card()->setQuietEnabled(false); }, QStringLiteral("quiet_enabled"), false },
        { [&] { card()->pickQuietStart(21, 0); }, QStringLiteral("quiet_start"), QStringLiteral("21:00") },
        { [&] { card()->setQuietSaturday(true); }, QStringLiteral("quiet_saturday"), true },
    };
    for (const Change &change : changes) {
        const qsizetype before = puts().size();
        // Each save ends with the same message, so the text of the previous round would satisfy
        // the check below if it were left standing.
        m_root->snackBars()->clear();
        change.make();
        QTRY_COMPARE_WITH_TIMEOUT(puts().size(), before + 1, AccountRoot::waitMs);
        const RecordedRequest sent = puts().constLast();
        // One key exactly. Sending more would write the card's copy of the other values over what
        // the service holds.
        QCOMPARE(sent.jsonKeys(), QStringList { change.key });
        QCOMPARE(sent.json().toObject().value(change.key), change.value);
        QVERIFY(sent.header("Authorization").startsWith("Bearer "));
        // The request is recorded before its reply has been handled. Waiting for saving() to end
        // makes the message check valid and lets the next change start from an idle card.
        QTRY_VERIFY_WITH_TIMEOUT(!card()->saving(), AccountRoot::waitMs);
        QCOMPARE(m_root->snackBars()->text(), QStringLiteral("Pengaturan notifikasi disimpan."));
    }
    // The card shows what the service answered.
    QCOMPARE(card()->readingTime(), QStringLiteral("05:30"));
    QVERIFY(!card()->chatEnabled());
    // The mention switch was never touched or sent, so it must have come through five merged
    // replies unchanged.
    QVERIFY(card()->mentionEnabled());
    QVERIFY(!card()->quietEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(!m_root->item(QStringLiteral("quietSection"))->isVisible(), AccountRoot::waitMs);
    QVERIFY(card()->quietSaturday());
}

void TestNotificationSettings::failedSaveKeepsTheValue()
{
    openCard(personalSettings());
    // The queued reply answers one PUT. The second press further down finds the queue empty and
    // reaches openCard's handler, which stores the value.
    m_root->server->enqueue("PUT", kPath, LoopbackReply::json(500, envelope(500, QStringLiteral("Server error"))));
    QQuickItem *chatSwitch = m_root->item(QStringLiteral("chatSwitch"));
    QVERIFY(chatSwitch->property("checked").toBool());

    // Pressed as a user would, instead of calling setChatEnabled, because a click can flip the
    // switch by itself. The check of "checked" after the failure shows that the switch went back
    // to the held value.
    QVERIFY(m_root->press(QStringLiteral("chatSwitch")));
    QTRY_COMPARE_WITH_TIMEOUT(puts().size(), 1, AccountRoot::waitMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_root->snackBars()->text(), QStringLiteral("Gagal menyimpan pengaturan notifikasi."), AccountRoot::waitMs);
    QVERIFY(!card()->saving());
    QVERIFY(card()->chatEnabled());
    QVERIFY(chatSwitch->property("checked").toBool());
    QVERIFY(chatSwitch->isEnabled());

    // The same change can be tried again, and then holds.
    QVERIFY(m_root->press(QStringLiteral("chatSwitch")));
    QTRY_COMPARE_WITH_TIMEOUT(puts().size(), 2, AccountRoot::waitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!card()->chatEnabled(), AccountRoot::waitMs);
    QVERIFY(!chatSwitch->property("checked").toBool());
}

void TestNotificationSettings::sameQuietTimesAreRefused()
{
    openCard(personalSettings());
    // The held end is 06:00, so this start would make both times equal.
    card()->pickQuietStart(6, 0);
    QCOMPARE(m_root->snackBars()->text(), QStringLiteral("Jam mulai dan selesai tidak boleh sama."));
    // The held start must still be 22:00 for this to be refused. Had the refused 06:00 been kept
    // as the start, 22:00 would be an acceptable new end and a PUT would go out.
    card()->pickQuietEnd(22, 0);
    QCOMPARE(puts().size(), 0);
    // A start after the end is a night's quiet hours, and is sent.
    card()->pickQuietStart(23, 30);
    QTRY_COMPARE_WITH_TIMEOUT(puts().size(), 1, AccountRoot::waitMs);
}

void TestNotificationSettings::resetOnlyAfterTheDialog()
{
    openCard(personalSettings());
    const QString resetPath = QStringLiteral("/user/notification-settings/reset");
    QJsonObject defaults = personalSettings();
    defaults.insert(QStringLiteral("reading_notification_time"), QStringLiteral("06:00"));
    defaults.insert(QStringLiteral("follows_system_defaults"), true);
    // m_held is left alone, so a GET would still answer 07:05 and personal settings. The 06:00
    // checked at the end can therefore only come from the reply to this POST.
    m_root->server->on("POST", resetPath, 200, envelope(200, QStringLiteral("OK"), defaults));
    QCOMPARE(m_root->item(QStringLiteral("notificationFooterText"))->property("text").toString(),
             QStringLiteral("Pengaturan pribadi"));

    auto *dialog = m_root->currentPage()->findChild<QObject *>(QStringLiteral("resetNotificationDialog"));
    QVERIFY(m_root->press(QStringLiteral("resetNotificationButton")));
    // A popup reports opened once its opening has finished, so the Escape key sent next reaches a
    // dialog that is ready for it.
    QTRY_VERIFY_WITH_TIMEOUT(dialog->property("opened").toBool(), AccountRoot::waitMs);
    QTest::keyClick(m_root->window.data(), Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->property("visible").toBool(), AccountRoot::waitMs);
    QCOMPARE(m_root->server->requestsTo(resetPath).size(), 0);

    QVERIFY(m_root->press(QStringLiteral("resetNotificationButton")));
    QTRY_VERIFY_WITH_TIMEOUT(dialog->property("opened").toBool(), AccountRoot::waitMs);
    QMetaObject::invokeMethod(dialog, "accept");
    QTRY_COMPARE_WITH_TIMEOUT(m_root->server->requestsTo(resetPath).size(), 1, AccountRoot::waitMs);
    QTRY_VERIFY_WITH_TIMEOUT(card()->followsSystemDefaults(), AccountRoot::waitMs);
    QCOMPARE(card()->readingTime(), QStringLiteral("06:00"));
    QCOMPARE(m_root->snackBars()->text(), QStringLiteral("Pengaturan dikembalikan ke default sistem."));
    QCOMPARE(m_root->item(QStringLiteral("notificationFooterText"))->property("text").toString(),
             QStringLiteral("Mengikuti default sistem"));
    // Once the defaults are followed there is nothing left to reset, so the button goes away.
    QVERIFY(!m_root->item(QStringLiteral("resetNotificationButton"))->isVisible());
}

void TestNotificationSettings::failedLoadShowsTheBuiltInValues()
{
    // The first load has to succeed so that openCard can finish; its empty object leaves the
    // built-in values in place. The 500 registered next then answers the load of the second card.
    openCard(QJsonObject());
    m_root->server->on("GET", kPath, 500, envelope(500, QStringLiteral("Server error")));
    // A card made anew loads again.
    QVERIFY(m_root->open(QStringLiteral("ProfileScreen.qml"), QStringLiteral("profileScreen")));
    QTRY_VERIFY_WITH_TIMEOUT(card() && !card()->loading(), AccountRoot::waitMs);
    QCOMPARE(card()->settings(), NotificationSettingsCardState::Settings());
    QCOMPARE(card()->readingTime(), QStringLiteral("06:00"));
    QCOMPARE(card()->quietStart(), QStringLiteral("09:00"));
    QCOMPARE(card()->quietEnd(), QStringLiteral("17:00"));
    // A failed load must not look like personal settings, so no reset is offered.
    QVERIFY(!m_root->item(QStringLiteral("resetNotificationButton"))->isVisible());
}

// A 401 that comes back after another session was stored (the user signed
// in anew meanwhile) ends nothing, and the card does not stay busy: the load
// stops as a failed one does, the save's ring stops.
void TestNotificationSettings::lateRefusalOfAnEarlierSessionEndsNothing()
{
    openCard(QJsonObject());
    const QString tokenKey = QLatin1String(AuthTokenStorage::keyToken);
    // The new token is stored before the 401 is returned, so the refusal always arrives when the
    // stored session is no longer the one the request was sent with. tokenKey is captured by value
    // because the server keeps the handler after this function's locals are gone.
    const auto refuseAfterNewSession = [this, tokenKey](const RecordedRequest &) {
        m_root->store->setEntry(tokenKey, QStringLiteral("newer-session"));
        return LoopbackReply::json(401, QJsonObject { { "message", "Unauthenticated." } });
    };
    m_root->server->on("GET", kPath, refuseAfterNewSession);
    QVERIFY(m_root->open(QStringLiteral("ProfileScreen.qml"), QStringLiteral("profileScreen")));
    QTRY_VERIFY_WITH_TIMEOUT(card() && !card()->loading(), AccountRoot::waitMs);
    QCOMPARE(m_root->store->entry(tokenKey), QStringLiteral("newer-session"));
    QCOMPARE(m_root->currentName(), QStringLiteral("profileScreen"));

    // The first load left "newer-session" in the store. Another token is put back so that the save
    // too is sent under one session and refused under the next.
    m_root->store->setEntry(tokenKey, QStringLiteral("scripted-token"));
    m_root->server->on("PUT", kPath, refuseAfterNewSession);
    card()->setChatEnabled(false);
    // saving() is true as soon as the setter returns, so the wait below sees it end and not a save
    // that has yet to begin.
    QVERIFY(card()->saving());
    QTRY_VERIFY_WITH_TIMEOUT(!card()->saving(), AccountRoot::waitMs);
    QCOMPARE(m_root->store->entry(tokenKey), QStringLiteral("newer-session"));
    QCOMPARE(m_root->currentName(), QStringLiteral("profileScreen"));
}

void TestNotificationSettings::pickerIsUsableByKeyboard()
{
    QJsonObject settings = personalSettings();
    // 23:58 lets both wheels pass their end. Up takes the hour from 23 to 0, and two more take the
    // minute from 58 over 59 to 0. The result 00:00 also shows that the minute does not carry into
    // the hour, which would give 01:00.
    settings.insert(QStringLiteral("reading_notification_time"), QStringLiteral("23:58"));
    openCard(settings);
    // value(0) gives null for an empty list, so a missing dialog fails the check below instead of
    // crashing.
    auto *picker = m_root->currentPage()->findChildren<QObject *>(QStringLiteral("timePickerDialog")).value(0);
    QVERIFY(picker);

    QVERIFY(m_root->press(QStringLiteral("readingReminderRow")));
    QTRY_VERIFY_WITH_TIMEOUT(picker->property("opened").toBool(), AccountRoot::waitMs);
    QCOMPARE(picker->property("helpText").toString(), QStringLiteral("Jam pengingat bacaan"));
    // Up on the hour goes around the clock; Tab to the minute, Up twice;
    // Tab to "Simpan", Space presses it.
    QTest::keyClick(m_root->window.data(), Qt::Key_Up);
    QTest::keyClick(m_root->window.data(), Qt::Key_Tab);
    QTest::keyClick(m_root->window.data(), Qt::Key_Up);
    QTest::keyClick(m_root->window.data(), Qt::Key_Up);
    QTest::keyClick(m_root->window.data(), Qt::Key_Tab);
    QTest::keyClick(m_root->window.data(), Qt::Key_Space);
    QTRY_COMPARE_WITH_TIMEOUT(puts().size(), 1, AccountRoot::waitMs);
    QCOMPARE(puts().constLast().json().toObject().value(QStringLiteral("reading_notification_time")),
             QJsonValue(QStringLiteral("00:00")));
}

// The class with Q_OBJECT is declared in this .cpp, so its moc output has to be included here,
// after the full declaration.
QTEST_MAIN(TestNotificationSettings)
#include "tst_notification_settings.moc"
