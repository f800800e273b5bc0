/*
 * Drives the scripture and archive data sources over real local HTTP and checks both directions:
 * which request goes out, and what result or failure text a reply becomes. Before each test, init
 * points the configured base URL at a fresh loopback server and stores a token, so a data source
 * built inside the test talks to that server. Reply tests script an answer first and then run the
 * call; request tests run the calls and read what the server recorded. Two tests replace the base
 * URL again, one to see raw bytes on the wire and one to reach a port where nothing listens.
 * Failure texts are compared word for word, so rewording a message in a client means changing it
 * here too.
 */
#include "ClientOutcome.h"

#include "core/config/AppEnv.h"
#include "core/utils/AppScope.h"
#include "features/alkitab/data/AlkitabRemoteDataSource.h"
#include "features/alkitab/data/ArchiveRemoteDataSource.h"
#include "features/auth/data/AuthTokenStorage.h"

#include <Engine.h>
#include <InMemorySecureStorage.h>
#include <LoopbackServer.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <functional>

namespace {

// Path prefix shared by the base URL that init configures and the paths the server is asked about.
// Two tests write the same prefix out in their own base URL, so a change here has to be made there
// as well.
const QString api = QStringLiteral("/api/v1");

/// The path each named call goes to, and the call itself reduced to a
/// short text of its result.
struct Call
{
    // Method and path must match what run sends, because the scripted reply is registered under
    // them.
    QByteArray method;
    QString path;
    // Nothing is sent until this is invoked, which leaves time to script the reply. The data
    // source is created inside the closure, after the base URL has been set.
    std::function<ClientOutcome<QString>()> run;
};

// Serves as the summary for chapters: the list 1, 2, 10 becomes "1,2,10", which shows order as
// well as content.
QString joined(const QStringList &texts)
{
    return texts.join(QLatin1Char(','));
}

// Reduces outcomes of different record types to one text type, so that a single data table can
// cover them all. The summary sees the value only if there is one; a failure is passed on
// unchanged.
template<typename T, typename F>
ClientOutcome<QString> summarised(QCoro::Task<T> task, F summary)
{
    // A task can only be moved, not copied, hence the std::move.
    const ClientOutcome<T> outcome = outcomeOf(std::move(task));
    ClientOutcome<QString> result;
    result.failure = outcome.failure;
    if (outcome.value)
        result.value = summary(*outcome.value);
    return result;
}

// Maps the name in a data row to its request and call. The last return has no test of its own:
// "search" gets there, and so does any name not listed above it, so a new call needs its branch
// before that return.
Call callNamed(const QString &name)
{
    if (name == QLatin1String("verses")) {
        return { "GET", api + QStringLiteral("/scriptures/verses"), [] {
                    // The data source is a local declared before the return, so it outlives the
                    // call that uses it.
                    AlkitabRemoteDataSource remote;
                    return summarised(remote.getVerses(101, QStringLiteral("1")),
                                      [](const QList<ScriptureVerse> &verses) { return QString::number(verses.size()); });
                } };
    }
    if (name == QLatin1String("types")) {
        return { "GET", api + QStringLiteral("/scriptures/types"), [] {
                    AlkitabRemoteDataSource remote;
                    return summarised(remote.getTypes(),
                                      [](const QList<ScriptureType> &types) { return QString::number(types.size()); });
                } };
    }
    if (name == QLatin1String("chapters")) {
        return { "GET", api + QStringLiteral("/scriptures/books/7/chapters"), [] {
                    AlkitabRemoteDataSource remote;
                    return summarised(remote.getChapters(7), joined);
                } };
    }
    if (name == QLatin1String("archives")) {
        return { "GET", api + QStringLiteral("/user/archives"), [] {
                    ArchiveRemoteDataSource remote;
                    // Three counts in the order highlights, notes, history: two highlights and one
                    // history entry would read "2,0,1".
                    return summarised(remote.getArchives(), [](const UserArchives &archives) {
                        return QStringLiteral("%1,%2,%3")
                                .arg(archives.highlights.size())
                                .arg(archives.notes.size())
                                .arg(archives.history.size());
                    });
                } };
    }
    if (name == QLatin1String("lastRead")) {
        return { "GET", api + QStringLiteral("/user/last-read"), [] {
                    ArchiveRemoteDataSource remote;
                    // A successful reply without a place gives "none", which keeps it apart from a
                    // failure.
                    return summarised(remote.getLastRead(), [](const std::optional<UserReadingHistory> &place) {
                        return place ? place->chapter : QStringLiteral("none");
                    });
                } };
    }
    if (name == QLatin1String("saveHighlight")) {
        return { "POST", api + QStringLiteral("/user/highlights"), [] {
                    ArchiveRemoteDataSource remote;
                    // The summary takes the id from the record that comes back, not from anything
                    // passed in, so it shows that the reply was read.
                    return summarised(remote.saveHighlight(101, QStringLiteral("1"), QStringLiteral("4294947770"),
                                                           QStringLiteral("Kej 1:1"), { QStringLiteral("1") }),
                                      [](const UserHighlight &highlight) { return highlight.id; });
                } };
    }
    if (name == QLatin1String("deleteNote")) {
        return { "DELETE", api + QStringLiteral("/user/notes/3"), [] {
                    ArchiveRemoteDataSource remote;
                    // Removal has no result to show, so asDone turns it into a task with a bool
                    // that summarised can handle. The bool itself is ignored; "done" only says
                    // that no failure came.
                    return summarised(asDone(remote.deleteNote(QStringLiteral("3"))),
                                      [](bool) { return QStringLiteral("done"); });
                } };
    }
    return { "GET", api + QStringLiteral("/scriptures/search"), [] {
                ArchiveRemoteDataSource remote;
                return summarised(remote.searchVerses(QStringLiteral("kasih")),
                                  [](const QList<ScriptureVerse> &verses) { return QString::number(verses.size()); });
            } };
}

// The id is pasted into the JSON as it stands, so the caller picks its type: "2" gives the number
// 2, while "\"5\"" gives the text "5".
QByteArray verseJson(const char *id = "1")
{
    return QByteArray(R"({"id":)") + id + R"(,"scripture_book_id":101,"abbr":"Gen","chapter":"1","verse":"1","text":"x"})";
}

} // namespace

