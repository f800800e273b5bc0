/*
 * Drives the reader's notifier without a window against a loopback HTTP server with scripted
 * answers, and checks the state it ends in together with the requests the server recorded. init()
 * builds server, environment, engine, scope and storage afresh for each test and scripts a set of
 * answers that lets a load succeed; a test then puts another answer in place where it needs one.
 * startReader() brings the notifier to a loaded chapter 1 whose reading has been posted, so later
 * requests can be compared with that known state.
 */
#include "core/config/AppEnv.h"
#include "core/utils/AppScope.h"
#include "features/alkitab/presentation/providers/AlkitabNotifier.h"
#include "features/alkitab/presentation/providers/ArchiveNotifier.h"
#include "features/auth/data/AuthTokenStorage.h"

#include <Engine.h>
#include <InMemorySecureStorage.h>
#include <LoopbackServer.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

constexpr int waitMs = 20000;
const QString api = QStringLiteral("/api/v1");

} // namespace

/// The reader's state against a scripted server: replies that come late or
/// fail.
class TestReaderStateReplies : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void staleReplyIsDropped();
    void failedVerseLoadRecordsNothing();
    void noVersionsStopsTheChain();

private:
    /// Starts the reader and waits for chapter 1 of the one book.
    void startReader();
    QStringList recordedChapters() const;

    std::unique_ptr<LoopbackServer> m_server;
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<AppScope> m_scope;
    std::unique_ptr<InMemorySecureStorage> m_storage;
    // Obtained from m_scope by startReader(), not owned here. cleanup() nulls it before the scope
    // goes, so it cannot dangle into the next test.
    AlkitabNotifier *m_reader = nullptr;
};

void TestReaderStateReplies::init()
{
    m_server = std::make_unique<LoopbackServer>();
    QVERIFY(m_server->isListening());
    // The address is known only once the server exists, so the setting is composed at run time.
    // The api prefix is part of it, which is why the scripted paths below repeat that prefix.
    AppEnv::loadFromText(QStringLiteral("API_BASE_URL=") + m_server->baseUrl().toString() + api);
    m_engine = std::make_unique<Engine>(EngineProject(QStringLiteral("data")));
    m_scope = std::make_unique<AppScope>(m_engine.get());
    m_storage = std::make_unique<InMemorySecureStorage>(m_engine.get());
    m_storage->setEntry(QString::fromLatin1(AuthTokenStorage::keyToken), QStringLiteral("tok"));

    m_server->on("GET", api + QStringLiteral("/scriptures/types"), 200,
                 QByteArray(R"({"data":[{"id":1,"name":"TB"}]})"));
    // No stored position: the reader is then expected to settle on chapter 1 of the only book,
    // which is what startReader() waits for.
    m_server->on("GET", api + QStringLiteral("/user/last-read"), 200, QByteArray(R"({"data":null})"));
    m_server->on("GET", api + QStringLiteral("/scriptures/books"), 200,
                 QByteArray(R"({"data":[{"id":11,"abbr":"Kej","name":"Kejadian"}]})"));
    m_server->on("GET", api + QStringLiteral("/scriptures/books/11/chapters"), 200, QByteArray(R"({"data":[1,2,3]})"));
    m_server->on("POST", api + QStringLiteral("/user/reading-history"), [](const RecordedRequest &request) {
        QJsonObject entry = request.json().toObject();
        return LoopbackReply::json(200, QJsonObject { { QStringLiteral("data"), entry } });
    });
    // Chapter 2 answers late.
    m_server->on("GET", api + QStringLiteral("/scriptures/verses"), [](const RecordedRequest &request) {
        const QString chapter = request.query.queryItemValue(QStringLiteral("chapter"));
        // The text names the chapter, so a test can tell whose reply reached the state: chapter 3
        // gives id 301 and "Pasal 3".
        const QJsonObject verse { { QStringLiteral("id"), chapter.toInt() * 100 + 1 },
                                  { QStringLiteral("scripture_book_id"), 11 },
                                  { QStringLiteral("chapter"), chapter },
                                  { QStringLiteral("verse"), QStringLiteral("1") },
                                  { QStringLiteral("text"), QStringLiteral("Pasal ") + chapter } };
        return LoopbackReply::json(200, QJsonObject { { QStringLiteral("data"), QJsonArray { verse } } }, {},
                                   chapter == QLatin1String("2") ? 600 : 0);
    });
}

void TestReaderStateReplies::cleanup()
{
    // Scope and storage were built on the engine, so they go before it. The server goes after all
    // three, as they may still have a request open to it.
    m_reader = nullptr;
    m_scope.reset();
    m_storage.reset();
    m_engine.reset();
    m_server.reset();
    AppEnv::reset();
}

