/*
 * Tests pending invitations from the JSON record up to the running app. Table-driven cases check
 * the record's parsing and the countdown state without any QML, then a card is drawn in a small
 * window, and at last a signed-in user answers an invitation from the dashboard against a dev
 * server. Time comes from Clock: init() makes it read m_now, so a test moves time by assigning
 * that member, while the tests that involve expiry on the server go back to the wall clock. The
 * countdown clock is one shared instance, so cards must be gone before the next test counts its
 * followers.
 */
#include "AccountRoot.h"
#include "MemberTestScope.h"

#include "core/services/SessionManager.h"
#include "core/utils/Clock.h"
#include "features/daily_reading/data/invitations/PendingInvitationItem.h"
#include "features/daily_reading/presentation/invitations/CountdownClock.h"
#include "features/daily_reading/presentation/invitations/PendingInvitationCardState.h"
#include "features/daily_reading/presentation/DashboardScreenState.h"
#include "features/group/presentation/invitations/InvitationDetailBlankScreenState.h"

#include <QAccessible>
#include <QJsonDocument>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Upper limit in milliseconds for one wait; a wait ends as soon as its condition holds, so a large
// value costs time only when a test fails.
constexpr int kWaitMs = 15000;
// User id of the invited person in the dev server's store, used for the session as well as for the
// membership checks.
constexpr int kMaria = 1;

/// The fixed "now" of the countdown cases: 10:00 local time (Jakarta, UTC+7).
const QDateTime kNow(QDate(2026, 12, 17), QTime(10, 0), Qt::LocalTime);

// Builds a raw record with the server's snake_case keys. The group id is a number here, although
// the item hands it on as text.
QVariantMap invitation(const QVariant &expiresAt)
{
    QVariantMap map { { QStringLiteral("invite_id"), QStringLiteral("3-1") },
                      { QStringLiteral("group_id"), 3 },
                      { QStringLiteral("invited_by_name"), QStringLiteral("Ruth Wijaya") },
                      { QStringLiteral("group_name"), QStringLiteral("Pemuda Mazmur") } };
    // An invalid variant: no "expires_at" at all.
    if (expiresAt.isValid())
        map.insert(QStringLiteral("expires_at"), expiresAt);
    return map;
}

// Keeps the dashboard's order, so comparing with a list also checks the order of the invitations.
QStringList groupNames(const DashboardScreenState &dashboard)
{
    QStringList names;
    for (const QVariant &entry : dashboard.pendingInvitations())
        names.append(PendingInvitationItem::fromVariant(entry.toMap()).groupName());
    return names;
}

// Compares ids as text, so an entry matches whether its id is stored as the number 3 or as the
// string "3".
bool listsGroup(const DashboardScreenState &dashboard, int groupId)
{
    for (const QVariantMap &group : dashboard.groupEntries()) {
        if (group.value(QStringLiteral("id")).toString() == QString::number(groupId))
            return true;
    }
    return false;
}

/// The first visible item named `name` below `item`, by the item tree
/// (a repeater's cards are no QObject children of the page).
QQuickItem *visibleItem(QQuickItem *item, const QString &name)
{
    // Visibility in Qt Quick includes the parents', so nothing below a hidden item can be visible
    // and the search may stop here. This also keeps out the pages hidden beneath the current one.
    if (!item || !item->isVisible())
        return nullptr;
    if (item->objectName() == name)
        return item;
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = visibleItem(child, name))
            return found;
    }
    return nullptr;
}

/// The group names on the visible invitation cards below `item`, in order;
/// with `counting`, only of the cards that show their countdown.
QStringList visibleCards(QQuickItem *item, bool counting = false)
{
    QStringList names;
    if (!item || !item->isVisible())
        return names;
    // A card ends the descent: it is counted once and its own children are not searched for
    // further cards.
    if (item->objectName() == QLatin1String("pendingInvitationCard")) {
        auto *group = item->findChild<QQuickItem *>(QStringLiteral("pendingInvitationGroup"));
        auto *countdown = item->findChild<QQuickItem *>(QStringLiteral("pendingInvitationCountdownRow"));
        // A card without a group label adds an empty string instead of being left out, so a
        // comparison of the lists shows the difference.
        if (!counting || (countdown && countdown->isVisible()))
            names.append(group ? group->property("text").toString() : QString());
        return names;
    }
    for (QQuickItem *child : item->childItems())
        names += visibleCards(child, counting);
    return names;
}

/// Ends the stand-in's invitation of `userId` into `groupId` a minute ago.
void expireInvitation(DevServer &standIn, int groupId, int userId)
{
    DemoGroups::Group *group = standIn.store().groups().editableGroup(groupId);
    // The loop takes references, because the new expiry has to land in the server's own record and
    // not in a copy.
    for (DemoGroups::Person &person : group->people) {
        if (person.userId == userId)
            person.expiresAt = QDateTime::currentDateTimeUtc().addSecs(-60);
    }
}

/// The accessible names below `node` (itself excluded), in tree order.
QStringList accessibleNamesBelow(QAccessibleInterface *node)
{
    QStringList names;
    // A null node yields an empty list, since the condition tests it before asking for the child
    // count.
    for (int i = 0; node && i < node->childCount(); ++i) {
        QAccessibleInterface *child = node->child(i);
        if (!child)
            continue;
        const QString name = child->text(QAccessible::Name);
        if (!name.isEmpty())
            names.append(name);
        // The child's own name was added before this call, so a parent's name precedes those of
        // its descendants. A child with an empty name is still searched.
        names += accessibleNamesBelow(child);
    }
    return names;
}

} // namespace