// Qt Test runs init and cleanup around each test function, and around each row of the data-driven
// ones, so no recorded request or stored token carries over from one row to the next.
class TestScriptureClients : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void repliesJudgedByTheirBody_data();
    void repliesJudgedByTheirBody();
    void recordsReadEveryField();
    void scriptureAndSearchRequestsCarryNoToken();
    void archiveRequestsAndTheirBodies();
    void noteIdIsOnePathSegment();
    void tokenDecidesTheHeader_data();
    void tokenDecidesTheHeader();
    void transportFailureNamesTheOperation();

private:
    // Declared before the scope and the storage, which are built with a pointer to it. Members are
    // destroyed in reverse order, so the engine outlives both even without cleanup.
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<AppScope> m_scope;
    std::unique_ptr<InMemorySecureStorage> m_storage;
    std::unique_ptr<LoopbackServer> m_server;
};

// The server comes first because its address goes into the configuration, and the engine comes
// before the two objects that receive it.
void TestScriptureClients::init()
{
    m_server = std::make_unique<LoopbackServer>();
    QVERIFY(m_server->isListening());
    AppEnv::loadFromText(QStringLiteral("API_BASE_URL=") + m_server->baseUrl().toString() + api);
    m_engine = std::make_unique<Engine>(EngineProject(QStringLiteral("data")));
    m_scope = std::make_unique<AppScope>(m_engine.get());
    m_storage = std::make_unique<InMemorySecureStorage>(m_engine.get());
    // With a token stored by default, a request without an Authorization header shows that the
    // client left it out, not that it had none to send.
    m_storage->setEntry(QString::fromLatin1(AuthTokenStorage::keyToken), QStringLiteral("tok-9"));
}

