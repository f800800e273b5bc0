/*
 * Checks the feedback feature from its filter logic up to a real window, with an in-process
 * DevServer answering the HTTP calls. Most tests call startServer(), then signIn(), then drive a
 * screen state directly and wait for its properties to settle; the page test instead starts the
 * service alone and clicks through a SignInRoot window. Three lists carry the evidence between
 * callbacks and assertions: the scopes of the list requests, each request with its status, and the
 * snack-bar messages. init() empties these lists and cleanup() tears the objects down in
 * dependency order, so tests and data rows don't see each other's state.
 */
#include "../signin/SignInRoot.h"

#include "DevServer.h"
#include "core/config/AppEnv.h"
#include "core/layout/MasterDetailController.h"
#include "core/utils/AppScope.h"
#include "core/widgets/SnackBarHost.h"
#include "features/feedback/data/FeedbackApi.h"
#include "features/feedback/data/FeedbackException.h"
#include "features/feedback/presentation/FeedbackDetailScreenState.h"
#include "features/feedback/presentation/FeedbackFilters.h"
#include "features/feedback/presentation/FeedbackFormScreenState.h"
#include "features/feedback/presentation/FeedbackListScreenState.h"

#include <Engine.h>

#include <QAccessible>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <memory>

namespace {

// Upper bound for waits that depend on a server round trip. The QTRY macros return as soon as
// their condition holds, so a large value costs time only when a test fails.
constexpr int kWaitMs = 15000;

/// The failure's message, or empty when the call went through.
template<typename T>
QCoro::Task<QString> failureOf(QCoro::Task<T> task)
{
    // The task is a by-value parameter, so it lives in this coroutine's frame until the await
    // ends. Only FeedbackException becomes text; another exception type passes through to the
    // caller's waitFor().
    try {
        co_await task;
    } catch (const FeedbackException &error) {
        co_return error.message();
    }
    co_return QString();
}

// Demo users: 1 Maria (member), 3 Ruth (admin), 5 Lukas (member).
// Demo threads: 1 Maria's, waiting for an answer, two screenshots; 2 Maria's,
// answered by an admin; 3 Lukas's, closed with messages; 4 Natanael's,
// waiting; 5 Lukas's, closed without messages.
constexpr int kMaria = 1;
// The one admin among the three accounts used here; her sign-ins store the role "admin".
constexpr int kRuth = 3;
// The second member, whose threads serve to show what the first member may not see.
constexpr int kLukas = 5;

/// Threads of every kind the filters tell apart; times are UTC, the test
/// runs in Jakarta (UTC+7).
QList<FeedbackItem> fixtureThreads()
{
    // Going through JSON keeps the types a real reply would have: text stays text, a number stays
    // a number, and an absent key stays absent from the map.
    const auto thread = [](const char *json) { return QJsonDocument::fromJson(json).object().toVariantMap(); };
    // Threads 3 and 4 hold the odd data. Thread 3 has the text "true" and the number 1 where
    // booleans are expected, and a null user; thread 4 has no title and a created_at that is not a
    // date.
    return {
        thread(R"({"id":1,"title":"Tombol absen","description":"Tidak berfungsi","user":{"name":"Maria"},
                   "is_closed":false,"has_admin_reply":false,"created_at":"2026-03-01T17:00:00Z"})"),
        thread(R"({"id":2,"title":"Mode gelap","description":"Terlalu terang","user":{"name":"Lukas"},
                   "is_closed":true,"has_admin_reply":true,"created_at":"2026-03-10T16:30:00Z"})"),
        thread(R"({"id":3,"title":"Notifikasi ganda","user":null,"is_closed":"true","has_admin_reply":1,
                   "created_at":"2026-03-11T00:00:00+07:00"})"),
        thread(R"({"id":4,"description":"Tanpa judul","user":{"name":"Ester"},"is_closed":true,
                   "has_admin_reply":true,"created_at":"kemarin"})"),
    };
}

// Keeps the fixture's order, so a row's expected list is compared by position. A thread without a
// title is reported as "-", which is how thread 4 appears in the expectations.
QStringList titlesPassing(const FeedbackFilters &filters, const QString &query)
{
    QStringList titles;
    for (const FeedbackItem &item : fixtureThreads()) {
        if (filters.accepts(item, query))
            titles.append(item.value(QStringLiteral("title"), QStringLiteral("-")).toString());
    }
    return titles;
}

// A card without a title adds an empty string instead of being skipped, so the size still equals
// the number of cards.
QStringList cardTitles(const QVariantList &cards)
{
    QStringList titles;
    for (const QVariant &card : cards)
        titles.append(card.toMap().value(QStringLiteral("title")).toString());
    return titles;
}

// Keeps the chips' order, which the summary test relies on when it takes the last label as the
// date range.
QStringList chipLabels(const QVariantList &chips)
{
    QStringList labels;
    for (const QVariant &chip : chips)
        labels.append(chip.toMap().value(QStringLiteral("label")).toString());
    return labels;
}

// Every visible item of the tree under `item` named `objectName` (view
// delegates hang in the item tree only).
void collectItems(QQuickItem *item, const QString &objectName, QList<QQuickItem *> *found)
{
    // An item's visibility in Qt Quick includes that of its ancestors, so everything below a
    // hidden item is hidden too and the whole branch can be skipped.
    if (!item->isVisible())
        return;
    if (item->objectName() == objectName)
        found->append(item);
    // Children are visited in childItems() order after their parent, and the page test compares
    // the card titles in just that order.
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children)
        collectItems(child, objectName, found);
}

// Writes a small PNG into the directory and returns its path, or an empty path when the file can't
// be opened. The directory deletes its contents when destroyed, so it must outlive every send that
// reads the picture.
QString writePicture(const QTemporaryDir &dir, const QString &name, qsizetype paddingBytes = 0)
{
    // At 32 by 24 pixels in one colour the encoded image is tiny, so paddingBytes practically
    // decides the file size: 3 * 1024 * 1024 gives a little over 3 MB, above the 2 MB limit.
    QImage image(32, 24, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // Bytes after the image's end keep it a picture but make it as large as wanted.
    bytes.append(QByteArray(paddingBytes, 'x'));
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    // The file is flushed and closed when it goes out of scope on return, so the caller can read
    // all of it at once.
    file.write(bytes);
    return path;
}

} // namespace