/// The dashboard's pending invitations: the record read leniently, each
/// card's countdown against a fixed clock, the card as drawn, and answering
/// an invitation from its card on the dashboard.
class TestPendingInvitations : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void recordReadsLeniently_data();
    void recordReadsLeniently();
    void initials_data();
    void initials();
    void expiryParsing_data();
    void expiryParsing();
    void countdown_data();
    void countdown();
    void countdownPassingZeroStopsForGood();
    void oneClockForAllCardsInSight();
    void formatDuration_data();
    void formatDuration();
    void cardShowsTheInvitation_data();
    void cardShowsTheInvitation();

    void expiredInvitationIsNotAnswerable();

    void answeringFromTheCard_data();
    void answeringFromTheCard();

private:
    // Needs m_scope, whose engine it uses. The caller owns the window; the result is null when the
    // QML cannot be created or the window is not exposed in time.
    std::unique_ptr<QQuickWindow> showCard(const QVariantMap &invitation);
    // Spins the event loop until the task has finished and returns false on a timeout. The task is
    // taken by value, so it lives as long as the lambda that refers to it.
    bool run(QCoro::Task<> task) { return QTest::qWaitFor([&task] { return task.isReady(); }, kWaitMs); }

    // The time that Clock reports while the source from init() is installed. It stands still until
    // a test assigns it, however long the real timers run.
    QDateTime m_now;
    // Made only by the tests that need an engine or the dev server. A window from showCard() is a
    // local of its test and thus dies before cleanup() destroys this scope and its engine.
    std::unique_ptr<MemberTestScope> m_scope;
};

void TestPendingInvitations::initTestCase()
{
    // The style has to be chosen before the first Qt Quick Controls import is loaded; later calls
    // have no effect.
    QQuickStyle::setStyle(QStringLiteral("Material"));
}

void TestPendingInvitations::init()
{
    // Set again for each test because Qt Test drops the pattern when a test function ends.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    m_now = kNow;
    // The lambda reads m_now at the time of each call, so assigning the member is enough to move
    // the clock; the source need not be installed again.
    Clock::setSourceForTesting([this] { return m_now; });
}

void TestPendingInvitations::cleanup()
{
    // The scope is destroyed while the clock source is still installed. Only then does an empty
    // function replace the lambda, which holds a pointer to this object.
    m_scope.reset();
    Clock::setSourceForTesting({});
}

// The rows tell three cases apart: a name that is absent or null becomes the default name, while
// an empty string is kept. The description has no default and becomes empty text. Ids come out as
// text even when the JSON holds numbers, so 7 is expected as "7".
void TestPendingInvitations::recordReadsLeniently_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QVariantMap>("detail");
    QTest::addColumn<QString>("picture");

    QTest::newRow("numbers as ids")
            << QByteArray(R"({"invite_id":7,"group_id":12,"invited_by_name":"Ruth","group_name":"Doa",
                             "description":"Pagi","invited_by_profile_picture":"http://x/p.png"})")
            << QVariantMap { { "inviteId", "7" }, { "groupId", "12" }, { "invitedByName", "Ruth" },
                             { "groupName", "Doa" }, { "description", "Pagi" } }
            << "http://x/p.png";
    QTest::newRow("names missing: the stand-ins")
            << QByteArray(R"({"invite_id":"3-1","group_id":"3"})")
            << QVariantMap { { "inviteId", "3-1" }, { "groupId", "3" }, { "invitedByName", "Pengguna OVL" },
                             { "groupName", "Grup OVL" }, { "description", "" } }
            << "";
    QTest::newRow("nulls: stand-ins, no description, no picture")
            << QByteArray(R"({"invite_id":"9","group_id":9,"invited_by_name":null,"group_name":null,
                             "description":null,"invited_by_profile_picture":null})")
            << QVariantMap { { "inviteId", "9" }, { "groupId", "9" }, { "invitedByName", "Pengguna OVL" },
                             { "groupName", "Grup OVL" }, { "description", "" } }
            << "";
    QTest::newRow("empty names stay empty")
            << QByteArray(R"({"invite_id":1,"group_id":1,"invited_by_name":"","group_name":"",
                             "invited_by_profile_picture":""})")
            << QVariantMap { { "inviteId", "1" }, { "groupId", "1" }, { "invitedByName", "" },
                             { "groupName", "" }, { "description", "" } }
            << "";
}

void TestPendingInvitations::recordReadsLeniently()
{
    QFETCH(QByteArray, json);
    QFETCH(QVariantMap, detail);
    QFETCH(QString, picture);

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // Stops at a typing error in the table's JSON; otherwise an empty document would be tested as
    // a record with no fields.
    QCOMPARE(error.error, QJsonParseError::NoError);
    const PendingInvitationItem item(document.object());
    // The whole map is compared, so a surplus key fails the row as much as a wrong value does.
    QCOMPARE(item.detailProperties(), detail);
    QCOMPARE(item.invitedByPicture(), picture);
}