// Takes down the scope and the storage before the engine they were given. Resetting an empty
// pointer does nothing, so a test may already have dropped the server itself.
void TestScriptureClients::cleanup()
{
    m_scope.reset();
    m_storage.reset();
    m_engine.reset();
    m_server.reset();
    AppEnv::reset();
}

// Each row is one reply and the outcome it must lead to. The rows for verses come first and cover
// the general rules; the later ones show where other calls differ.
void TestScriptureClients::repliesJudgedByTheirBody_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("expected"); // "ok:<result>" or "fail:<message>"

    // Lets rows be written with plain literals and converts them to the column types. The call
    // text must be a name that callNamed knows.
    const auto row = [](const char *name, const char *call, int status, const QByteArray &body, const QString &expected) {
        QTest::newRow(name) << QString::fromLatin1(call) << status << body << expected;
    };
    // For a verse list, data that is null, missing or not a list counts as an empty list, not as a
    // failure.
    row("data null", "verses", 200, R"({"data":null})", "ok:0");
    row("data an object", "verses", 200, R"({"data":{"id":1}})", "ok:0");
    row("no data", "verses", 200, R"({"meta":{"status":200}})", "ok:0");
    // The HTTP status alone does not fail these two: without meta or errors in the body, 404 and
    // 401 read as a reply with no verses.
    row("404 with only a message", "verses", 404, R"({"message":"x"})", "ok:0");
    row("401 is judged by its body", "verses", 401, R"({"message":"Unauthenticated."})", "ok:0");
    row("list read", "verses", 200, "{\"data\":[" + verseJson() + "," + verseJson("2") + "]}", "ok:2");
    // The reverse case: HTTP says 200, but the status inside meta makes it a failure. Its message
    // is shown, or a general text when there is none.
    row("meta 422", "verses", 200, R"({"meta":{"status":422,"message":"m"}})", "fail:m");
    row("meta 500 without message", "verses", 200, R"({"meta":{"status":500}})", "fail:Permintaan gagal.");
    // Errors win over the message and are flattened to one line each. "chapter" stays ahead of
    // "book" as sent; a QJsonObject sorts its keys and would give c before a and b.
    row("errors in the reply's order", "verses", 422,
        R"({"errors":{"chapter":["a","b"],"book":"c"},"message":"m"})", "fail:a\nb\nc");
    // An empty errors object has nothing to show, so the message is used.
    row("empty errors", "verses", 422, R"({"errors":{},"message":"m"})", "fail:m");
    row("exception", "verses", 200, R"({"exception":"x"})", "fail:Permintaan gagal.");
    // Neither reply is a JSON object: the first is not JSON at all, the second is valid JSON but a
    // list. Both get the same text.
    row("text body", "verses", 200, "Server Error", "fail:Respons server tidak valid.");
    row("list body", "verses", 200, "[1,2]", "fail:Respons server tidak valid.");
    // A wrong type inside a record fails the whole list, with a text that names the operation.
    // Here the id arrives as the text "5" where a number is needed.
    row("id as text", "verses", 200, "{\"data\":[" + verseJson("\"5\"") + "]}",
        "fail:Terjadi kesalahan memuat ayat Alkitab.");
    row("element not an object", "verses", 200, R"({"data":[1]})", "fail:Terjadi kesalahan memuat ayat Alkitab.");
    // A meta status given as text is not taken for 422; it fails as an unreadable reply.
    row("status not an integer", "verses", 200, R"({"meta":{"status":"422"}})",
        "fail:Terjadi kesalahan memuat ayat Alkitab.");
    // A 503 fails by its HTTP status even though the body is readable JSON with a message, unlike
    // the 404 and 401 above.
    row("503", "verses", 503, R"({"message":"down"})",
        "fail:Gagal memuat ayat Alkitab: server menjawab dengan status 503");
    row("order as text", "types", 200, R"({"data":[{"id":1,"name":"TB","order":"1"}]})",
        "fail:Terjadi kesalahan memuat versi.");
    row("chapters as numbers", "chapters", 200, R"({"data":[1,2,10]})", "ok:1,2,10");
    // The same 401 body that gives zero verses means an ended session for the archives.
    row("archives unauthenticated", "archives", 401, R"({"message":"Unauthenticated."})",
        "fail:Sesi Anda telah berakhir. Silakan login kembali.");
    // Archives accept a list in place of data, and null in place of one section, as empty. A
    // section that is an object fails, as the history row shows.
    row("archives data a list", "archives", 200, R"({"data":[]})", "ok:0,0,0");
    row("archives notes null", "archives", 200, R"({"data":{"notes":null}})", "ok:0,0,0");
    row("archives history an object", "archives", 200, R"({"data":{"history":{}}})",
        "fail:Terjadi kesalahan memuat arsip.");
    row("archives 503", "archives", 503, "", "fail:Gagal memuat arsip: server menjawab dengan status 503");
    // Null means that no place was saved yet, which is a success. A list is refused here, although
    // the archives accept one.
    row("last read null", "lastRead", 200, R"({"data":null})", "ok:none");
    row("last read a list", "lastRead", 200, R"({"data":[]})", "fail:Terjadi kesalahan memuat jejak bacaan.");
    row("last read", "lastRead", 200, R"({"data":{"scripture_type_id":1,"book_id":3,"chapter":4}})", "ok:4");
    // A save has to return the stored record, so null data is a failure here and not an empty
    // result.
    row("highlight data null", "saveHighlight", 200, R"({"data":null})", "fail:Gagal menyimpan stabilo.");
    // The error for the field is shown in preference to the message in meta.
    row("highlight 422", "saveHighlight", 422,
        R"({"meta":{"status":422,"message":"Data tidak valid."},"errors":{"color":["Warna stabilo tidak valid."]}})",
        "fail:Warna stabilo tidak valid.");
    row("highlight verses not a list", "saveHighlight", 200, R"({"data":{"id":1,"verses":"1"}})",
        "fail:Terjadi kesalahan menyimpan stabilo.");
    // Status 201 is as good as 200, and the numeric id 77 comes out as text.
    row("highlight stored", "saveHighlight", 201, R"({"data":{"id":77,"book_id":101,"verses":[1]}})", "ok:77");
    row("note removal unauthenticated", "deleteNote", 401, R"({"message":"Unauthenticated."})",
        "fail:Sesi Anda telah berakhir. Silakan login kembali.");
    row("note removal 404", "deleteNote", 404, R"({"meta":{"status":404,"message":"Catatan tidak ditemukan."}})",
        "fail:Catatan tidak ditemukan.");
    row("search", "search", 200, "{\"data\":[" + verseJson() + "]}", "ok:1");
    row("search 500", "search", 500, "", "fail:Pencarian gagal: server menjawab dengan status 500");
}