/// The feedback screens' states against the stand-in service: which threads
/// the list shows per role and filter, the thread view's chat and its
/// admin actions, and the form's send with its screenshots.
class TestFeedbackScreens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    // Qt Test calls init() and cleanup() around each row of a data-driven test, not just around
    // each test function.
    void init();
    void cleanup();

    // A slot ending in _data supplies the rows for the slot of the same name; the column names
    // must match the QFETCH names there.
    void filters_data();
    void filters();
    void summaryChipsAndCount();

    void scopePerRole_data();
    void scopePerRole();
    void memberAskingForEveryThreadIsRefused();
    void adminNarrowsToOwnThreads();
    void filterAppliedReopenedAndRemovedOnThePage();
    void selectionOfAThreadNoLongerListedIsCleared();

    void composerOnlyWhenTheServiceAllowsPosting_data();
    void composerOnlyWhenTheServiceAllowsPosting();
    void sendWithAndWithoutPicture();
    void failedSendKeepsTextAndPicture();
    void adminClosesAndReopens();
    void memberCannotClose();
    void embeddedChangeReloadsTheListQuietly();

    void formChecksTextsAndLimitsScreenshots();
    void formSendsWithSecondOfThreeScreenshotsTooLarge();
    void formShowsTheRefusal();

private:
    // The stand-in alone, its list requests noted.
    void startService();
    // Runs startService() and then builds what the screen states need in a test without a window:
    // configuration, engine, scope, storage and the message recorder. It must come before
    // signIn(), which uses both the server and the storage.
    void startServer();
    void signIn(int userId, const QString &role);
    // Signs in and returns once the list's first load is over, so a test starts with exactly one
    // entry in m_scopesAsked.
    void startList(int userId, const QString &role);
    // Also returns a state whose load failed; a test that needs the thread has to check it before
    // reading on.
    std::unique_ptr<FeedbackDetailScreenState> openThread(int id);
    QString lastMessage() const { return m_messages.isEmpty() ? QString() : m_messages.last(); }

    // Lives as long as the test object, so the settings directory stays in place across all tests.
    QTemporaryDir m_preferences;
    std::unique_ptr<DevServer> m_server;
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<AppScope> m_scope;
    std::unique_ptr<InMemorySecureStorage> m_storage;
    std::unique_ptr<QObject> m_snackView;
    // The list state gets this as a raw pointer, so it has to outlive m_list.
    std::unique_ptr<MasterDetailController> m_selection;
    std::unique_ptr<FeedbackListScreenState> m_list;
    // The scope parameter of each GET on the list, in order of arrival. Its size doubles as the
    // number of list loads, which is how tests prove that a filter made no request.
    QStringList m_scopesAsked;
    // Method and path joined by a space, with the HTTP status, for example "GET /feedbacks/3" and
    // 404.
    QList<std::pair<QString, int>> m_answers;
    // Snack-bar texts in the order they were shown. A message queued behind another is added only
    // once the earlier one has been hidden.
    QStringList m_messages;
};

void TestFeedbackScreens::initTestCase()
{
    // QSettings needs an organization name to choose its location, and this one keeps the tests
    // apart from the real application. The path below then moves the store into the temporary
    // directory on Unix; Qt ignores a NativeFormat path on Windows and macOS.
    QCoreApplication::setOrganizationName(QStringLiteral("OrveliaTests"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_preferences.path());
}

void TestFeedbackScreens::init()
{
    // The pattern matches any text, so a single Qt or QML warning fails the running test. Qt Test
    // drops the filter when a test function ends, which is why it is set here and not in
    // initTestCase().
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    // One test object serves the whole run, so without this the counts of an earlier test would
    // spoil checks such as m_scopesAsked.size() == 1.
    m_scopesAsked.clear();
    m_answers.clear();
    m_messages.clear();
}

void TestFeedbackScreens::cleanup()
{
    // The order matters: the list goes before the selection it points to, and both go before the
    // scope. After the page test most of these pointers are null and the resets do nothing.
    m_list.reset();
    m_selection.reset();
    m_scope.reset();
    // Runs the deleteLater() calls still pending now, while the engine and the server exist.
    // DeferredDelete has to be named, since such events otherwise wait for an event loop to handle
    // them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_snackView.reset();
    m_storage.reset();
    m_engine.reset();
    m_server.reset();
    // Drops the base URL of the server just destroyed; the next test loads the address of its own.
    AppEnv::reset();
}

void TestFeedbackScreens::filters_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("titles");

    // The order of the fixture, with "-" for the thread that has no title.
    const QStringList all { "Tombol absen", "Mode gelap", "Notifikasi ganda", "-" };
    QTest::newRow("defaults show everything") << "all" << "all" << "" << "" << "" << all;
    // Thread 3 passes as open, because its is_closed is the text "true" and not the boolean.
    QTest::newRow("open keeps all but exactly closed")
            << "open" << "all" << "" << "" << "" << QStringList { "Tombol absen", "Notifikasi ganda" };
    QTest::newRow("closed keeps only exactly closed")
            << "closed" << "all" << "" << "" << "" << QStringList { "Mode gelap", "-" };
    // The number 1 in thread 3 does not count as a reply, so that thread is missing here and turns
    // up in the "waiting" row instead.
    QTest::newRow("replied means exactly true") << "all" << "replied" << "" << "" << ""
                                                << QStringList { "Mode gelap", "-" };
    QTest::newRow("waiting") << "all" << "waiting" << "" << "" << ""
                             << QStringList { "Tombol absen", "Notifikasi ganda" };
    // 17:00Z on 1 March is 00:00 on 2 March in Jakarta; 16:30Z on 10 March is 23:30 that day.
    QTest::newRow("midnight on the from day and 23:30 on the to day pass")
            << "all" << "all" << "2026-03-02" << "2026-03-10" << "" << QStringList { "Tombol absen", "Mode gelap" };
    QTest::newRow("the day before the from day is out")
            << "all" << "all" << "2026-03-03" << "" << "" << QStringList { "Mode gelap", "Notifikasi ganda" };
    // Midnight on 11 March at +07:00 is 17:00 UTC on 10 March. Comparing UTC dates would put the
    // thread a day early and lose it from this one-day range.
    QTest::newRow("an offset is taken into local time")
            << "all" << "all" << "2026-03-11" << "2026-03-11" << "" << QStringList { "Notifikasi ganda" };
    // The end date lies years after every fixture date, so the thread dated "kemarin" can only be
    // missing because its date can't be read.
    QTest::newRow("an unparsable date is hidden once a date is set")
            << "all" << "all" << "" << "2030-01-01" << "" << QStringList { "Tombol absen", "Mode gelap", "Notifikasi ganda" };
    QTest::newRow("from after to hides everything") << "all" << "all" << "2026-03-11" << "2026-03-01" << ""
                                                    << QStringList {};
    QTest::newRow("query trimmed, any case") << "all" << "all" << "" << "" << "  ABSEN " << QStringList { "Tombol absen" };
    // The words sit on either side of the border between "Mode gelap" and "Terlalu terang", so
    // this matches only when title and description are searched as one text with a space between
    // them.
    QTest::newRow("query across title and description")
            << "all" << "all" << "" << "" << "gelap terlalu" << QStringList { "Mode gelap" };
    QTest::newRow("query finds the sender") << "all" << "all" << "" << "" << "ester" << QStringList { "-" };
    // "closed" leaves threads 2 and 4, and "tanpa" then matches only the description "Tanpa judul"
    // of thread 4.
    QTest::newRow("query and filters together") << "closed" << "all" << "" << "" << "tanpa" << QStringList { "-" };
}