// Expected are the upper-case first letters of at most two words, or OVL when the name contains no
// word at all.
void TestPendingInvitations::initials_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("initials");

    QTest::newRow("three words: the first two") << "maria grace simanjuntak" << "MG";
    QTest::newRow("one word: one letter") << "ruth" << "R";
    // Leading and doubled spaces must not count as empty words, which would otherwise use up one
    // of the two places.
    QTest::newRow("two spaces between words") << "  Ruth  Wijaya " << "RW";
    QTest::newRow("empty") << "" << "OVL";
    QTest::newRow("only spaces") << "    " << "OVL";
    QTest::newRow("the stand-in name") << "Pengguna OVL" << "PO";
    // U+1D49C takes two UTF-16 code units. Cutting the word after one QChar would leave half a
    // surrogate pair, so the expected text holds three units for two letters.
    QTest::newRow("a letter outside the basic plane stays whole") << "\U0001D49C bc" << "\U0001D49CB";
}

void TestPendingInvitations::initials()
{
    QFETCH(QString, name);
    QFETCH(QString, initials);

    QCOMPARE(PendingInvitationItem::initialsOf(name), initials);
}

// Most rows write one instant, 04:30 UTC, in different notations: 13:30 at +09:00 and 00:30 at
// -04:00 are both that moment. The rows without a zone hold only where local time is UTC+7, since
// 11:30 local has to equal 04:30 UTC.
void TestPendingInvitations::expiryParsing_data()
{
    QTest::addColumn<QString>("text");
    // Invalid: nothing.
    QTest::addColumn<QDateTime>("utc");

    const QDateTime instant(QDate(2026, 12, 17), QTime(4, 30), Qt::UTC);
    QTest::newRow("Z") << "2026-12-17T04:30:00Z" << instant;
    QTest::newRow("lower-case z with microseconds") << "2026-12-17T04:30:00.000000z" << instant;
    QTest::newRow("offset with colon") << "2026-12-17T13:30:00+09:00" << instant;
    QTest::newRow("offset without colon") << "2026-12-17T00:30:00-0400" << instant;
    QTest::newRow("no zone: local time") << "2026-12-17T11:30:00" << instant;
    QTest::newRow("space for T, no seconds") << "2026-12-17 11:30" << instant;
    QTest::newRow("milliseconds kept") << "2026-12-17T04:30:00.250Z" << instant.addMSecs(250);
    // Midnight on 17 December at UTC+7 is 17:00 UTC on the day before.
    QTest::newRow("a date alone: local midnight") << "2026-12-17"
                                                 << QDateTime(QDate(2026, 12, 16), QTime(17, 0), Qt::UTC);
    QTest::newRow("words") << "besok pagi" << QDateTime();
    QTest::newRow("impossible month") << "2026-13-01T00:00:00Z" << QDateTime();
    QTest::newRow("empty") << "" << QDateTime();
}

void TestPendingInvitations::expiryParsing()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, utc);

    const QDateTime parsed = PendingInvitationItem::parseDateTime(text);
    // Validity is compared first, so that a row of unreadable text passes on an invalid result and
    // the conversions below run only on real times.
    QCOMPARE(parsed.isValid(), utc.isValid());
    if (utc.isValid()) {
        QCOMPARE(parsed.toUTC(), utc);
        // The result is in local time even when the text named another zone; only the instant is
        // taken from the text.
        QCOMPARE(parsed.timeSpec(), Qt::LocalTime);
    }
}

// With now at 10:00, the rows mark the edges of the countdown: it applies while the time left is
// at least zero and strictly less than two hours. An end at 12:00:00 is thus normal, one at
// 11:59:59 counts down, and one at 09:59:59 is over. An absent or unreadable end is taken as now,
// which leaves zero and still counts down until the clock moves on.
void TestPendingInvitations::countdown_data()
{
    QTest::addColumn<QVariant>("expiresAt");
    QTest::addColumn<bool>("soon");
    QTest::addColumn<QString>("text");
    // One second later, for a card whose timer runs.
    QTest::addColumn<bool>("soonAfter");
    QTest::addColumn<QString>("textAfter");

    QTest::newRow("3 hours ahead: normal, no timer") << QVariant("2026-12-17T13:00:00") << false << "03:00:00"
                                                     << false << "";
    QTest::newRow("1:59:59 ahead: counts down") << QVariant("2026-12-17T11:59:59") << true << "01:59:59"
                                                << true << "01:59:58";
    QTest::newRow("exactly 2 hours: normal") << QVariant("2026-12-17T12:00:00") << false << "02:00:00" << false << "";
    QTest::newRow("absent: ends now, normal after the first tick") << QVariant() << true << "00:00:00" << false
                                                                   << "00:00:00";
    // This variant is valid, so invitation() does insert the key, with a null value; the row above
    // it leaves the key out.
    QTest::newRow("null: as absent") << QVariant::fromValue(nullptr) << true << "00:00:00" << false << "00:00:00";
    QTest::newRow("unreadable: as absent") << QVariant("besok pagi") << true << "00:00:00" << false << "00:00:00";
    // 04:30 UTC is 11:30 local time, which leaves an hour and a half from 10:00.
    QTest::newRow("Z: the instant, whatever the zone") << QVariant("2026-12-17T04:30:00Z") << true << "01:30:00"
                                                       << true << "01:29:59";
    QTest::newRow("already past: normal") << QVariant("2026-12-17T09:59:59") << false << "00:00:00" << false << "";
}