// Scripts the reply, runs the call and folds the outcome into one text to compare with the row.
void TestScriptureClients::repliesJudgedByTheirBody()
{
    QFETCH(QString, call);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, expected);
    const Call named = callNamed(call);
    m_server->on(named.method, named.path, status, body, { { "Content-Type", "application/json" } });
    const ClientOutcome<QString> outcome = named.run();
    // An outcome with neither failure nor value would read "ok:?", which no row expects, so it
    // cannot pass unnoticed.
    const QString actual = outcome.failure ? QStringLiteral("fail:") + *outcome.failure
                                           : QStringLiteral("ok:") + outcome.value.value_or(QStringLiteral("?"));
    QCOMPARE(actual, expected);
    // Exactly one request, on failures too: a client that retried would break this.
    QCOMPARE(m_server->requests().size(), 1);
}

// Feeds records with mixed field types and checks how they are read. Numbers and text are both
// accepted for chapters and verse numbers, and fields that are absent or null stay unset.
void TestScriptureClients::recordsReadEveryField()
{
    m_server->on("GET", api + QStringLiteral("/scriptures/verses"), 200, QByteArray(R"({"data":[
        {"id":9,"scripture_book_id":4,"abbr":"Mzm","chapter":23,"verse":1,"text":"  TUHAN adalah gembalaku",
         "title":"Mazmur Daud.","reference":"Yes 40:11","is_new_paragraph":"1"},
        {"id":10,"scripture_book_id":4,"chapter":"23","verse":"2","text":"x","is_new_paragraph":1,"title":null},
        {"id":11,"is_new_paragraph":"true"},
        {"id":12,"is_new_paragraph":true}]})"));
    AlkitabRemoteDataSource scripture;
    const ClientOutcome<QList<ScriptureVerse>> verses = outcomeOf(scripture.getVerses(4, QStringLiteral("23")));
    QVERIFY(verses.value);
    QCOMPARE(verses.value->size(), 4);
    const ScriptureVerse &first = verses.value->at(0);
    QCOMPARE(first.id, 9);
    QCOMPARE(first.scriptureBookId, 4);
    QCOMPARE(first.abbr, QStringLiteral("Mzm"));
    QCOMPARE(first.chapter, QStringLiteral("23"));
    QCOMPARE(first.verse, QStringLiteral("1"));
    // The leading spaces belong to the text and must survive reading.
    QCOMPARE(first.text, QStringLiteral("  TUHAN adalah gembalaku"));
    QCOMPARE(first.title, std::optional<QString>(QStringLiteral("Mazmur Daud.")));
    QCOMPARE(first.reference, std::optional<QString>(QStringLiteral("Yes 40:11")));
    // The flag is true for "1", 1 and true, but not for the text "true", which the third record
    // checks.
    QVERIFY(first.isNewParagraph);
    QVERIFY(verses.value->at(1).isNewParagraph);
    QVERIFY(!verses.value->at(1).title);
    QVERIFY(!verses.value->at(2).isNewParagraph);
    QVERIFY(verses.value->at(3).isNewParagraph);
    QCOMPARE(verses.value->at(2).chapter, QString());

    // Ids come as the number 5 and the text "6", and verses as 3 and "4" in one list; the records
    // hold them all as text.
    m_server->on("GET", api + QStringLiteral("/user/archives"), 200, QByteArray(R"({"data":{
        "highlights":[{"id":5,"book_id":4,"chapter":23,"verses":[3,"4"],"color":4294947770,"reference":"Mzm 23:3-4"},
                      {"id":"6","book_id":4,"chapter":"1","verses":[],"book":{"abbr":"Mzm","name":"Mazmur"}}],
        "notes":[{"id":17,"book_id":4,"chapter":"23","verses":["1"],"reference":"r","title":"t","content":"c",
                  "book":{"name":"Mazmur"}}],
        "history":[{"id":1,"scripture_type_id":2,"book_id":4,"chapter":23,"updated_at":"x","book":{"name":"Mazmur","abbr":"Mzm"}}]}})"));
    ArchiveRemoteDataSource archive;
    const ClientOutcome<UserArchives> archives = outcomeOf(archive.getArchives());
    QVERIFY(archives.value);
    const UserHighlight &highlight = archives.value->highlights.at(0);
    QCOMPARE(highlight.id, QStringLiteral("5"));
    QCOMPARE(highlight.chapter, QStringLiteral("23"));
    QCOMPARE(highlight.verses, QStringList({ QStringLiteral("3"), QStringLiteral("4") }));
    // The value is larger than a signed 32-bit integer can hold and must keep all its digits when
    // turned into text.
    QCOMPARE(highlight.color, QStringLiteral("4294947770"));
    // Abbreviation and name come from the nested book object, so a record without one has neither.
    QVERIFY(!highlight.abbr && !highlight.name);
    QCOMPARE(archives.value->highlights.at(1).name, std::optional<QString>(QStringLiteral("Mazmur")));
    const UserNote &note = archives.value->notes.at(0);
    QCOMPARE(note.id, QStringLiteral("17"));
    QCOMPARE(note.content, QStringLiteral("c"));
    const UserReadingHistory &entry = archives.value->history.at(0);
    QCOMPARE(entry.scriptureTypeId, 2);
    QCOMPARE(entry.chapter, QStringLiteral("23"));
    QCOMPARE(entry.name, std::optional<QString>(QStringLiteral("Mazmur")));
}