void TestFeedbackScreens::filters()
{
    QFETCH(QString, status);
    QFETCH(QString, reply);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, query);
    QFETCH(QStringList, titles);

    // Each row goes through the draft's setters, as the filter sheet's choices would, so the step
    // from draft to filters is tested along with accepts(). Empty dates set no bound.
    FeedbackFilterDraft draft;
    draft.setStatus(status);
    draft.setReply(reply);
    draft.setFrom(from);
    draft.setTo(to);
    QCOMPARE(titlesPassing(draft.filters(), query), titles);
    // The scope only decides what the service sends.
    draft.setScope(QStringLiteral("mine"));
    QCOMPARE(titlesPassing(draft.filters(), query), titles);
}

void TestFeedbackScreens::summaryChipsAndCount()
{
    FeedbackFilterDraft draft;
    draft.setScope(QStringLiteral("mine"));
    draft.setStatus(QStringLiteral("open"));
    draft.setReply(QStringLiteral("waiting"));
    draft.setTo(QStringLiteral("2026-03-10"));
    // A snapshot: the later setFrom() and reset() act on the draft, which is why filters() is
    // called again after each.
    const FeedbackFilters filters = draft.filters();
    // Scope, status, reply and the date range count as one each. Setting the start date as well,
    // further down, leaves the count at 4, because both dates belong to one filter.
    QCOMPARE(filters.activeCount(), 4);
    // With only an end date set, the range chip shows an ellipsis on the open side.
    QCOMPARE(chipLabels(filters.summaryChips(true)),
             QStringList({ "Milik Saya", "Terbuka", "Belum Ditanggapi", "\u2026 \u2013 10 Mar 2026" }));
    // Without an admin role the scope has no chip.
    QCOMPARE(chipLabels(filters.summaryChips(false)).size(), 3);
    draft.setFrom(QStringLiteral("2026-03-01"));
    QCOMPARE(draft.filters().activeCount(), 4);
    QCOMPARE(chipLabels(draft.filters().summaryChips(false)).last(), QStringLiteral("1 Mar 2026 \u2013 10 Mar 2026"));
    draft.reset();
    QCOMPARE(draft.filters().activeCount(), 0);
}

void TestFeedbackScreens::startService()
{
    m_server = std::make_unique<DevServer>();
    // An empty handler keeps the server's request lines out of the test output.
    m_server->setRequestLog([](const QString &) {});
    QString error;
    QVERIFY2(m_server->loadData(DevServer::defaultDataPath(), &error), qPrintable(error));
    // The test fixes no port number; the address is read back through baseUrl(). A result of 0
    // means that listening failed.
    QVERIFY(m_server->listen(0) != 0);
    // Sees the reply's status together with the request, so a test can check how the service
    // answered as well as what the screen made of it.
    m_server->setRequestObserver([this](const ApiRequest &request, const ApiReply &reply) {
        // The path must match exactly: "/feedbacks/3" or an image upload doesn't count as a list
        // load.
        if (request.path == QLatin1String("/feedbacks") && request.method == "GET")
            m_scopesAsked.append(request.query.queryItemValue(QStringLiteral("scope")));
        m_answers.append({ QString::fromLatin1(request.method) + QLatin1Char(' ') + request.path, reply.status });
    });
}

void TestFeedbackScreens::startServer()
{
    startService();
    // The address is known only once the server listens, so startService() has to run first.
    AppEnv::loadFromText(QStringLiteral("API_BASE_URL=%1\n").arg(m_server->baseUrl().toString()));
    // The engine comes before the scope and the storage, which are both built on it.
    m_engine = std::make_unique<Engine>(EngineProject(QStringLiteral("data")));
    m_scope = std::make_unique<AppScope>(m_engine.get());
    m_storage = std::make_unique<InMemorySecureStorage>(m_engine.get());
    // Messages are read off the snack-bar host.
    m_snackView = std::make_unique<QObject>();
    SnackBarHost *host = m_scope->get<SnackBarHost>();
    host->attachView(m_snackView.get());
    // Each message is put away once read, so that the next one shows.
    connect(host, &SnackBarHost::currentChanged, this, [this, host] {
        // The signal also matters when a message goes away; without this guard an empty state
        // would be recorded as a message.
        if (!host->showing())
            return;
        m_messages.append(host->text());
        // Queued so that hiding starts after the current signal has been handled, not from inside
        // it. The next message therefore needs a turn of the event loop, and tests expecting a
        // second one wait with QTRY.
        QMetaObject::invokeMethod(host, &SnackBarHost::hideCurrent, Qt::QueuedConnection);
    });
}

void TestFeedbackScreens::signIn(int userId, const QString &role)
{
    // Creates the session directly in the server's store and saves its token as if a sign-in had
    // taken place, so no sign-in request shows up in m_answers.
    m_storage->setEntry(QStringLiteral("auth_token"), m_server->store().createSession(userId));
    // An empty role stores nothing, which gives the "no stored role" case. It does not remove a
    // role stored earlier.
    if (!role.isEmpty())
        m_storage->setEntry(QStringLiteral("user_role"), role);
}

void TestFeedbackScreens::startList(int userId, const QString &role)
{
    startServer();
    signIn(userId, role);
    m_selection = std::make_unique<MasterDetailController>();
    m_list = std::make_unique<FeedbackListScreenState>();
    // The selection is set before componentComplete(), which QML would call after assigning the
    // properties and which the test has to call itself.
    m_list->setSelection(m_selection.get());
    m_list->componentComplete();
    // Both conditions are needed: loading() alone may be false before the request has gone out,
    // and the request is noted on the server before the client has handled the reply.
    QTRY_VERIFY_WITH_TIMEOUT(m_scopesAsked.size() == 1 && !m_list->loading(), kWaitMs);
}