void TestPendingInvitations::countdown()
{
    QFETCH(QVariant, expiresAt);
    QFETCH(bool, soon);
    QFETCH(QString, text);
    QFETCH(bool, soonAfter);
    QFETCH(QString, textAfter);

    PendingInvitationCardState card;
    card.setInvitation(invitation(expiresAt));
    // Setting the invitation alone decides nothing; the countdown is worked out when the component
    // is complete, which these tests signal by hand in place of the QML engine.
    QVERIFY(!card.expiringSoon());
    card.componentComplete();
    QCOMPARE(card.expiringSoon(), soon);
    QCOMPARE(card.countdownText(), text);
    // The clock runs exactly while the card counts down.
    QCOMPARE(card.ticking(), soon);
    QCOMPARE(CountdownClock::instance()->isRunning(), soon);
    // A normal card gets no ticks, so waiting for a change would only time out; the two "after"
    // columns are unused for it.
    if (!soon)
        return;

    // The next tick of the real timer reads the clock one second on.
    QSignalSpy updates(&card, &PendingInvitationCardState::timeLeftChanged);
    // No event loop runs between the first check and this line, so the timer cannot fire early and
    // the next tick sees the full second.
    m_now = m_now.addSecs(1);
    // For an absent end the text is 00:00:00 before and after, so here the signal has to come for
    // the change to the normal look and not for a new text.
    QTRY_VERIFY_WITH_TIMEOUT(updates.count() > 0, kWaitMs);
    QCOMPARE(card.expiringSoon(), soonAfter);
    QCOMPARE(card.countdownText(), textAfter);
    QCOMPARE(card.ticking(), soonAfter);
    QCOMPARE(CountdownClock::instance()->isRunning(), soonAfter);
}

// Calls tick() directly instead of waiting for the timer, which lets the test stop at the exact
// instant of the end and one millisecond after it.
void TestPendingInvitations::countdownPassingZeroStopsForGood()
{
    PendingInvitationCardState card;
    card.setInvitation(invitation(QStringLiteral("2026-12-17T10:00:01")));
    card.componentComplete();
    QVERIFY(card.expiringSoon());
    QCOMPARE(card.countdownText(), QStringLiteral("00:00:01"));

    // Now equals the end, 10:00:01. Zero time left still belongs to the countdown, so the card
    // keeps its look and its timer.
    m_now = m_now.addSecs(1);
    card.tick();
    QVERIFY(card.expiringSoon());
    QCOMPARE(card.countdownText(), QStringLiteral("00:00:00"));
    QVERIFY(card.ticking());

    // One millisecond past the end is enough to stop, although the text cannot show the
    // difference.
    m_now = m_now.addMSecs(1);
    card.tick();
    QVERIFY(!card.expiringSoon());
    QVERIFY(!card.ticking());
    QCOMPARE(card.countdownText(), QStringLiteral("00:00:00"));

    // The end was read once: a changed invitation does not move it.
    card.setInvitation(invitation(QStringLiteral("2026-12-17T11:00:00")));
    QCOMPARE(card.expiresAt(), QDateTime(QDate(2026, 12, 17), QTime(10, 0, 1), Qt::LocalTime));
    // The other fields still follow a new invitation; it is only the end that stays at its first
    // value.
    QCOMPARE(card.groupName(), QStringLiteral("Pemuda Mazmur"));
}

void TestPendingInvitations::oneClockForAllCardsInSight()
{
    CountdownClock *clock = CountdownClock::instance();
    // The clock is shared by the whole process, so this also confirms that the cards of earlier
    // tests have left it.
    QVERIFY(!clock->isRunning());
    // Hands back a finished card whose lifetime the test controls, so that destroying one can be
    // tested at the end.
    const auto made = [](const QString &expiresAt) {
        auto card = std::make_unique<PendingInvitationCardState>();
        card->setInvitation(invitation(expiresAt));
        card->componentComplete();
        return card;
    };
    // Two cards count down, one does not: one clock, for the two.
    auto first = made(QStringLiteral("2026-12-17T11:30:00"));
    auto second = made(QStringLiteral("2026-12-17T10:45:10"));
    auto later = made(QStringLiteral("2026-12-17T15:00:00"));
    QVERIFY(clock->isRunning());
    QCOMPARE(clock->followerCount(), 2);
    QVERIFY(!later->ticking());

    // One tick of the clock moves both countdowns.
    QSignalSpy firstShown(first.get(), &PendingInvitationCardState::timeLeftChanged);
    QSignalSpy secondShown(second.get(), &PendingInvitationCardState::timeLeftChanged);
    QSignalSpy laterShown(later.get(), &PendingInvitationCardState::timeLeftChanged);
    m_now = m_now.addSecs(1);
    // An exact count of one can be awaited because m_now stands still: later ticks read the same
    // time and must not signal again.
    QTRY_VERIFY_WITH_TIMEOUT(firstShown.count() == 1 && secondShown.count() == 1, kWaitMs);
    QCOMPARE(first->countdownText(), QStringLiteral("01:29:59"));
    QCOMPARE(second->countdownText(), QStringLiteral("00:45:09"));
    QCOMPARE(laterShown.count(), 0);
    // A tick that changes no second shown (a tick early, as a timer may be)
    // notifies nothing.
    m_now = m_now.addMSecs(-300);
    // Now is 10:00:00.700, which leaves 1:29:59.3 until 11:30. Cut to whole seconds that is
    // 01:29:59, the text already shown.
    first->tick();
    QCOMPARE(firstShown.count(), 1);

    // Out of sight a card is not told; the clock stops with the last one.
    first->setShown(false);
    QCOMPARE(clock->followerCount(), 1);
    second->setShown(false);
    QVERIFY(!first->ticking());
    QVERIFY(!clock->isRunning());
    m_now = m_now.addSecs(10);
    // Lets the event loop run for a moment, so that a tick still on its way would show up in the
    // text.
    QTest::qWait(50);
    QCOMPARE(first->countdownText(), QStringLiteral("01:29:59"));
    // Back in sight: the time as it is now, and the clock again.
    first->setShown(true);
    // The clock reads 10:00:10.700 by now, leaving 1:29:49.3. The text jumps ten seconds at once,
    // without waiting for a tick.
    QCOMPARE(first->countdownText(), QStringLiteral("01:29:49"));
    QVERIFY(first->ticking());
    QVERIFY(clock->isRunning());
    // A card whose end passed out of sight shows its normal look when seen
    // again, and the clock does not start for it.
    m_now = kNow.addSecs(45 * 60 + 11);
    // The time is 10:45:11, one second after this card's end at 10:45:10. The first card ends at
    // 11:30 and so remains the one follower.
    second->setShown(true);
    QVERIFY(!second->expiringSoon());
    QVERIFY(!second->ticking());
    QCOMPARE(clock->followerCount(), 1);
    // A card with its normal look never follows the clock, in sight or not.
    later->setShown(false);
    later->setShown(true);
    QVERIFY(!later->ticking());
    // A card that goes while it counts down leaves the clock.
    first.reset();
    // The destroyed card was the last follower: the second is past its end and the third never
    // counted down.
    QVERIFY(!clock->isRunning());
}