void TestScriptureClients::scriptureAndSearchRequestsCarryNoToken()
{
    AlkitabRemoteDataSource scripture;
    ArchiveRemoteDataSource archive;
    // Outcomes are ignored from here on, since only the recorded requests matter. They are checked
    // by position, so the order of these calls must match the indexes below.
    outcomeOf(scripture.getTypes());
    outcomeOf(scripture.getBooks(2));
    outcomeOf(scripture.getChapters(105));
    outcomeOf(scripture.getVerses(101, QStringLiteral("3"), 2));
    outcomeOf(scripture.getVersesByRange(5, 9));
    // Holds characters with a meaning in URLs. Sent unescaped, the & would start a second query
    // item and the # would cut off the rest.
    const QString typed = QStringLiteral("a+b & c=d %/é#?");
    outcomeOf(archive.searchVerses(typed));

    const QList<RecordedRequest> requests = m_server->requests();
    QCOMPARE(requests.size(), 6);
    for (const RecordedRequest &request : requests) {
        QCOMPARE(request.method, QByteArray("GET"));
        QVERIFY2(request.header("Authorization").isEmpty(), qPrintable(request.path));
    }
    QCOMPARE(requests.at(0).path, api + QStringLiteral("/scriptures/types"));
    QCOMPARE(requests.at(1).path, api + QStringLiteral("/scriptures/books"));
    QCOMPARE(requests.at(1).query.queryItemValue(QStringLiteral("scripture_type_id")), QStringLiteral("2"));
    QCOMPARE(requests.at(2).path, api + QStringLiteral("/scriptures/books/105/chapters"));
    QCOMPARE(requests.at(3).query.queryItemValue(QStringLiteral("scripture_book_id")), QStringLiteral("101"));
    QCOMPARE(requests.at(3).query.queryItemValue(QStringLiteral("chapter")), QStringLiteral("3"));
    // A book has one id in every version: the version whose text is asked for goes along.
    QCOMPARE(requests.at(3).query.queryItemValue(QStringLiteral("scripture_type_id")), QStringLiteral("2"));
    QCOMPARE(requests.at(4).path, api + QStringLiteral("/scriptures/verses/range"));
    QCOMPARE(requests.at(4).query.queryItemValue(QStringLiteral("start_id")), QStringLiteral("5"));
    QCOMPARE(requests.at(4).query.queryItemValue(QStringLiteral("end_id")), QStringLiteral("9"));
    QCOMPARE(requests.at(5).path, api + QStringLiteral("/scriptures/search"));
    // The typed text arrives as one value, whatever it holds.
    QCOMPARE(requests.at(5).query.queryItems(QUrl::FullyDecoded).size(), 1);
    // Full decoding is needed to compare with the typed text, since the default form may leave
    // some characters percent-encoded.
    QCOMPARE(requests.at(5).query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded), typed);
}