std::unique_ptr<FeedbackDetailScreenState> TestFeedbackScreens::openThread(int id)
{
    auto detail = std::make_unique<FeedbackDetailScreenState>();
    detail->setFeedbackId(id);
    detail->componentComplete();
    // The macro contains a plain return, which a function returning a pointer can't hold, hence
    // the lambda. A timeout marks the test as failed but openThread() still returns the state.
    [&] { QTRY_VERIFY_WITH_TIMEOUT(detail->hasDetail() || !detail->failureText().isEmpty(), kWaitMs); }();
    return detail;
}

void TestFeedbackScreens::scopePerRole_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("scope");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QString>("firstSender");

    // The titles of threads 1 and 2, the two that belong to this member.
    const QStringList marias { "Tombol absen tidak berfungsi", "Usul: mode gelap untuk bacaan" };
    QTest::newRow("member: own threads, no names") << kMaria << "member" << "mine" << marias << "";
    QTest::newRow("no stored role counts as member") << kMaria << "" << "mine" << marias << "";
    // All five threads are expected, and by position, so this row also pins the order in which the
    // list shows them.
    QTest::newRow("admin: every thread with its sender")
            << kRuth << "admin" << "all"
            << QStringList { "Tombol absen tidak berfungsi",
                             "Permintaan fitur: ringkasan bacaan mingguan yang bisa dibagikan ke grup keluarga lewat WhatsApp",
                             "Usul: mode gelap untuk bacaan", "Notifikasi bacaan datang dua kali",
                             "Salah ketik di pengantar" }
            << "Maria Simanjuntak";
}

void TestFeedbackScreens::scopePerRole()
{
    QFETCH(int, user);
    QFETCH(QString, role);
    QFETCH(QString, scope);
    QFETCH(QStringList, titles);
    QFETCH(QString, firstSender);

    startList(user, role);
    // Comparing the whole list proves both the scope and that a single request was made.
    QCOMPARE(m_scopesAsked, QStringList { scope });
    QCOMPARE(cardTitles(m_list->cards()), titles);
    // first() needs at least one card, which the title comparison above has already ensured.
    // Members get an empty sender, since all their cards are their own.
    QCOMPARE(m_list->cards().first().toMap().value(QStringLiteral("sender")).toString(), firstSender);
    QCOMPARE(m_list->searchHint(), role == QLatin1String("admin") ? QStringLiteral("Cari judul, isi, atau pengirim...")
                                                                  : QStringLiteral("Cari judul atau isi..."));
}

void TestFeedbackScreens::memberAskingForEveryThreadIsRefused()
{
    startServer();
    signIn(kMaria, QStringLiteral("member"));
    // Goes to the API directly, because the list screen asks for "mine" when the user is a member
    // and would not produce this request. waitFor() keeps the event loop running, so the server in
    // the same process can answer.
    QCOMPARE(QCoro::waitFor(failureOf(FeedbackApi::instance()->list(QStringLiteral("all")))), QStringLiteral("Forbidden"));
    QCOMPARE(m_answers.last(), std::make_pair(QStringLiteral("GET /feedbacks"), 403));
    // Another member's thread is not found either.
    QCOMPARE(QCoro::waitFor(failureOf(FeedbackApi::instance()->detail(3))),
             QStringLiteral("Kritik & saran tidak ditemukan."));
    QCOMPARE(m_answers.last(), std::make_pair(QStringLiteral("GET /feedbacks/3"), 404));
}

void TestFeedbackScreens::adminNarrowsToOwnThreads()
{
    startList(kRuth, QStringLiteral("admin"));
    FeedbackFilterDraft draft;
    // Copies the filters in force into the draft; applyFilters() takes the edited draft back.
    m_list->fillDraft(&draft);
    // A status alone filters what is loaded, without a request.
    draft.setStatus(QStringLiteral("closed"));
    m_list->applyFilters(&draft);
    QCOMPARE(cardTitles(m_list->cards()),
             QStringList({ "Notifikasi bacaan datang dua kali", "Salah ketik di pengantar" }));
    QCOMPARE(m_scopesAsked.size(), 1);
    // Removing the status chip shows the open threads again, still without one.
    m_list->removeFilter(QStringLiteral("status"));
    QCOMPARE(m_list->cards().size(), 5);
    QCOMPARE(m_scopesAsked.size(), 1);

    // The draft still says "closed", since removeFilter() changed the list and not the draft.
    // Filling it again leaves the scope as the only filter, hence the count of 1 below.
    m_list->fillDraft(&draft);
    draft.setScope(QStringLiteral("mine"));
    m_list->applyFilters(&draft);
    // Unlike the status, the scope decides what the service sends, so changing it must load again.
    QTRY_COMPARE_WITH_TIMEOUT(m_scopesAsked, QStringList({ "all", "mine" }), kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!m_list->loading(), kWaitMs);
    QCOMPARE(m_list->activeFilterCount(), 1);
    QCOMPARE(chipLabels(m_list->summaryChips()), QStringList { "Milik Saya" });
    // The admin has written no thread. With the scope as the only filter, the text speaks of an
    // empty list and not of a failed search.
    QCOMPARE(m_list->emptyText(), QStringLiteral("Belum ada kritik & saran."));

    // Set before the scope is removed, so the reload brings five threads of which none match.
    // loadedCount() counts them before filtering, and the empty text must now blame the search.
    m_list->setSearchText(QStringLiteral("tidak ada yang begini"));
    m_list->removeFilter(QStringLiteral("scope"));
    QTRY_COMPARE_WITH_TIMEOUT(m_scopesAsked.size(), 3, kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!m_list->loading() && m_list->loadedCount() == 5, kWaitMs);
    QCOMPARE(m_list->emptyText(), QStringLiteral("Tidak ada yang cocok dengan pencarian/filter."));
}

