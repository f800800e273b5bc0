/*
 * Drives the recap page of a group against a scripted local server, at two levels. Some tests load
 * a bare state object and compare its rows, texts and requests; others build a real window from
 * QML and use keys and clicks. Replies must be scripted on the server before the load starts, and
 * the data rows carry the expected outcome for each reply or query. Each test run gets a fresh
 * server, engine and token storage from `init()`, and `cleanup()` takes them down after the window
 * that uses them.
 */
#include "ScriptedApiScope.h"

#include "core/config/AppEnv.h"
#include "features/group/presentation/GroupRecapScreenState.h"

#include <Engine.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Upper limit for waits on a reply or a window state. The waits poll and return as soon as their
// condition holds, so only a failing test spends the whole time.
constexpr int kWaitMs = 15000;
const QString kRecap = QStringLiteral("/api/v1/groups/5/recap");

// Malformed JSON yields an empty object and no error here, so a typo in a literal shows up only as
// an unexpected reply in the test that uses it.
QJsonObject object(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

/// Five members in the service's order: a week of an icon, an introduction,
/// a day number, a blank icon and a non-record (skipped); a lower-case name;
/// a member whose "user" has no name; one whose name is a number; and one
/// without an id.
const char *kMembers = R"({"meta": {"status": 200}, "data": {"group_id": 5, "members": [
    {"user": {"id": 2, "name": "Andreas Siregar", "profile_picture": "https:\/\/x.test\/a.png"},
     "current_week": [{"icon": "🙏", "day": 3}, {"type": "kata_pengantar"}, {"day": 9}, {"icon": "  ", "day": 2}, 7]},
    {"user": {"id": "8", "name": "maria Simanjuntak", "profile_picture": null}, "current_week": []},
    {"user": {"id": 11}, "current_week": [{"is_kata_pengantar": true, "day": 4}]},
    {"user": {"id": 12, "name": 42}},
    {"user": {"name": "Budi <b>Tanpa Id</b>"}, "current_week": "x"}
]}})";

/// The rows shown, each as "number name emojis".
QStringList shownRows(const GroupRecapScreenState &state)
{
    // Trimming drops the separator left behind when a row has no emojis: number "4.", name "-" and
    // no emojis give "4. -".
    QStringList out;
    const QVariantList rows = state.rows();
    for (const QVariant &row : rows) {
        const QVariantMap map = row.toMap();
        out.append((map.value("number").toString() + QLatin1Char(' ') + map.value("name").toString() + QLatin1Char(' ')
                    + map.value("emojis").toString())
                           .trimmed());
    }
    return out;
}

/// An item named `name` in the visual tree below `root` (list delegates included).
QQuickItem *visualItem(QQuickItem *root, const QString &name)
{
    // Depth first, the root included, and the first match wins. It follows `childItems()` because
    // a view's delegates hang in the visual tree and need not be QObject children of the items
    // around them, where `findChild()` would look.
    if (root->objectName() == name)
        return root;
    const QList<QQuickItem *> children = root->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = visualItem(child, name))
            return found;
    }
    return nullptr;
}

/// Types lower-case letters into the focused field.
void typeText(QWindow *window, const char *text)
{
    // Key events go to the item with active focus, so the caller must focus the field first.
    for (const char *c = text; *c; ++c)
        QTest::keyClick(window, *c);
}

// Scene coordinates match the window coordinates that `QTest::mouseClick` expects; callers round
// the result with `toPoint()`.
QPointF centreOf(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
}

} // namespace

/// The recap page of a group: reading the recap reply, the name search and
/// the numbering of what is shown, the page's states and a tap on a member.
class TestGroupRecap : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    // Qt Test pairs a slot with its `_data` slot by name and runs it once per row, with `init()`
    // and `cleanup()` around each row.
    void search_data();
    void search();
    void replies_data();
    void replies();
    void requestCarriesTokenOnlyWhenStoredAndEncodesTheId();
    void unauthorizedSignsOutOnce();
    void pageShowsLoadingErrorAndRetry();
    void pageSearchesAndClears();
    void tapAsksForTheMemberStatistics();