void TestReaderStateReplies::startReader()
{
    m_reader = m_scope->get<AlkitabNotifier>();
    QTRY_VERIFY_WITH_TIMEOUT(!m_reader->state().verses.isEmpty(), waitMs);
    // Without waiting for the history post too, a late "1" could still arrive while a test
    // compares the record.
    QTRY_COMPARE_WITH_TIMEOUT(recordedChapters(), QStringList { QStringLiteral("1") }, waitMs);
}

QStringList TestReaderStateReplies::recordedChapters() const
{
    QStringList chapters;
    for (const RecordedRequest &request : m_server->requestsTo(api + QStringLiteral("/user/reading-history")))
        chapters.append(request.json().toObject().value(QStringLiteral("chapter")).toString());
    return chapters;
}

void TestReaderStateReplies::staleReplyIsDropped()
{
    startReader();
    // A failed check inside startReader() returns only from that helper, so the test has to stop
    // itself.
    if (QTest::currentTestFailed())
        return;
    AlkitabNotifier *reader = m_reader;
    // The user moves on to chapter 3 while chapter 2 is still on its way.
    QCoro::Task<> slow = reader->selectChapter(QStringLiteral("2"));
    // Both tasks are started before either is awaited, so two verse requests are open at once and
    // the later one is answered first.
    QCoro::Task<> fast = reader->selectChapter(QStringLiteral("3"));
    QCoro::waitFor(fast);
    QCOMPARE(reader->state().verses.first().text, QStringLiteral("Pasal 3"));
    // The slow reply has to come in before the state is checked again; otherwise nothing would
    // show that it was dropped.
    QCoro::waitFor(slow);
    const AlkitabState &state = reader->state();
    QCOMPARE(state.selectedChapter, std::optional<QString>(QStringLiteral("3")));
    QCOMPARE(state.verses.size(), 1);
    QCOMPARE(state.verses.first().text, QStringLiteral("Pasal 3"));
    QVERIFY(!state.isLoadingVerses);
    // Chapters 1, 2 and 3: the request for chapter 2 was really sent, and only its reply had no
    // effect.
    QCOMPARE(m_server->requestsTo(api + QStringLiteral("/scriptures/verses")).size(), 3);
    QTRY_COMPARE_WITH_TIMEOUT(recordedChapters(), QStringList({ QStringLiteral("1"), QStringLiteral("3") }), waitMs);
    // The archive's copy of the history follows the server, newest first.
    ArchiveNotifier *archive = m_scope->get<ArchiveNotifier>();
    QTRY_COMPARE_WITH_TIMEOUT(archive->state().history.size(), 2, waitMs);
    QCOMPARE(archive->state().history.first().chapter, QStringLiteral("3"));
}

void TestReaderStateReplies::failedVerseLoadRecordsNothing()
{
    startReader();
    if (QTest::currentTestFailed())
        return;
    AlkitabNotifier *reader = m_reader;
    m_server->on("GET", api + QStringLiteral("/scriptures/verses"), 503, QByteArray());
    QCoro::waitFor(reader->selectChapter(QStringLiteral("3")));
    const AlkitabState &state = reader->state();
    QCOMPARE(state.selectedChapter, std::optional<QString>(QStringLiteral("3")));
    QVERIFY(state.verses.isEmpty());
    QVERIFY(!state.isLoadingVerses);
    QCOMPARE(state.error, std::optional<QString>(QStringLiteral("Gagal memuat ayat Alkitab: server menjawab dengan status 503")));
    // An absence cannot be waited for, so a short pause gives an unwanted post time to arrive.
    QTest::qWait(50);
    QCOMPARE(recordedChapters(), QStringList { QStringLiteral("1") });

    // Loading again clears the error.
    m_server->clearScripts();
    m_server->on("GET", api + QStringLiteral("/scriptures/verses"), 200,
                 QByteArray(R"({"data":[{"id":301,"chapter":"3","verse":"1","text":"Pasal 3"}]})"));
    QCoro::waitFor(reader->fetchVerses());
    QVERIFY(!reader->state().error);
    QCOMPARE(reader->state().verses.size(), 1);
}

void TestReaderStateReplies::noVersionsStopsTheChain()
{
    m_server->on("GET", api + QStringLiteral("/scriptures/types"), 200, QByteArray(R"({"data":[]})"));
    AlkitabNotifier *reader = m_scope->get<AlkitabNotifier>();
    // The loading flag may also be false before the load has begun, so the request count is part
    // of the condition.
    QTRY_VERIFY_WITH_TIMEOUT(m_server->requests().size() == 1 && !reader->state().isLoadingTypes, waitMs);
    QTest::qWait(50);
    QCOMPARE(m_server->requests().size(), 1);
    QCOMPARE(reader->state(), AlkitabState());
}

QTEST_MAIN(TestReaderStateReplies)
#include "tst_reader_replies.moc"