// As a user drives it: the filter sheet opened from its button, "Ditutup"
// applied, the sheet opened again after each way of closing it, a search
// that leaves nothing, and the chip's close button.
void TestFeedbackScreens::filterAppliedReopenedAndRemovedOnThePage()
{
    // The service alone is enough, because SignInRoot brings its own scope and window.
    startService();
    const auto listRequests = [this] { return m_scopesAsked.size(); };
    SignInRoot root;
    AppEnv::loadFromText(QStringLiteral("API_BASE_URL=") + m_server->baseUrl().toString());
    const DemoUser ruth = *m_server->store().userById(kRuth);
    QVERIFY(root.openDashboard(m_server->store().createSession(kRuth), ruth.name, ruth.phone, ruth.role,
                               QSize(500, 860), false));
    root.scope->get<AppNavigator>()->replaceAll(
            AppNavigator::pageUrl(QStringLiteral("features/feedback/presentation/FeedbackListScreen.qml")));
    QVERIFY(root.waitForPage(QStringLiteral("feedbackListScreen")));
    QQuickWindow *window = root.window.data();

    // Searches afresh on each call, because the views create and destroy delegates as the filters
    // change and an old pointer could dangle.
    const auto items = [&](const QString &name) {
        QList<QQuickItem *> found;
        collectItems(window->contentItem(), name, &found);
        return found;
    };
    // Gives null when nothing by that name is visible, which click() turns into false.
    const auto first = [&](const QString &name) { return items(name).value(0); };
    // Clicks the centre of an item. It waits for pending layout first, since a position read
    // before polishing could send the click somewhere else.
    const auto click = [&](QQuickItem *item) {
        if (!item || !item->isVisible() || !QQuickTest::qWaitForPolish(window))
            return false;
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
        return true;
    };
    const auto titles = [&] {
        QStringList shown;
        for (QQuickItem *title : items(QStringLiteral("feedbackCardTitle")))
            shown.append(title->property("text").toString());
        return shown;
    };
    QTRY_COMPARE_WITH_TIMEOUT(titles().size(), 5, kWaitMs);
    // A baseline, so the test need not know how many loads opening the page took; what counts is
    // that filtering adds none.
    const int loadsAtStart = listRequests();

    QQuickItem *pane = first(QStringLiteral("feedbackListPane"));
    QVERIFY(pane);
    QObject *sheet = pane->findChild<QObject *>(QStringLiteral("feedbackFilterSheet"));
    QVERIFY(sheet);
    // "opened" together with the bottom edge within half a pixel of the window's bottom means the
    // sheet has stopped moving. In a window 860 high, y plus height must come to about 860; a
    // click during the rise could miss its chip.
    const auto sheetRisen = [&] {
        return sheet->property("opened").toBool()
                && qAbs(sheet->property("y").toReal() + sheet->property("height").toReal() - window->height()) < 0.5;
    };
    const auto openSheet = [&] {
        if (!click(first(QStringLiteral("feedbackFilterButton"))))
            return false;
        return QTest::qWaitFor(sheetRisen);
    };
    // Waits for the sheet to be hidden altogether, so the next click can't land on one that is
    // still closing.
    const auto sheetClosed = [&] { return QTest::qWaitFor([&] { return !sheet->property("visible").toBool(); }); };
    QQuickItem *badge = first(QStringLiteral("feedbackFilterButton"))->findChild<QQuickItem *>(QStringLiteral("feedbackFilterBadge"));
    QVERIFY(badge);
    QVERIFY(!badge->isVisible());

    // "Ditutup" applied: only the closed threads, the badge and the chip.
    QVERIFY(openSheet());
    // A screen reader hears which chip of a row is chosen, before and after a choice.
    QAccessible::setActive(true);
    // Reads the checked state from the accessibility interface and not from the chip's own
    // property, so it sees what assistive software is told. A chip that can't be found gives
    // false.
    const auto chosen = [&](const char *name) {
        QQuickItem *chip = sheet->findChild<QQuickItem *>(QLatin1String(name));
        QAccessibleInterface *accessible = chip ? QAccessible::queryAccessibleInterface(chip) : nullptr;
        return accessible && accessible->state().checked;
    };
    QVERIFY(chosen("feedbackFilterStatusAll"));
    QVERIFY(!chosen("feedbackFilterStatusClosed"));
    QVERIFY(chosen("feedbackFilterReplyAll"));
    QVERIFY(click(sheet->findChild<QQuickItem *>(QStringLiteral("feedbackFilterStatusClosed"))));
    QTRY_VERIFY(chosen("feedbackFilterStatusClosed"));
    QVERIFY(!chosen("feedbackFilterStatusAll"));
    QVERIFY(!chosen("feedbackFilterStatusOpen"));
    QVERIFY(click(sheet->findChild<QQuickItem *>(QStringLiteral("feedbackFilterApply"))));
    QVERIFY(sheetClosed());
    // The expected pair comes from the five threads already loaded; the request count below
    // confirms that nothing was fetched for it.
    QTRY_COMPARE(titles(), QStringList({ "Notifikasi bacaan datang dua kali", "Salah ketik di pengantar" }));
    QVERIFY(badge->isVisible());
    // The badge's text is taken from its first child item, and "1" is the number of active
    // filters, not the number of closed threads.
    QCOMPARE(badge->findChild<QQuickItem *>()->property("text").toString(), QStringLiteral("1"));
    QTRY_COMPARE(items(QStringLiteral("groupSummaryChip:status")).size(), 1);
    QCOMPARE(first(QStringLiteral("groupSummaryChip:status"))
                     ->findChild<QQuickItem *>(QStringLiteral("groupSummaryChipLabel"))->property("text").toString(),
             QStringLiteral("Ditutup"));
    QCOMPARE(listRequests(), loadsAtStart);

    // Opened again after Escape, a tap outside and "TERAPKAN": each time it
    // rises with the filter in force chosen, and nothing changes unapplied.
    QVERIFY(openSheet());
    QVERIFY(sheet->findChild<QQuickItem *>(QStringLiteral("feedbackFilterStatusClosed"))->property("selected").toBool());
    // A choice that is made but not applied. After Escape the sheet must come up with "closed"
    // selected again, which shows that the draft is refilled on opening.
    QVERIFY(click(sheet->findChild<QQuickItem *>(QStringLiteral("feedbackFilterStatusOpen"))));
    QTest::keyClick(window, Qt::Key_Escape);
    QVERIFY(sheetClosed());
    QVERIFY(openSheet());
    QVERIFY(sheet->findChild<QQuickItem *>(QStringLiteral("feedbackFilterStatusClosed"))->property("selected").toBool());
    // Half the width and 20 pixels down lies above the risen sheet, so this is the tap outside it.
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(window->width() / 2, 20));
    QVERIFY(sheetClosed());
    QCOMPARE(titles(), QStringList({ "Notifikasi bacaan datang dua kali", "Salah ketik di pengantar" }));
    QVERIFY(openSheet());
    QVERIFY(click(sheet->findChild<QQuickItem *>(QStringLiteral("feedbackFilterApply"))));
    QVERIFY(sheetClosed());
    QVERIFY(openSheet());
    QTest::keyClick(window, Qt::Key_Escape);
    QVERIFY(sheetClosed());

    // A search that leaves no closed thread.
    QVERIFY(click(first(QStringLiteral("feedbackSearchField"))));
    // The click before this gives the search field the focus that typing needs. "absen" occurs in
    // an open thread, so together with the "closed" filter nothing remains.
    root.type(QStringLiteral("absen"));
    QTRY_VERIFY(titles().isEmpty());
    QQuickItem *empty = first(QStringLiteral("feedbackListEmptyText"));
    QVERIFY(empty);
    QCOMPARE(empty->property("text").toString(), QStringLiteral("Tidak ada yang cocok dengan pencarian/filter."));

    // The chip's close button: the open thread that matches shows again.
    QVERIFY(click(first(QStringLiteral("groupSummaryChip:status"))
                          ->findChild<QQuickItem *>(QStringLiteral("groupSummaryChipRemove"))));
    // The search text stays in force when the chip is removed, so one title comes back and not all
    // five.
    QTRY_COMPARE(titles(), QStringList({ "Tombol absen tidak berfungsi" }));
    QTRY_VERIFY(items(QStringLiteral("groupSummaryChip:status")).isEmpty());
    QVERIFY(!badge->isVisible());
    QCOMPARE(listRequests(), loadsAtStart);
}