private:
    /// A state for group `groupId` after its first load settled.
    std::unique_ptr<GroupRecapScreenState> loaded(const QString &groupId = QStringLiteral("5"));
    /// A window showing the recap page of group 5.
    std::unique_ptr<QQuickWindow> showPage(int width = 600);
    // Null when there is no window or no such item yet. A check made before the page is known to
    // be built has to test the pointer first.
    QQuickItem *item(const QString &name) const
    {
        return m_window ? visualItem(m_window->contentItem(), name) : nullptr;
    }
    GroupRecapScreenState *pageState() const
    {
        return m_window ? m_window->findChild<GroupRecapScreenState *>() : nullptr;
    }

    // Lives as long as the test object, so the settings directory is shared by all tests and
    // removed at the end.
    QTemporaryDir m_preferences;
    // Declared before the window so that it is destroyed after it: the window's items run in this
    // scope's QML engine.
    std::unique_ptr<ScriptedApiScope> m_api;
    std::unique_ptr<QQuickWindow> m_window;
};

// Runs once, before any engine or state exists. The style has to be chosen before Qt Quick
// Controls is first loaded, and `setPath()` affects only QSettings objects created afterwards.
void TestGroupRecap::initTestCase()
{
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QCoreApplication::setOrganizationName(QStringLiteral("OrveliaTests"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_preferences.path());
}

void TestGroupRecap::init()
{
    // Qt Test forgets this setting after each test function, hence the call in `init()`. From here
    // on, any warning message fails the running test.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    m_api = std::make_unique<ScriptedApiScope>();
    m_api->engine->qmlEngine()->addImportPath(QStringLiteral("qrc:/"));
    // `QFAIL` returns from the lambda only: the test is marked as failed but its body runs on. The
    // connection ends with the engine, which `cleanup()` destroys.
    connect(m_api->engine->qmlEngine(), &QQmlEngine::warnings, this, [](const QList<QQmlError> &warnings) {
        for (const QQmlError &warning : warnings)
            QFAIL(qPrintable(warning.toString()));
    });
}

// Also runs when a test returned early from a failed check. The window goes first, while its
// engine still exists; for tests without a window that reset does nothing.
void TestGroupRecap::cleanup()
{
    m_window.reset();
    m_api.reset();
}

// Returns null if the load does not settle in time, so callers verify the pointer before use. A
// failed load counts as settled, but a 401 does not, because the state then stays busy; that test
// builds its own states.
std::unique_ptr<GroupRecapScreenState> TestGroupRecap::loaded(const QString &groupId)
{
    auto state = std::make_unique<GroupRecapScreenState>();
    state->setGroupId(groupId);
    state->reload();
    // The condition is tested before events are processed, so this relies on `busy()` being true
    // already when `reload()` returns.
    if (!QTest::qWaitFor([&state] { return !state->busy(); }, kWaitMs))
        return {};
    return state;
}

std::unique_ptr<QQuickWindow> TestGroupRecap::showPage(int width)
{
    QQmlComponent component(m_api->engine->qmlEngine());
    // The URL names no existing file; it is the base for relative paths and the source name in QML
    // error messages.
    component.setData(QStringLiteral(R"(import QtQuick
import QtQuick.Controls
import Orvelia
ApplicationWindow {
    width: %1
    height: 700
    visible: true
    GroupRecapScreen {
        anchors.fill: parent
        groupId: "5"
    }
})")
                              .arg(width)
                              .toUtf8(),
                      QUrl(QStringLiteral("qrc:/tst_group_recap.qml")));
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(component.create()));
    if (!window) {
        // Prints the reason for the failed creation; as a warning it also fails the test.
        qWarning().noquote() << component.errorString();
        return window;
    }
    if (!QTest::qWaitForWindowExposed(window.get()))
        return {};
    return window;
}