// Time is cut to whole seconds, never rounded up: 59,999 ms gives 59 seconds. A negative value
// shows as zero, and hours may grow beyond two digits, as 360,000,000 ms is 100 hours.
void TestPendingInvitations::formatDuration_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("text");

    QTest::newRow("negative") << qint64(-1) << "00:00:00";
    QTest::newRow("zero") << qint64(0) << "00:00:00";
    QTest::newRow("a fraction of a second is cut") << qint64(59'999) << "00:00:59";
    QTest::newRow("just under two hours") << qint64(7'199'999) << "01:59:59";
    // 3,661 seconds are one hour, one minute and one second, so the row shows that the carry
    // reaches both smaller fields.
    QTest::newRow("minutes and seconds wrap") << qint64((3600 + 61) * 1000LL) << "01:01:01";
    QTest::newRow("hundreds of hours") << qint64(360'000'000) << "100:00:00";
}

void TestPendingInvitations::formatDuration()
{
    QFETCH(qint64, ms);
    QFETCH(QString, text);

    QCOMPARE(PendingInvitationCardState::formatDuration(ms), text);
}

// Loads a small window around one card from inline QML and returns it once it is exposed, which
// the visibility checks and the simulated input rely on.
std::unique_ptr<QQuickWindow> TestPendingInvitations::showCard(const QVariantMap &invitation)
{
    QQmlEngine *engine = m_scope->api->engine->qmlEngine();
    engine->addImportPath(QStringLiteral("qrc:/"));
    // QML warnings, such as a failed binding, fail the test. QFAIL returns from the lambda only,
    // so the test function itself carries on.
    connect(engine, &QQmlEngine::warnings, this, [](const QList<QQmlError> &warnings) {
        for (const QQmlError &warning : warnings)
            QFAIL(qPrintable(warning.toString()));
    });
    QQmlComponent component(engine);
    // The map enters through a property of the root object, because initial properties are set
    // there, and a binding passes it to the card. The taps property counts the card's signal so
    // that the test can read it from C++.
    component.setData(QByteArrayLiteral(R"(import QtQuick
import QtQuick.Controls
import Orvelia
ApplicationWindow {
    property alias card: card
    property int taps: 0
    width: 420
    height: 300
    visible: true
    property var cardInvitation
    PendingInvitationCard {
        id: card
        width: parent.width
        invitation: cardInvitation
        onTapped: taps++
    }
})"),
                      QUrl(QStringLiteral("qrc:/tst_pending_invitations.qml")));
    // The invitation is there when the card is made, as a delegate's is.
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(
            component.createWithInitialProperties({ { QStringLiteral("cardInvitation"), invitation } })));
    // The caller's QVERIFY reports just a null window; the error text logged here tells why the
    // component failed.
    if (!window) {
        qWarning().noquote() << component.errorString();
        return window;
    }
    if (!QTest::qWaitForWindowExposed(window.get()))
        return {};
    return window;
}

void TestPendingInvitations::cardShowsTheInvitation_data()
{
    QTest::addColumn<QVariant>("expiresAt");
    QTest::addColumn<bool>("soon");

    QTest::newRow("ends in 90 minutes: red, counting down") << QVariant("2026-12-17T11:30:00") << true;
    QTest::newRow("ends in 2 days: normal") << QVariant("2026-12-19T10:00:00") << false;
}