void TestFeedbackScreens::selectionOfAThreadNoLongerListedIsCleared()
{
    startList(kRuth, QStringLiteral("admin"));
    // Sets the value without the changed signal, and before the spy exists, so the spy counts only
    // what the list does to the selection.
    m_selection->setValueSilently(QVariant(qint64(3)));
    QSignalSpy cleared(m_selection.get(), &MasterDetailController::changed);
    // Still listed after a quiet reload: kept.
    QSignalSpy loaded(m_list.get(), &FeedbackListScreenState::itemsChanged);
    m_list->reloadSilently();
    // itemsChanged marks the end of the quiet reload; checking the selection earlier would prove
    // nothing.
    QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 1, kWaitMs);
    QVERIFY(m_selection->hasValue());
    QCOMPARE(cleared.size(), 0);

    // Lukas's thread is not among the admin's own.
    FeedbackFilterDraft draft;
    m_list->fillDraft(&draft);
    draft.setScope(QStringLiteral("mine"));
    m_list->applyFilters(&draft);
    // The admin's own scope returns no threads, so thread 3 drops out and the selection must be
    // cleared, with one signal.
    QTRY_COMPARE_WITH_TIMEOUT(cleared.size(), 1, kWaitMs);
    QVERIFY(!m_selection->hasValue());
}

void TestFeedbackScreens::composerOnlyWhenTheServiceAllowsPosting_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("role");
    QTest::addColumn<int>("thread");
    QTest::addColumn<bool>("showChat");
    QTest::addColumn<bool>("canChat");
    // Compared only when posting is not allowed, so the rows that allow it leave it empty.
    QTest::addColumn<QString>("bar");
    // Either a sender's name or the word "date", which means that the line holds nothing but the
    // date.
    QTest::addColumn<QString>("info");

    const QString waiting = QStringLiteral("Menunggu tanggapan admin.");
    const QString closed = QStringLiteral("Kritik & saran ini sudah ditutup. Chat tidak bisa diisi lagi.");
    QTest::newRow("member, not answered yet") << kMaria << "member" << 1 << true << false << waiting << "date";
    QTest::newRow("member, answered") << kMaria << "member" << 2 << true << true << "" << "date";
    QTest::newRow("member, closed with messages") << kLukas << "member" << 3 << true << false << closed << "date";
    // The same user and the same closed state as the row above; having no messages is what hides
    // the chat area altogether.
    QTest::newRow("member, closed without messages") << kLukas << "member" << 5 << false << false << closed << "date";
    QTest::newRow("admin, open") << kRuth << "admin" << 1 << true << true << "" << "Maria Simanjuntak";
    QTest::newRow("admin, closed") << kRuth << "admin" << 3 << true << false << closed << "Lukas Hutapea";
}

void TestFeedbackScreens::composerOnlyWhenTheServiceAllowsPosting()
{
    QFETCH(int, user);
    QFETCH(QString, role);
    QFETCH(int, thread);
    QFETCH(bool, showChat);
    QFETCH(bool, canChat);
    QFETCH(QString, bar);
    QFETCH(QString, info);

    startServer();
    signIn(user, role);
    const auto detail = openThread(thread);
    QVERIFY(detail->hasDetail());
    QCOMPARE(detail->showChat(), showChat);
    QCOMPARE(detail->canChat(), canChat);
    if (!canChat)
        QCOMPARE(detail->chatBarText(), bar);
    QCOMPARE(detail->isAdmin(), role == QLatin1String("admin"));
    // Admins see the sender before the date; members only the date.
    const QStringList parts = detail->infoLine().split(QStringLiteral(" \u2022 "));
    // The line is split at the bullet: one part for a member, two for an admin with the sender
    // first.
    QCOMPARE(parts.size(), info == QLatin1String("date") ? 1 : 2);
    if (info != QLatin1String("date"))
        QCOMPARE(parts.first(), info);
    // The date is the last part in both cases. The pattern accepts a form like "1 Mar 2026,
    // 14.05", with a dot between hours and minutes.
    QVERIFY(parts.last().contains(QRegularExpression(QStringLiteral("^\\d{1,2} \\w{3} \\d{4}, \\d\\d\\.\\d\\d$"))));
}