void TestGroupRecap::search_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("emptyText");

    // The first row traces the week entry by entry: the icon 🙏 is used as it is, the introduction
    // gives 📖, day 9 gives 🔥, the blank icon with day 2 counts as missing and gives ✨, and the 7
    // adds nothing. In the third row the introduction flag wins over day 4. A week that is absent
    // or is text leaves the emojis empty.
    const QStringList everyone { "1. Andreas Siregar 🙏📖🔥✨", "2. maria Simanjuntak", "3. - 📖", "4. -",
                                 "5. Budi <b>Tanpa Id</b>" };
    QTest::newRow("empty query: everyone in the service's order") << "" << everyone << "";
    QTest::newRow("only spaces: everyone") << "   " << everyone << "";
    QTest::newRow("another letter case finds the member") << "MARIA" << QStringList { "1. maria Simanjuntak" } << "";
    QTest::newRow("part of a name, trimmed") << "  sireg " << QStringList { "1. Andreas Siregar 🙏📖🔥✨" } << "";
    QTest::newRow("the fifth member alone is numbered 1.") << "budi" << QStringList { "1. Budi <b>Tanpa Id</b>" } << "";
    // "an" occurs in the names of members 1, 2 and 5, ignoring case. Members 3 and 4 drop out, so
    // the fifth is numbered 3.
    QTest::newRow("numbering restarts after filtering")
            << "an" << QStringList { "1. Andreas Siregar 🙏📖🔥✨", "2. maria Simanjuntak", "3. Budi <b>Tanpa Id</b>" } << "";
    QTest::newRow("the shown dash is not a name") << "-" << QStringList {} << "Anggota tidak ditemukan.";
    // Member 4 has the number 42 as its name. The list shows "-" and the search ignores it, yet a
    // tap on that row still passes on "42".
    QTest::newRow("a number in place of a name is no name") << "42" << QStringList {} << "Anggota tidak ditemukan.";
    QTest::newRow("markup is matched as text") << "<b>" << QStringList { "1. Budi <b>Tanpa Id</b>" } << "";
}

void TestGroupRecap::search()
{
    QFETCH(QString, query);
    QFETCH(QStringList, rows);
    QFETCH(QString, emptyText);

    m_api->server->on("GET", kRecap, 200, object(kMembers));
    auto state = loaded();
    QVERIFY(state);
    // Rules out a failed load, which would otherwise look like a search without matches.
    QCOMPARE(state->errorMessage(), QString());
    // Created after the load so that changes made by the reply are not counted.
    QSignalSpy changed(state.get(), &GroupRecapScreenState::rowsChanged);
    state->setQuery(query);
    // The query starts out empty, so setting "" again is no change and stays silent. Three spaces
    // are a new value and signal once, although the rows remain the same.
    QCOMPARE(changed.size(), query.isEmpty() ? 0 : 1);
    QCOMPARE(shownRows(*state), rows);
    QCOMPARE(state->emptyText(), emptyText);
}

// At most one of the two texts is set in a row: a failed load shows an error and leaves the empty
// text blank.
void TestGroupRecap::replies_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("emptyText");

    // The short text covers replies that are refused or lack data without giving a usable message;
    // the longer one covers a 500 and fields of the wrong type. So a 200 without "data" gives the
    // first, while "data" holding a list gives the second.
    const QString generic = QStringLiteral("Gagal memuat rekap grup.");
    const QString connection = QStringLiteral("Gagal memuat rekap grup. Periksa koneksi Anda.");
    QTest::newRow("data without members: no members yet")
            << 200 << QByteArray(R"({"data": {"group_id": 5}})") << "" << "Belum ada anggota.";
    QTest::newRow("members null: no members yet")
            << 200 << QByteArray(R"({"data": {"members": null}})") << "" << "Belum ada anggota.";
    QTest::newRow("403 with the service's message")
            << 403 << QByteArray(R"({"meta": {"status": 403, "message": "Anda bukan anggota grup ini."}})")
            << "Anda bukan anggota grup ini." << "";
    QTest::newRow("404 as plain text") << 404 << QByteArray("Not Found") << generic << "";
    QTest::newRow("200 without data") << 200 << QByteArray(R"({"meta": {"status": 200}})") << generic << "";
    // Only a message inside "meta" is used; the one at the top level is ignored.
    QTest::newRow("422 whose meta is not an object")
            << 422 << QByteArray(R"({"meta": "salah", "message": "top level"})") << generic << "";
    QTest::newRow("500") << 500 << QByteArray(R"({"meta": {"message": "Server error"}})") << connection << "";
    QTest::newRow("data that is not an object") << 200 << QByteArray(R"({"data": [1, 2]})") << connection << "";
    QTest::newRow("members that are not a list")
            << 200 << QByteArray(R"({"data": {"members": {"user": {}}}})") << connection << "";
    // A message of the wrong type counts as a malformed reply, so this 403 gets the connection
    // text and not the plain one.
    QTest::newRow("a message that is not text")
            << 403 << QByteArray(R"({"meta": {"message": 17}})") << connection << "";
}