void TestPendingInvitations::cardShowsTheInvitation()
{
    QFETCH(QVariant, expiresAt);
    QFETCH(bool, soon);

    // Has to exist before showCard(), which takes the engine from it.
    m_scope = std::make_unique<MemberTestScope>();
    QVariantMap data = invitation(expiresAt);
    // The tags show whether the name is drawn as rich text, and the double space whether the
    // initials cope with it. The first word begins with the tag itself, hence the expected "<W".
    data.insert(QStringLiteral("invited_by_name"), QStringLiteral("<b>Ruth</b>  wijaya"));
    // An empty picture address counts as no picture, so the avatar falls back to the initials.
    data.insert(QStringLiteral("invited_by_profile_picture"), QString());
    const std::unique_ptr<QQuickWindow> window = showCard(data);
    QVERIFY(window);
    auto *card = window->property("card").value<QQuickItem *>();
    const auto child = [card](const char *name) { return card->findChild<QQuickItem *>(QLatin1String(name)); };

    // Names as plain text; the initials of the trimmed name.
    QCOMPARE(child("pendingInvitationInviter")->property("text").toString(), QStringLiteral("<b>Ruth</b>  wijaya"));
    QCOMPARE(child("pendingInvitationGroup")->property("text").toString(), QStringLiteral("Pemuda Mazmur"));
    QCOMPARE(child("pendingInvitationAvatar")->property("initials").toString(), QStringLiteral("<W"));
    QVERIFY(!child("pendingInvitationAvatar")->property("showsPicture").toBool());

    QQuickItem *frame = child("pendingInvitationFrame");
    QCOMPARE(child("pendingInvitationCountdownRow")->isVisible(), soon);
    // The border is a grouped property, so its colour is read through the object behind it. A card
    // that ends soon takes the theme's error colour, a normal one a fixed colour that does not
    // depend on the theme.
    const QColor border = frame->property("border").value<QObject *>()->property("color").value<QColor>();
    QCOMPARE(border, soon ? QColor(m_scope->api->scope->get<AppTheme>()->colors().error) : QColor(0xD4, 0xAF, 0x37));
    // A screen reader meets the card under one name that does not change as the time runs down, and
    // the time as one label of its own (not one label per digit).
    QAccessible::setActive(true);
    // Queried after accessibility is switched on. The same interface is read again after a tick to
    // see that the card's name has not changed.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(card);
    QVERIFY(accessible);
    const QString cardName = accessible->text(QAccessible::Name);
    QVERIFY2(cardName.startsWith(QStringLiteral("<b>Ruth</b>  wijaya mengundang Anda bergabung ke Pemuda Mazmur")),
             qPrintable(cardName));
    QCOMPARE(cardName.contains(QStringLiteral("segera berakhir")), soon);
    QCOMPARE(CountdownClock::instance()->isRunning(), soon);
    if (soon) {
        QQuickItem *countdown = child("pendingInvitationCountdown");
        QCOMPARE(countdown->property("text").toString(), QStringLiteral("01:30:00"));
        // Collects the character cells with their joined text. Children without a glyph property
        // are passed over, as they are not cells.
        const auto cells = [countdown] {
            QList<QQuickItem *> items;
            QStringList texts;
            for (QQuickItem *cell : countdown->childItems()) {
                if (cell->property("glyph").isValid()) {
                    items.append(cell);
                    texts.append(cell->property("text").toString());
                }
            }
            return std::make_pair(items, texts.join(QString()));
        };
        const auto before = cells();
        // The cells must spell the same text as the countdown's own property; otherwise what is
        // drawn and what is reported could drift apart.
        QCOMPARE(before.second, QStringLiteral("01:30:00"));
        m_now = m_now.addSecs(1);
        QTRY_COMPARE_WITH_TIMEOUT(countdown->property("text").toString(), QStringLiteral("01:29:59"), kWaitMs);
        // The same cells, with the characters of the new time.
        QCOMPARE(cells().first, before.first);
        QCOMPARE(cells().second, QStringLiteral("01:29:59"));
        QCOMPARE(accessible->text(QAccessible::Name), cardName);
        const QStringList names = accessibleNamesBelow(accessible);
        QVERIFY2(names.contains(QStringLiteral("Segera berakhir dalam 01:29:59")), qPrintable(names.join(u'|')));
        // A name of one character would mean that a single digit is exposed to screen readers as
        // its own label.
        for (const QString &name : names)
            QVERIFY2(name.size() > 1, qPrintable(names.join(u'|')));

        // A card out of sight counts no seconds; seen again it shows the time as it is.
        card->setVisible(false);
        // Checked without a wait, because hiding the item must stop the clock at once. Minimising
        // below goes through window events and so needs a retry.
        QVERIFY(!CountdownClock::instance()->isRunning());
        m_now = m_now.addSecs(20);
        card->setVisible(true);
        // In total 21 seconds have passed since 10:00, and 1:30:00 less 21 seconds is 01:29:39.
        QCOMPARE(countdown->property("text").toString(), QStringLiteral("01:29:39"));
        QVERIFY(CountdownClock::instance()->isRunning());
        window->showMinimized();
        QTRY_VERIFY(!CountdownClock::instance()->isRunning());
        window->showNormal();
        QTRY_VERIFY(CountdownClock::instance()->isRunning());
        // Input is sent next, so the restored window has to be exposed again first.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    // One tap target, by mouse and from the keyboard.
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, frame->mapToScene(QPointF(40, 20)).toPoint());
    // Each kind of input must raise the count by exactly one; a tap handled twice would go past
    // the awaited value.
    QTRY_COMPARE(window->property("taps").toInt(), 1);
    card->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(window.get(), Qt::Key_Space);
    QTRY_COMPARE(window->property("taps").toInt(), 2);
    QTest::keyClick(window.get(), Qt::Key_Return);
    QTRY_COMPARE(window->property("taps").toInt(), 3);
}