void TestFeedbackScreens::sendWithAndWithoutPicture()
{
    startServer();
    signIn(kRuth, QStringLiteral("admin"));
    const auto detail = openThread(1);
    QCOMPARE(detail->messageCount(), 0);

    // Only spaces and no picture: nothing goes out.
    const int before = int(m_answers.size());
    detail->setMessageText(QStringLiteral("   "));
    detail->send();
    // Checked straight after send(), before the event loop runs: a blank message must be turned
    // down at once, without entering the sending state.
    QVERIFY(!detail->sending());
    QCOMPARE(int(m_answers.size()), before);

    detail->setMessageText(QStringLiteral("  Sudah kami cek, terima kasih.  "));
    detail->send();
    // The new message and the end of sending are awaited separately, because the fields are
    // checked only once both have happened.
    QTRY_COMPARE_WITH_TIMEOUT(detail->messageCount(), 1, kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!detail->sending(), kWaitMs);
    QCOMPARE(detail->messageText(), QString());
    // Messages are ordered newest first, so first() is the one just sent. Its text has lost the
    // surrounding spaces.
    QVariantMap newest = detail->messages().first().toMap();
    QCOMPARE(newest.value(QStringLiteral("content")).toString(), QStringLiteral("Sudah kami cek, terima kasih."));
    QCOMPARE(newest.value(QStringLiteral("name")).toString(), QStringLiteral("Ruth Wijaya (Admin)"));
    QCOMPARE(newest.value(QStringLiteral("isMe")).toBool(), true);
    QCOMPARE(newest.value(QStringLiteral("imageUrl")).toString(), QString());

    // Spaces with a picture send the picture alone.
    QTemporaryDir dir;
    detail->setMessageText(QStringLiteral("  "));
    detail->setAttachmentPath(writePicture(dir, QStringLiteral("bukti.png")));
    detail->send();
    QTRY_COMPARE_WITH_TIMEOUT(detail->messageCount(), 2, kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!detail->sending(), kWaitMs);
    QCOMPARE(detail->attachmentPath(), QString());
    newest = detail->messages().first().toMap();
    QCOMPARE(newest.value(QStringLiteral("content")).toString(), QString());
    // The picture's address must be complete, starting with the server's base URL, so that a view
    // can load it as it stands.
    QVERIFY(newest.value(QStringLiteral("imageUrl")).toString().startsWith(m_server->baseUrl().toString()));

    // The member now sees the answer and may post.
    signIn(kMaria, QStringLiteral("member"));
    const auto memberView = openThread(1);
    QVERIFY(memberView->canChat());
    // The same message as before, but isMe depends on who is looking: true for the admin who wrote
    // it, false for the member.
    QCOMPARE(memberView->messages().first().toMap().value(QStringLiteral("isMe")).toBool(), false);
}

void TestFeedbackScreens::failedSendKeepsTextAndPicture()
{
    startServer();
    signIn(kMaria, QStringLiteral("member"));
    const auto detail = openThread(2);
    QVERIFY(detail->canChat());
    QTemporaryDir dir;
    // The padding alone is 3 MB, so the upload exceeds the limit of 2 MB and the service answers
    // 413.
    const QString large = writePicture(dir, QStringLiteral("besar.png"), 3 * 1024 * 1024);
    detail->setMessageText(QStringLiteral("Ini gambarnya"));
    detail->setAttachmentPath(large);
    detail->send();
    QTRY_VERIFY_WITH_TIMEOUT(!m_messages.isEmpty(), kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!detail->sending(), kWaitMs);
    QCOMPARE(lastMessage(), QStringLiteral("Ukuran gambar maksimal 2 MB."));
    QCOMPARE(m_answers.last(), std::make_pair(QStringLiteral("POST /feedbacks/2/messages"), 413));
    QCOMPARE(detail->messageText(), QStringLiteral("Ini gambarnya"));
    QCOMPARE(detail->attachmentPath(), large);
    // Thread 2 began with two messages, so an unchanged count shows that the refused message was
    // not added to the view.
    QCOMPARE(detail->messageCount(), 2);
}

void TestFeedbackScreens::adminClosesAndReopens()
{
    startServer();
    signIn(kRuth, QStringLiteral("admin"));
    const auto detail = openThread(2);
    QVERIFY(!detail->closed());
    QVERIFY(detail->canChat());

    detail->toggleClosed();
    // True as soon as toggleClosed() returns, before any reply. Without that, the wait below could
    // pass before the request had even started.
    QVERIFY(detail->toggling());
    QTRY_VERIFY_WITH_TIMEOUT(!detail->toggling(), kWaitMs);
    QVERIFY(detail->closed());
    QVERIFY(!detail->canChat());
    QCOMPARE(detail->chatBarText(), QStringLiteral("Kritik & saran ini sudah ditutup. Chat tidak bisa diisi lagi."));
    // Looks through all the answers and not just the last, so the check holds even if another
    // request follows the close.
    QVERIFY(m_answers.contains(std::make_pair(QStringLiteral("POST /feedbacks/2/close"), 200)));

    detail->toggleClosed();
    QTRY_VERIFY_WITH_TIMEOUT(!detail->toggling(), kWaitMs);
    QVERIFY(!detail->closed());
    QVERIFY(detail->canChat());
    QVERIFY(m_answers.contains(std::make_pair(QStringLiteral("POST /feedbacks/2/reopen"), 200)));
}

void TestFeedbackScreens::memberCannotClose()
{
    startServer();
    signIn(kMaria, QStringLiteral("member"));
    const auto detail = openThread(2);
    // The screen offers members no button; the service refuses the call anyway.
    QVERIFY(!detail->isAdmin());
    detail->toggleClosed();
    QTRY_VERIFY_WITH_TIMEOUT(!m_messages.isEmpty(), kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!detail->toggling(), kWaitMs);
    QCOMPARE(lastMessage(), QStringLiteral("Forbidden"));
    QCOMPARE(m_answers.last(), std::make_pair(QStringLiteral("POST /feedbacks/2/close"), 403));
    QVERIFY(!detail->closed());
    // Loads the thread again, to show that it is open on the service too and not merely in the
    // first view's state.
    const auto again = openThread(2);
    QVERIFY(!again->closed());
}

void TestFeedbackScreens::embeddedChangeReloadsTheListQuietly()
{
    startList(kRuth, QStringLiteral("admin"));
    // In a page of its own a change reaches the list only when the page closes.
    auto pushed = openThread(4);
    // A state is not embedded unless told so, and this one must stay silent even though its
    // message was sent.
    QSignalSpy pushedChanged(pushed.get(), &FeedbackDetailScreenState::changed);
    pushed->setMessageText(QStringLiteral("Ide bagus."));
    pushed->send();
    QTRY_VERIFY_WITH_TIMEOUT(pushed->messageCount() == 1 && !pushed->sending(), kWaitMs);
    QCOMPARE(pushedChanged.size(), 0);
    QCOMPARE(m_scopesAsked.size(), 1);

    auto beside = openThread(4);
    beside->setEmbedded(true);
    QSignalSpy changed(beside.get(), &FeedbackDetailScreenState::changed);
    beside->toggleClosed();
    QTRY_COMPARE_WITH_TIMEOUT(changed.size(), 1, kWaitMs);
    // The test connects neither the view nor its signal to the list, so the second list request
    // has to come from the code under test.
    QTRY_COMPARE_WITH_TIMEOUT(m_scopesAsked.size(), 2, kWaitMs);
    // Checked just after the server noted the request: a quiet reload must not raise the loading
    // flag, which would replace the list with a spinner state.
    QVERIFY(!m_list->loading());
    // The thread with the newest activity comes first, closed now.
    QTRY_VERIFY_WITH_TIMEOUT(m_list->cards().at(0).toMap().value(QStringLiteral("closed")).toBool(), kWaitMs);
    QCOMPARE(m_list->cards().at(0).toMap().value(QStringLiteral("id")).toInt(), 4);
}