void TestGroupRecap::replies()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, error);
    QFETCH(QString, emptyText);

    // The body is sent as raw bytes, which lets a row hold plain text or JSON of the wrong shape.
    m_api->server->on("GET", kRecap, status, body);
    auto state = loaded();
    QVERIFY(state);
    QCOMPARE(state->errorMessage(), error);
    QCOMPARE(state->emptyText(), emptyText);
    QVERIFY(state->members().isEmpty());
}

void TestGroupRecap::requestCarriesTokenOnlyWhenStoredAndEncodesTheId()
{
    // The server records the path decoded: unencoded, "?" would start a query.
    const QString path = QStringLiteral("/api/v1/groups/5?x/recap");
    m_api->server->on("GET", path, 200, object(kMembers));
    auto state = loaded(QStringLiteral("5?x"));
    QVERIFY(state);
    QCOMPARE(state->members().size(), 5);
    // Setting the id and then reloading must send a single request between them.
    QCOMPARE(m_api->server->requestsTo(path).size(), 1);
    QCOMPARE(m_api->server->requestsTo(path).first().header("Authorization"), QByteArray("Bearer tok"));

    // The values only select a case: the empty string stores an empty token, while "none" is never
    // written and stands for removing the entries altogether.
    for (const QString &stored : { QString(), QStringLiteral("none") }) {
        m_api->server->clearRequests();
        if (stored.isEmpty())
            m_api->storage->setEntry(QStringLiteral("auth_token"), QString());
        else
            m_api->storage->clearEntries();
        state->reload();
        // Waits for the reply as well as the request, so that the next round does not start on a
        // state that is still loading.
        QTRY_VERIFY_WITH_TIMEOUT(m_api->server->requestsTo(path).size() == 1 && !state->busy(), kWaitMs);
        // Asks for the header's presence, since an empty Authorization header would be wrong too.
        QVERIFY(!m_api->server->requestsTo(path).first().headers.contains("authorization"));
    }
}

void TestGroupRecap::unauthorizedSignsOutOnce()
{
    LoopbackServer &server = *m_api->server;
    server.on("POST", QStringLiteral("/api/v1/devices/logout"), 200, QJsonObject());
    server.on("POST", QStringLiteral("/api/v1/auth/logout"), 200, QJsonObject());
    server.on("GET", kRecap, 401, QJsonObject { { "message", "Unauthenticated." } });

    // Two pages of the same group hear 401 at about the same time.
    GroupRecapScreenState first;
    GroupRecapScreenState second;
    for (GroupRecapScreenState *state : { &first, &second }) {
        state->setGroupId(QStringLiteral("5"));
        state->reload();
    }
    // Passes as soon as the first sign-out arrives, so it cannot yet prove that there is only one;
    // the last check of the test does that.
    QTRY_COMPARE_WITH_TIMEOUT(server.requestsTo(QStringLiteral("/api/v1/auth/logout")).size(), 1, kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!m_api->storage->contains(QStringLiteral("auth_token")), kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!first.loading() && !second.loading(), kWaitMs);
    // The page shows no error and keeps its progress indicator.
    for (GroupRecapScreenState *state : { &first, &second }) {
        // `busy()` and `loading()` differ here: the request is over, but the state stays busy
        // after a 401.
        QVERIFY(state->busy());
        QCOMPARE(state->errorMessage(), QString());
    }
    // Counted again once both states have finished loading, to catch a second sign-out sent by the
    // slower one.
    QCOMPARE(server.requestsTo(QStringLiteral("/api/v1/auth/logout")).size(), 1);
}