// Answers through the screen's state object without any QML, to check that a refusal by the server
// reaches the user as a message and changes no membership.
void TestPendingInvitations::expiredInvitationIsNotAnswerable()
{
    // The expiry is written from the system time, so the app must read the wall clock as well;
    // with the fixed time of init() the two would not agree.
    Clock::setSourceForTesting({});
    m_scope = std::make_unique<MemberTestScope>(kMaria);
    expireInvitation(*m_scope->standIn, 3, kMaria);
    InvitationDetailBlankScreenState answer;
    answer.setInviteId(QStringLiteral("3-1"));
    // A refusal still completes the task, so this checks only that the call ends; the outcome is
    // read from the message below.
    QVERIFY(run(answer.accept()));
    QTRY_COMPARE_WITH_TIMEOUT(m_scope->messages, QStringList { "error: Undangan sudah kedaluwarsa." }, kWaitMs);
    QVERIFY(!m_scope->standIn->store().groups().group(3)->members.contains(kMaria));
}

// The last columns describe the state after returning to the dashboard: the cards listed, then
// membership and invitation as the server holds them, then the snack bar text. An empty message
// means that none is checked.
void TestPendingInvitations::answeringFromTheCard_data()
{
    QTest::addColumn<QString>("answer");
    // The phone layout below 600 pixels, the tablet layout from 600.
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QStringList>("listedAfter");
    QTest::addColumn<bool>("member");
    QTest::addColumn<bool>("invited");
    QTest::addColumn<QString>("message");

    const QSize phone(480, 900);
    const QSize tablet(1000, 800);
    QTest::newRow("accept, phone") << "accept" << phone << QStringList { "Keluarga Amsal" } << true << false
                                   << "Berhasil bergabung dengan grup!";
    QTest::newRow("decline with a reason, tablet") << "decline" << tablet << QStringList { "Keluarga Amsal" } << false
                                                   << false << "Undangan berhasil ditolak.";
    QTest::newRow("back without answering, phone")
            << "back" << phone << QStringList({ "Pemuda Mazmur", "Keluarga Amsal" }) << false << true << "";
    // The invitation ended while its card was shown: the answer is refused,
    // the screen stays, and going back drops the card.
    QTest::newRow("accept refused, then back, tablet")
            << "expired" << tablet << QStringList { "Keluarga Amsal" } << false << true
            << "Undangan sudah kedaluwarsa.";
}