void TestFeedbackScreens::formChecksTextsAndLimitsScreenshots()
{
    startServer();
    signIn(kMaria, QStringLiteral("member"));
    FeedbackFormScreenState form;
    form.setTitle(QStringLiteral("   "));
    form.setDescription(QStringLiteral("Isi"));
    form.submit();
    QCOMPARE(lastMessage(), QStringLiteral("Judul dan penjelasan wajib diisi."));
    form.setTitle(QStringLiteral("Judul"));
    form.setDescription(QStringLiteral(" \n "));
    form.submit();
    // The first notice is still showing when the second is raised, so the second is recorded only
    // after the queued hideCurrent() has run. The first one could be read without waiting.
    QTRY_COMPARE(m_messages.size(), 2);
    QCOMPARE(lastMessage(), QStringLiteral("Judul dan penjelasan wajib diisi."));
    QVERIFY(!form.sending());
    // Both refusals happen in the form itself; not one request reached the service.
    QVERIFY(m_answers.isEmpty());

    // These files need not exist, as adding only lists the paths. Three of five places are taken,
    // which leaves room for 2.
    form.addScreenshots({ "/a/1.jpg", "/a/2.jpg", "/a/3.jpg" });
    QCOMPARE(form.room(), 2);
    // Four paths meet two free places: the first two are taken in order, the other two are
    // dropped, and the notice tells the user about the limit.
    form.addScreenshots({ "/b/4.jpg", "/b/5.jpg", "/b/6.jpg", "/b/7.jpg" });
    QCOMPARE(form.screenshots(), QStringList({ "/a/1.jpg", "/a/2.jpg", "/a/3.jpg", "/b/4.jpg", "/b/5.jpg" }));
    QTRY_COMPARE(lastMessage(), QStringLiteral("Maksimal 5 gambar."));
    QCOMPARE(form.room(), 0);
    // Removes by position: index 1 is "/a/2.jpg", so "/a/3.jpg" moves up into its place.
    form.removeScreenshot(1);
    QCOMPARE(form.room(), 1);
    QCOMPARE(form.screenshots().at(1), QStringLiteral("/a/3.jpg"));
    // A cancelled picker hands over nothing: nothing changes, nothing shows.
    const qsizetype shown = m_messages.size();
    form.addScreenshots({});
    QCOMPARE(form.room(), 1);
    QCOMPARE(m_messages.size(), shown);
}

void TestFeedbackScreens::formSendsWithSecondOfThreeScreenshotsTooLarge()
{
    startServer();
    signIn(kMaria, QStringLiteral("member"));
    QTemporaryDir dir;
    FeedbackFormScreenState form;
    QSignalSpy sent(&form, &FeedbackFormScreenState::sent);
    form.setTitle(QStringLiteral("  Aplikasi lambat  "));
    form.setDescription(QStringLiteral("Membuka bacaan butuh waktu lama."));
    form.addScreenshots({ writePicture(dir, QStringLiteral("satu.png")),
                          writePicture(dir, QStringLiteral("dua.png"), 3 * 1024 * 1024),
                          writePicture(dir, QStringLiteral("tiga.png")) });
    // The thread is created first and the pictures follow as separate requests, so a picture that
    // fails doesn't undo the thread.
    form.submit();
    QVERIFY(form.sending());
    // sent is emitted even though one upload failed; the notice names the number of failures and
    // the reason.
    QTRY_COMPARE_WITH_TIMEOUT(sent.size(), 1, kWaitMs);
    QCOMPARE(lastMessage(),
             QStringLiteral("Kritik & saran terkirim, tetapi 1 gambar gagal diunggah (ukuran terlalu besar)."));

    auto listing = FeedbackApi::instance()->list(QStringLiteral("mine"));
    const QList<FeedbackItem> mine = QCoro::waitFor(std::move(listing));
    // Looks for the trimmed title, so finding the thread also shows that the outer spaces were
    // removed before sending.
    const auto created = std::find_if(mine.cbegin(), mine.cend(), [](const FeedbackItem &item) {
        return item.value(QStringLiteral("title")).toString() == QLatin1String("Aplikasi lambat");
    });
    QVERIFY(created != mine.cend());
    // Asked from the service and not the form: the first and third pictures arrived, 3 - 1 = 2.
    QCOMPARE(created->value(QStringLiteral("images_count")).toInt(), 2);
    const QList<std::pair<QString, int>> uploads = [this] {
        QList<std::pair<QString, int>> found;
        for (const auto &answer : m_answers) {
            if (answer.first.endsWith(QLatin1String("/images")))
                found.append(answer);
        }
        return found;
    }();
    // Three attempts with the 413 in the middle show that the pictures go up in order and that the
    // third is still tried after the second fails.
    QCOMPARE(uploads.size(), 3);
    QCOMPARE(uploads.at(1).second, 413);
    QCOMPARE(FeedbackFormScreenState::sentNotice(0), QStringLiteral("Terima kasih! Kritik & saran Anda sudah terkirim."));
}

void TestFeedbackScreens::formShowsTheRefusal()
{
    startServer();
    signIn(kMaria, QStringLiteral("member"));
    FeedbackFormScreenState form;
    QSignalSpy sent(&form, &FeedbackFormScreenState::sent);
    form.setTitle(QStringLiteral("Judul"));
    // One character more than the limit, so the setter has to cut exactly one.
    form.setDescription(QString(5001, QLatin1Char('a')));
    // The field stops at 5000; the stand-in takes that much.
    QCOMPARE(form.description().size(), 5000);
    // With no observer set, m_answers stays empty in this test, and the result is judged by the
    // message and the form alone.
    m_server->setRequestObserver({});
    // The app keeps its stored token while the service forgets the session, so the refusal comes
    // from the service and not from a check in the form.
    m_server->store().endSessionsOf(kMaria);
    form.submit();
    QTRY_VERIFY_WITH_TIMEOUT(!m_messages.isEmpty(), kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!form.sending(), kWaitMs);
    QCOMPARE(lastMessage(), QStringLiteral("Unauthenticated."));
    // After a refusal there is no sent signal and the title stays, so the user can try again
    // without typing it anew.
    QCOMPARE(sent.size(), 0);
    QCOMPARE(form.title(), QStringLiteral("Judul"));
}

// Supplies main() with the application object and runs the slots above. The include below is
// needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestFeedbackScreens)
#include "tst_feedback_screens.moc"