void TestGroupRecap::pageShowsLoadingErrorAndRetry()
{
    // The first answer is held back, so the progress indicator shows.
    m_api->server->enqueue("GET", kRecap,
                           LoopbackReply::json(403, object(R"({"meta": {"message": "Anda bukan anggota grup ini."}})"),
                                               {}, 400));
    // The queued 403 is used up by the first request; this standing reply answers the retry.
    m_api->server->on("GET", kRecap, 200, object(kMembers));
    m_window = showPage();
    QVERIFY(m_window);
    // Tests the pointer first, as the lookup may still return null in the first rounds.
    QTRY_VERIFY_WITH_TIMEOUT(item("recapBusy") && item("recapBusy")->isVisible(), kWaitMs);
    QVERIFY(!item("recapSearchField")->isVisible());

    QTRY_VERIFY_WITH_TIMEOUT(item("recapError")->isVisible(), kWaitMs);
    QCOMPARE(item("recapErrorText")->property("text").toString(), QStringLiteral("Anda bukan anggota grup ini."));
    QVERIFY(!item("recapBusy")->isVisible());
    QVERIFY(!item("recapSearchField")->isVisible());
    QQuickItem *retry = item("recapRetry");
    QCOMPARE(retry->property("text").toString(), QStringLiteral("Coba Lagi"));

    // "Coba Lagi" from the keyboard.
    retry->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(m_window.get(), Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(item("recapSearchField")->isVisible(), kWaitMs);
    QVERIFY(!item("recapError")->isVisible());
    // One request from opening the page and one from the retry.
    QCOMPARE(m_api->server->requestsTo(kRecap).size(), 2);
    QQuickItem *list = item("recapMembers");
    QTRY_COMPARE(list->property("count").toInt(), 5);
    // Row names count from 0 and the shown numbers from 1, so row 2 reads "3.".
    QQuickItem *third = item("recapMemberRow:2");
    QVERIFY(third);
    QCOMPARE(third->findChild<QQuickItem *>("recapNumber")->property("text").toString(), QStringLiteral("3."));
    QCOMPARE(third->findChild<QQuickItem *>("recapName")->property("text").toString(), QStringLiteral("-"));
    QCOMPARE(third->findChild<QQuickItem *>("recapEmojis")->property("text").toString(), QStringLiteral("📖"));
    // With plain text, markup in a name, such as the fifth member's, appears literally and is not
    // rendered.
    QCOMPARE(third->findChild<QQuickItem *>("recapName")->property("textFormat").toInt(), int(Qt::PlainText));
}

void TestGroupRecap::pageSearchesAndClears()
{
    m_api->server->on("GET", kRecap, 200, object(kMembers));
    // Wider than the 760 limit, otherwise the width check below would hold without any limit in
    // place.
    m_window = showPage(1280);
    QVERIFY(m_window);
    QQuickItem *field = item("recapSearchField");
    QTRY_VERIFY_WITH_TIMEOUT(field->isVisible(), kWaitMs);
    // The column is at most 760 wide, centred.
    QVERIFY(field->width() <= 760);
    QVERIFY(!item("recapClearSearch")->isVisible());

    field->forceActiveFocus();
    typeText(m_window.get(), "zzz");
    QTRY_VERIFY(item("recapEmptyText")->isVisible());
    QCOMPARE(item("recapEmptyText")->property("text").toString(), QStringLiteral("Anggota tidak ditemukan."));
    QVERIFY(!item("recapMembers")->isVisible());

    QQuickItem *clear = item("recapClearSearch");
    QVERIFY(clear->isVisible());
    QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, centreOf(clear).toPoint());
    QTRY_COMPARE(pageState()->query(), QString());
    // Clearing has to reach both the state's query and the text in the field.
    QCOMPARE(field->property("text").toString(), QString());
    QTRY_VERIFY(item("recapMembers")->isVisible());
    QTRY_COMPARE(item("recapMembers")->property("count").toInt(), 5);
    QVERIFY(!clear->isVisible());

    // The query survives a reload.
    field->forceActiveFocus();
    typeText(m_window.get(), "maria");
    QTRY_COMPARE(item("recapMembers")->property("count").toInt(), 1);
    pageState()->reload();
    // The list is hidden during the reload, so both conditions are needed before the rows are
    // read.
    QTRY_VERIFY_WITH_TIMEOUT(!pageState()->busy() && item("recapMembers")->isVisible(), kWaitMs);
    QCOMPARE(field->property("text").toString(), QStringLiteral("maria"));
    QTRY_COMPARE(item("recapMembers")->property("count").toInt(), 1);
    QCOMPARE(item("recapMemberRow:0")->findChild<QQuickItem *>("recapNumber")->property("text").toString(),
             QStringLiteral("1."));
}