// Runs the app from a stored session through dashboard, detail screen and back. The parts shared
// by the four answers surround one branch that gives the answer, so the checks at the end depend
// only on the table's columns.
void TestPendingInvitations::answeringFromTheCard()
{
    QFETCH(QString, answer);
    QFETCH(QSize, window);
    QFETCH(QStringList, listedAfter);
    QFETCH(bool, member);
    QFETCH(bool, invited);
    QFETCH(QString, message);

    // The stand-in ends Maria's invitation into group 3 about 100 minutes
    // from the wall clock: the app reads the same clock (the root's own
    // fixed clock would put the end months away), signed in a moment ago.
    AccountRoot root;
    // Placed after the root is constructed, so that it replaces the clock the root brings along,
    // and before the session time is taken from Clock::now().
    Clock::setSourceForTesting({});
    const std::optional<DemoUser> maria = root.standIn->store().userById(kMaria);
    QVERIFY(maria);
    // The session is stored before the app is built, so the app finds it on start and no sign-in
    // screen has to be passed.
    root.storeSessionAt(root.standIn->store().createSession(kMaria), Clock::now(), maria->name, maria->phone,
                        QStringLiteral("member"));
    QVERIFY(root.build(window));
    // Waits until the splash screen has gone and the navigator is idle; looking at the current
    // page during a transition could pick the wrong one.
    QVERIFY(QTest::qWaitFor([&root] { return root.depth() >= 1 && root.currentName() != QLatin1String("splashScreen")
                                             && !root.navigator()->property("busy").toBool(); },
                            AccountRoot::waitMs));

    // Signed in, Maria lands on the dashboard with her two invitations.
    QVERIFY(root.waitForPage(QStringLiteral("dashboardScreen")));
    // A guarded pointer becomes null if the page is destroyed, so the comparison after coming back
    // fails cleanly instead of using a dangling address.
    QPointer<QQuickItem> dashboardPage = root.currentPage();
    auto *dashboard = root.state<DashboardScreenState>();
    QVERIFY(dashboard);
    QTRY_COMPARE_WITH_TIMEOUT(groupNames(*dashboard), QStringList({ "Pemuda Mazmur", "Keluarga Amsal" }),
                              AccountRoot::waitMs);
    // Shows that the user is not in group 3 at the start, without which finding it after accepting
    // would prove nothing.
    QVERIFY(!listsGroup(*dashboard, 3));
    // The first load has listed the invitations: from here on only a reload does.
    QSignalSpy reloaded(dashboard, &DashboardScreenState::invitationsChanged);

    // The first card, group 3, counts down; tapped from the keyboard.
    QQuickItem *card = nullptr;
    // The assignment sits inside the retried condition because the cards may be created some time
    // after the list has loaded.
    QTRY_VERIFY_WITH_TIMEOUT((card = visibleItem(root.currentPage(), QStringLiteral("pendingInvitationCard"))),
                             AccountRoot::waitMs);
    QCOMPARE(card->findChild<QQuickItem *>(QStringLiteral("pendingInvitationGroup"))->property("text").toString(),
             QStringLiteral("Pemuda Mazmur"));
    // Only group 3's invitation ends within two hours.
    QCOMPARE(visibleCards(root.currentPage()), QStringList({ "Pemuda Mazmur", "Keluarga Amsal" }));
    QCOMPARE(visibleCards(root.currentPage(), true), QStringList { "Pemuda Mazmur" });
    // One clock counts for the one card that shows seconds.
    CountdownClock *clock = CountdownClock::instance();
    QVERIFY(clock->isRunning());
    QCOMPARE(clock->followerCount(), 1);
    // Expires the record after the dashboard has loaded it and before the card is opened, so the
    // card is still shown with the old end.
    if (answer == QLatin1String("expired"))
        expireInvitation(*root.standIn, 3, kMaria);
    card->forceActiveFocus(Qt::TabFocusReason);
    QVERIFY(card->hasActiveFocus());
    QTest::keyClick(root.window.data(), Qt::Key_Space);
    QVERIFY(root.waitForPage(QStringLiteral("invitationDetailScreen")));
    QQuickItem *detail = root.currentPage();
    // The detail screen is filled from the invitation record, so the ids arrive as text, the
    // group's as "3".
    QCOMPARE(detail->property("inviteId").toString(), QStringLiteral("3-1"));
    QCOMPARE(detail->property("groupId").toString(), QStringLiteral("3"));
    QCOMPARE(detail->property("invitedByName").toString(), QStringLiteral("Ruth Wijaya"));
    QCOMPARE(detail->property("groupName").toString(), QStringLiteral("Pemuda Mazmur"));
    QCOMPARE(detail->property("description").toString(), QStringLiteral("Kelompok pemuda yang membaca Mazmur."));
    // The dashboard is out of sight under the detail screen: its card counts no seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!clock->isRunning(), AccountRoot::waitMs);

    if (answer == QLatin1String("accept")) {
        QVERIFY(root.press(QStringLiteral("acceptButton")));
    } else if (answer == QLatin1String("decline")) {
        QVERIFY(root.press(QStringLiteral("rejectButton")));
        QQuickItem *field = nullptr;
        // Waits for the focus as well as for the field, because the typed text goes to whatever
        // item has the focus.
        QTRY_VERIFY((field = detail->findChild<QQuickItem *>(QStringLiteral("reasonField"))) && field->hasActiveFocus());
        root.type(QStringLiteral("sibuk"));
        QQuickItem *submit = detail->findChild<QQuickItem *>(QStringLiteral("rejectSubmit"));
        submit->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(root.window.data(), Qt::Key_Space);
    } else if (answer == QLatin1String("expired")) {
        QVERIFY(root.press(QStringLiteral("acceptButton")));
        // Checked here while the detail screen is still open. The refused answer must neither
        // leave the screen nor reload the dashboard; the reload comes from going back.
        QTRY_COMPARE_WITH_TIMEOUT(root.snackBars()->text(), message, AccountRoot::waitMs);
        QCOMPARE(root.currentName(), QStringLiteral("invitationDetailScreen"));
        QCOMPARE(reloaded.count(), 0);
        QVERIFY(root.click(QStringLiteral("backButton")));
    } else {
        QVERIFY(root.click(QStringLiteral("backButton")));
    }

    // Back on the dashboard, whatever the screen returned, both lists load
    // again: an accepted group is listed, an answered invitation is gone.
    QVERIFY(root.waitForPage(QStringLiteral("dashboardScreen")));
    // The page must be the same instance as before, kept beneath the detail screen, which is also
    // why the state pointer and the signal spy are still usable.
    QCOMPARE(root.currentPage(), dashboardPage.data());
    // Exactly one reload is expected, even when the invitation was not answered.
    QTRY_COMPARE_WITH_TIMEOUT(reloaded.count(), 1, AccountRoot::waitMs);
    QCOMPARE(groupNames(*dashboard), listedAfter);
    // The state has its new list when the signal comes, but the cards are drawn from it later, so
    // this comparison retries.
    QTRY_COMPARE_WITH_TIMEOUT(visibleCards(root.currentPage()), listedAfter, AccountRoot::waitMs);
    // Seconds again only for a card still counting down.
    const bool counting = listedAfter.contains(QStringLiteral("Pemuda Mazmur"));
    QTRY_COMPARE_WITH_TIMEOUT(clock->isRunning(), counting, AccountRoot::waitMs);
    QCOMPARE(visibleCards(root.currentPage(), true), counting ? QStringList { "Pemuda Mazmur" } : QStringList());
    // The group list loads apart from the invitations and may arrive after them, so it gets its
    // own wait.
    QTRY_COMPARE_WITH_TIMEOUT(listsGroup(*dashboard, 3), member, AccountRoot::waitMs);
    // Reads the server's record directly, so the result does not rest on what the dashboard shows.
    const std::optional<DemoGroups::Group> group = root.standIn->store().groups().group(3);
    QCOMPARE(group->members.contains(kMaria), member);
    QCOMPARE(group->isInvited(kMaria), invited);
    // The refusal's message was already checked before going back, and going back without an
    // answer has none.
    if (!message.isEmpty() && answer != QLatin1String("expired"))
        QTRY_COMPARE_WITH_TIMEOUT(root.snackBars()->text(), message, AccountRoot::waitMs);
}

QTEST_MAIN(TestPendingInvitations)
#include "tst_pending_invitations.moc"