// Sends each kind of change once and checks the token, the path and the JSON body. Requests are
// again matched by position.
void TestScriptureClients::archiveRequestsAndTheirBodies()
{
    ArchiveRemoteDataSource archive;
    outcomeOf(archive.saveReadingHistory(104, QStringLiteral("23"), 1));
    outcomeOf(archive.saveHighlight(104, QStringLiteral("23"), QStringLiteral("4294947770"), QStringLiteral("Mzm 23:1-2"),
                                    { QStringLiteral("1"), QStringLiteral("2") }));
    outcomeOfVoid(archive.deleteHighlight(104, QStringLiteral("23"), { QStringLiteral("2") }));
    outcomeOf(archive.saveNote(104, QStringLiteral("23"), QStringLiteral("isi"), QStringLiteral("Mzm 23:1"),
                               QStringLiteral("judul"), { QStringLiteral("1") }));
    outcomeOfVoid(archive.deleteNote(QStringLiteral("17")));

    const QList<RecordedRequest> requests = m_server->requests();
    QCOMPARE(requests.size(), 5);
    for (const RecordedRequest &request : requests)
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer tok-9"));

    // Parsed objects are compared instead of bytes, so the order of keys does not matter, but an
    // extra or missing field does.
    const auto body = [](const char *json) { return QJsonDocument::fromJson(json).object(); };
    QCOMPARE(requests.at(0).path, api + QStringLiteral("/user/reading-history"));
    QCOMPARE(requests.at(0).json().toObject(), body(R"({"scripture_type_id":1,"book_id":104,"chapter":"23"})"));
    QCOMPARE(requests.at(1).path, api + QStringLiteral("/user/highlights"));
    QCOMPARE(requests.at(1).json().toObject(),
             body(R"({"book_id":104,"chapter":"23","verses":["1","2"],"color":"4294947770","reference":"Mzm 23:1-2"})"));
    QCOMPARE(requests.at(2).method, QByteArray("DELETE"));
    QCOMPARE(requests.at(2).path, api + QStringLiteral("/user/highlights"));
    QCOMPARE(requests.at(2).header("Content-Type"), QByteArray("application/json"));
    // Highlights are removed by book, chapter and verses sent in the body of the DELETE, while a
    // note is removed by the id in its path, without a body.
    QCOMPARE(requests.at(2).json().toObject(), body(R"({"book_id":104,"chapter":"23","verses":["2"]})"));
    QCOMPARE(requests.at(3).json().toObject(),
             body(R"({"book_id":104,"chapter":"23","verses":["1"],"reference":"Mzm 23:1","title":"judul","content":"isi"})"));
    QCOMPARE(requests.at(4).method, QByteArray("DELETE"));
    QCOMPARE(requests.at(4).path, api + QStringLiteral("/user/notes/17"));
    QVERIFY(requests.at(4).body.isEmpty());
}