void TestGroupRecap::tapAsksForTheMemberStatistics()
{
    m_api->server->on("GET", kRecap, 200, object(kMembers));
    m_window = showPage();
    QVERIFY(m_window);
    QTRY_COMPARE_WITH_TIMEOUT(item("recapMembers")->property("count").toInt(), 5, kWaitMs);
    QObject *page = item("groupRecapScreen");
    // The signal is looked up by its signature at run time, because one declared in QML has no C++
    // member pointer. `isValid()` fails if the name or the parameter type does not match.
    QSignalSpy asked(page, SIGNAL(memberStatisticsRequested(QVariant)));
    QVERIFY(asked.isValid());

    QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, centreOf(item("recapMemberRow:0")).toPoint());
    QTRY_COMPARE(asked.size(), 1);
    // The whole map is compared, so an extra or missing key fails too. The numeric id 2 arrives as
    // the text "2".
    const QVariantMap first { { "groupId", "5" }, { "userId", "2" }, { "name", "Andreas Siregar" },
                              { "profilePicture", "https://x.test/a.png" } };
    QCOMPARE(asked.takeFirst().first().toMap(), first);

    // From the keyboard; a null picture and a number for a name.
    QQuickItem *second = item("recapMemberRow:1");
    second->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(m_window.get(), Qt::Key_Space);
    QTRY_COMPARE(asked.size(), 1);
    // A null picture leaves the key out of the map instead of passing an empty value.
    QCOMPARE(asked.takeFirst().first().toMap(),
             (QVariantMap { { "groupId", "5" }, { "userId", "8" }, { "name", "maria Simanjuntak" } }));
    // Called directly, the state signals before the call returns, so the result is read without
    // waiting.
    pageState()->openMemberStatistics(3);
    QCOMPARE(asked.takeFirst().first().toMap(), (QVariantMap { { "groupId", "5" }, { "userId", "12" }, { "name", "42" } }));

    // The member without an id does nothing, nor does a row out of range.
    QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, centreOf(item("recapMemberRow:4")).toPoint());
    // With five rows the valid range is 0 to 4, so 5 is the first index past the end.
    pageState()->openMemberStatistics(5);
    pageState()->openMemberStatistics(-1);
    // Lets pending events run, so that a signal sent late would still be counted.
    QTest::qWait(0);
    QCOMPARE(asked.size(), 0);

    // A row taps what is shown: after a search, row 0 is the match.
    pageState()->setQuery(QStringLiteral("maria"));
    // Without the search, row 0 would be the member with id 2.
    pageState()->openMemberStatistics(0);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().first().toMap().value("userId").toString(), QStringLiteral("8"));
}

// Creates the application object and runs the test slots in the order they are declared. The
// include below is needed because the `Q_OBJECT` class is defined in a .cpp file.
QTEST_MAIN(TestGroupRecap)
#include "tst_group_recap.moc"