// Checks that a note id cannot change the path it is put into: its special characters are escaped,
// and ids that cannot be escaped into a segment are refused before sending.
void TestScriptureClients::noteIdIsOnePathSegment()
{
    // The request line as it goes over the wire (the scripted server
    // decodes paths before a test sees them).
    QTcpServer raw;
    QVERIFY(raw.listen(QHostAddress::LocalHost));
    QByteArray requestLine;
    connect(&raw, &QTcpServer::newConnection, this, [&] {
        QTcpSocket *socket = raw.nextPendingConnection();
        connect(socket, &QTcpSocket::readyRead, socket, [socket, &requestLine] {
            // Peeking leaves the bytes in the buffer, so when headers arrive in several pieces the
            // next readyRead sees them again from the start.
            const QByteArray received = socket->peek(socket->bytesAvailable());
            if (!received.contains("\r\n\r\n"))
                return;
            requestLine = received.left(received.indexOf("\r\n"));
            // The length of 2 matches the body {}. Closing the connection makes the next call open
            // a new one, which passes through newConnection again.
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\n"
                          "Connection: close\r\n\r\n{}");
            socket->disconnectFromHost();
        });
    });
    // Replaces the address set by init, so the calls below reach the raw server.
    AppEnv::loadFromText(QStringLiteral("API_BASE_URL=http://127.0.0.1:%1/api/v1").arg(raw.serverPort()));
    ArchiveRemoteDataSource archive;
    QVERIFY(outcomeOfVoid(archive.deleteNote(QStringLiteral("a/b?c d"))).value);
    QCOMPARE(requestLine, QByteArray("DELETE /api/v1/user/notes/a%2Fb%3Fc%20d HTTP/1.1"));

    // Ids that a URL would resolve into another path are never sent.
    for (const QString &id : { QStringLiteral(".."), QStringLiteral("."), QString() }) {
        // Clears the line left by the call before, so anything found afterwards was sent for this
        // id.
        requestLine.clear();
        const ClientOutcome<bool> removal = outcomeOfVoid(archive.deleteNote(id));
        QCOMPARE(removal.failure, std::optional<QString>(QStringLiteral("Terjadi kesalahan menghapus catatan.")));
        QVERIFY2(requestLine.isEmpty(), requestLine.constData());
    }
    // Nothing was on its way either: the next request is the first one seen.
    QVERIFY(outcomeOfVoid(archive.deleteNote(QStringLiteral("%2E%2E"))).value);
    QTRY_COMPARE(requestLine, QByteArray("DELETE /api/v1/user/notes/%252E%252E HTTP/1.1"));
}

// An optional token tells a missing entry from one that is stored but empty; both must lead to no
// header.
void TestScriptureClients::tokenDecidesTheHeader_data()
{
    QTest::addColumn<std::optional<QString>>("token");
    QTest::addColumn<QByteArray>("header");
    QTest::newRow("no token") << std::optional<QString>() << QByteArray();
    QTest::newRow("empty token") << std::optional<QString>(QString()) << QByteArray();
    QTest::newRow("token") << std::optional<QString>(QStringLiteral("abc")) << QByteArray("Bearer abc");
}

void TestScriptureClients::tokenDecidesTheHeader()
{
    QFETCH(std::optional<QString>, token);
    QFETCH(QByteArray, header);
    // Removes the token stored by init, so the row alone decides what the storage holds.
    m_storage->clearEntries();
    if (token)
        m_storage->setEntry(QString::fromLatin1(AuthTokenStorage::keyToken), *token);
    m_server->on("GET", api + QStringLiteral("/user/last-read"), 200, QByteArray(R"({"data":{"chapter":"4"}})"));

    ArchiveRemoteDataSource archive;
    const ClientOutcome<std::optional<UserReadingHistory>> place = outcomeOf(archive.getLastRead());
    QVERIFY(place.value);
    // The outer value says the call succeeded, the inner one whether there is a place. Without a
    // token the call succeeds with no place and sends nothing, as the request count below
    // confirms.
    QCOMPARE(place.value->has_value(), !header.isEmpty());
    QCOMPARE(m_server->requestsTo(api + QStringLiteral("/user/last-read")).size(), header.isEmpty() ? 0 : 1);

    // The archive is asked for either way; only the header differs.
    outcomeOf(archive.getArchives());
    const QList<RecordedRequest> archives = m_server->requestsTo(api + QStringLiteral("/user/archives"));
    QCOMPARE(archives.size(), 1);
    QCOMPARE(archives.first().header("Authorization"), header);
}

// With no server to answer, the failure text must still begin with the operation that failed, for
// a read as well as for a save.
void TestScriptureClients::transportFailureNamesTheOperation()
{
    // The port has to be read before the server is destroyed.
    const quint16 port = m_server->port();
    m_server.reset(); // nothing listens there any more
    AppEnv::loadFromText(QStringLiteral("API_BASE_URL=http://127.0.0.1:%1/api/v1").arg(port));
    AlkitabRemoteDataSource scripture;
    const ClientOutcome<QList<ScriptureBook>> books = outcomeOf(scripture.getBooks(1));
    QCOMPARE(books.failure, std::optional<QString>(QStringLiteral("Gagal memuat daftar kitab: tidak dapat terhubung ke server")));
    ArchiveRemoteDataSource archive;
    const ClientOutcome<UserNote> note = outcomeOf(archive.saveNote(1, QStringLiteral("1"), QStringLiteral("c"),
                                                                    QString(), QString(), { QStringLiteral("1") }));
    QCOMPARE(note.failure, std::optional<QString>(QStringLiteral("Gagal menyimpan catatan: tidak dapat terhubung ke server")));
}

// Provides main for this test. The .moc include after it is needed because the Q_OBJECT class is
// declared in a source file and not in a header.
QTEST_MAIN(TestScriptureClients)
#include "tst_scripture_clients.moc"
