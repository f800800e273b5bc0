/*
 * Checks the feedback client in both directions: what its requests carry, and what it makes of
 * replies and failures. A test first scripts replies on the loopback server, then starts a
 * FeedbackApi coroutine, turns it into a plain value with QCoro::waitFor, and last reads the
 * recorded requests back. The replies must be scripted before the call starts, since waitFor
 * returns only when the exchange is over. Server and token storage are reached through the
 * inherited m_api. Two helper coroutines turn a FeedbackException into text, so failures compare
 * like results.
 */
#include "ScriptedApiTest.h"
#include "StallingServer.h"

#include "core/network/HttpClient.h"
#include "features/feedback/data/FeedbackApi.h"
#include "features/feedback/data/FeedbackException.h"
#include "features/feedback/presentation/FeedbackDetailScreenState.h"

#include <QCoroTask>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Goes with each scripted reply, even the plain-text "OK" one, so that row tests a body that does
// not parse and not a different content type.
const LoopbackServer::Headers kJson { { "Content-Type", "application/json" } };

/// The call's outcome in one line: "ok" and what it returned, or "error: "
/// and the failure's message.
QCoro::Task<QString> run(QString call)
{
    // The call's name is taken by value, so it lives in the coroutine's frame across every
    // co_await; a reference could dangle if a caller kept the task longer than the argument.
    FeedbackApi *api = FeedbackApi::instance();
    try {
        if (call == QLatin1String("list")) {
            auto listing = api->list(QStringLiteral("mine"));
            const QList<FeedbackItem> items = co_await listing;
            QStringList ids;
            // The ids keep the order of the listing: data holding 3 and then 1 gives "ok: 3,1", so
            // a client that sorted them would be noticed.
            for (const FeedbackItem &item : items)
                ids.append(item.value(QStringLiteral("id")).toString());
            co_return QStringLiteral("ok: ") + ids.join(QLatin1Char(','));
        }
        if (call == QLatin1String("create")) {
            auto creating = api->create(QStringLiteral("Judul"), QStringLiteral("Isi"), {});
            // create() yields the number of screenshots that failed to upload, not the new
            // thread's id. With no screenshots given, that is 0.
            const int failed = co_await creating;
            co_return QStringLiteral("ok: %1 failed").arg(failed);
        }
        // Whatever is neither "list" nor "create" ends here, and anything but "close" reads thread
        // 7. A new kind of call therefore needs a branch of its own above, or it would run as a
        // detail read.
        auto reading = call == QLatin1String("close") ? api->setClosed(7, true) : api->detail(7);
        const FeedbackItem item = co_await reading;
        co_return QStringLiteral("ok: ") + item.value(QStringLiteral("title")).toString();
    } catch (const FeedbackException &error) {
        // Only FeedbackException becomes text. An exception of another type passes on through
        // waitFor and fails the test, so these tests also hold the client to reporting its
        // failures as that one type.
        co_return QStringLiteral("error: ") + error.message();
    }
}

/// The failure's message, or empty when the call went through.
template<typename T>
QCoro::Task<QString> failureOf(QCoro::Task<T> task)
{
    // The task was moved into this coroutine's frame, so it lives until the await is over. Its
    // value is dropped; only the failure matters here.
    try {
        co_await task;
    } catch (const FeedbackException &error) {
        co_return error.message();
    }
    // Empty stands for success, so a test that expects a failure has to compare with the message's
    // full text.
    co_return QString();
}

// Returns the file's path, or an empty string when it cannot be opened. The file is closed, and so
// flushed, on return, before the client reads it. The temporary folder deletes its contents when
// it is destroyed, so it must outlive the request.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(bytes);
    return path;
}

} // namespace

/// The feedback client against a scripted server: how it reads replies and
/// failures, what its requests carry, and the screenshot uploads of a new
/// thread.
class TestFeedbackApi : public ScriptedApiTest
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup();

    void replies_data();
    void replies();
    void timeOutIsTheHttpClientsFailure();
    void tokenIsSentOnlyWhenStored_data();
    void tokenIsSentOnlyWhenStored();
    void createUploadsEachScreenshotAndCountsFailures();
    void createRefusedUploadsNothing();
    void messageFormHoldsOnlyWhatIsGiven_data();
    void messageFormHoldsOnlyWhatIsGiven();
    void unreadablePictureFailsBeforeSending();
    void pictureNameStaysInItsParameter();
    void closeAndReopenPaths();
    void uploadNameAndType_data();
    void uploadNameAndType();
    void onlyWebPicturesAreShown();

};

// Qt Test runs this after every test function and every data row. The timeout scale is static:
// without the reset, the tiny scale of the timeout test would cut short the requests of the tests
// after it. This slot hides the base class's cleanup(), so it has to call it itself.
void TestFeedbackApi::cleanup()
{
    HttpClient::setTimeoutScaleForTesting(1.0);
    ScriptedApiTest::cleanup();
}

void TestFeedbackApi::replies_data()
{
    // Method and path serve twice in replies(): the answer is scripted under them, and the method
    // is compared with the recorded request. A client that asked elsewhere would not get the
    // scripted answer.
    QTest::addColumn<QString>("call");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("expected");

    const QString detail = QStringLiteral("/api/v1/feedbacks/7");
    const QString list = QStringLiteral("/api/v1/feedbacks");
    const QString close = QStringLiteral("/api/v1/feedbacks/7/close");

    QTest::newRow("2xx object gives its data") << "detail" << QByteArray("GET") << detail << 200
                                               << QByteArray(R"({"data":{"id":7,"title":"Tombol"}})") << "ok: Tombol";
    // A client that took only status 200 for success would fail this row.
    QTest::newRow("201 counts as success") << "close" << QByteArray("POST") << close << 201
                                           << QByteArray(R"({"data":{"id":7,"title":"Tutup"}})") << "ok: Tutup";
    QTest::newRow("list in the reply's order") << "list" << QByteArray("GET") << list << 200
                                               << QByteArray(R"({"data":[{"id":3},{"id":1}]})") << "ok: 3,1";
    // The next rows fix where a failure's text comes from: the message inside meta first, then the
    // top-level one, and with neither the general "Terjadi kesalahan."
    QTest::newRow("meta message wins over the top-level one")
            << "detail" << QByteArray("GET") << detail << 422
            << QByteArray(R"({"meta":{"message":"Data tidak valid."},"message":"lain"})") << "error: Data tidak valid.";
    QTest::newRow("top-level message") << "detail" << QByteArray("GET") << detail << 404
                                       << QByteArray(R"({"message":"Tidak ditemukan."})") << "error: Tidak ditemukan.";
    QTest::newRow("meta that is no object is skipped")
            << "detail" << QByteArray("GET") << detail << 403 << QByteArray(R"({"meta":"x","message":"Forbidden"})")
            << "error: Forbidden";
    QTest::newRow("401 is an ordinary failure") << "list" << QByteArray("GET") << list << 401
                                                << QByteArray(R"({"message":"Unauthenticated."})")
                                                << "error: Unauthenticated.";
    QTest::newRow("neither message") << "detail" << QByteArray("GET") << detail << 422 << QByteArray(R"({"errors":{}})")
                                     << "error: Terjadi kesalahan.";
    // A success status is not enough: a body that is no JSON fails with the same general text as a
    // refusal that carries no message.
    QTest::newRow("200 with a plain-text body") << "detail" << QByteArray("GET") << detail << 200
                                                << QByteArray("OK") << "error: Terjadi kesalahan.";
    // From 500 on the body's message is not used: "Bad gateway" is dropped and the text names the
    // status, 502.
    QTest::newRow("500 and above: the HTTP client's failure")
            << "detail" << QByteArray("GET") << detail << 502 << QByteArray(R"({"message":"Bad gateway"})")
            << "error: server menjawab dengan status 502";
    // Valid JSON of the wrong shape has a text of its own, apart from the one for a body that does
    // not parse.
    QTest::newRow("list whose data is no array") << "list" << QByteArray("GET") << list << 200
                                                 << QByteArray(R"({"data":{"id":1}})")
                                                 << "error: Balasan server tidak sesuai.";
    QTest::newRow("detail whose data is no object") << "detail" << QByteArray("GET") << detail << 200
                                                    << QByteArray(R"({"data":[]})")
                                                    << "error: Balasan server tidak sesuai.";
    // The id becomes part of the path for the screenshot uploads, so it has to be a JSON integer.
    // The string "7" is refused even though this call has no screenshots to send.
    QTest::newRow("created thread without an integer id")
            << "create" << QByteArray("POST") << list << 201 << QByteArray(R"({"data":{"id":"7"}})")
            << "error: Balasan server tidak sesuai.";
    QTest::newRow("create without screenshots") << "create" << QByteArray("POST") << list << 201
                                                << QByteArray(R"({"data":{"id":7}})") << "ok: 0 failed";
}

void TestFeedbackApi::replies()
{
    QFETCH(QString, call);
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, expected);

    m_api->server->on(method, path, status, body, kJson);
    QCOMPARE(QCoro::waitFor(run(call)), expected);

    const QList<RecordedRequest> requests = m_api->server->requests();
    // Exactly one request, in the failing rows too: neither a 401 nor a 502 makes the client try
    // again.
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().method, method);
    QCOMPARE(requests.first().header("Accept"), QByteArray("application/json"));
    if (call == QLatin1String("list"))
        QCOMPARE(requests.first().query.toString(), QStringLiteral("scope=mine"));
    if (call == QLatin1String("create")) {
        QCOMPARE(requests.first().header("Content-Type"), QByteArray("application/json"));
        // Comparing parsed objects ignores the order of the keys but still rules out any field
        // beyond these two.
        QCOMPARE(QJsonDocument::fromJson(requests.first().body).object(),
                 QJsonObject({ { "title", "Judul" }, { "description", "Isi" } }));
    }
}

void TestFeedbackApi::timeOutIsTheHttpClientsFailure()
{
    StallingServer stalling;
    // Points the client at the stalling server in place of the scripted one, so nothing is
    // scripted on m_api here.
    AppEnv::loadFromText(QStringLiteral("API_BASE_URL=") + stalling.baseUrl().toString() + QStringLiteral("/api/v1"));
    // Timeouts shrink to a thousandth, so a limit of 10 seconds, say, would run out after 10
    // milliseconds. cleanup() puts the scale back.
    HttpClient::setTimeoutScaleForTesting(0.001);
    QCOMPARE(QCoro::waitFor(run(QStringLiteral("detail"))), QStringLiteral("error: waktu tunggu koneksi habis"));
}

void TestFeedbackApi::tokenIsSentOnlyWhenStored_data()
{
    QTest::addColumn<QString>("token");
    QTest::addColumn<QByteArray>("authorization");
    QTest::newRow("stored") << "tok" << QByteArray("Bearer tok");
    QTest::newRow("empty") << "" << QByteArray();
    QTest::newRow("none") << QString() << QByteArray();
}

void TestFeedbackApi::tokenIsSentOnlyWhenStored()
{
    QFETCH(QString, token);
    QFETCH(QByteArray, authorization);
    // A null token stands for no entry in the storage at all; any other text, even an empty one,
    // is stored. Both cases without a usable token have to leave the Authorization header empty.
    if (token.isNull())
        m_api->storage->clearEntries();
    else
        m_api->storage->setEntry(QStringLiteral("auth_token"), token);

    QTemporaryDir dir;
    const QString picture = writeFile(dir, QStringLiteral("a.png"), "PNG");
    // The id in this reply leads the client to the upload path scripted next: 7 gives
    // /feedbacks/7/images.
    m_api->server->on("POST", QStringLiteral("/api/v1/feedbacks"), 201, QByteArray(R"({"data":{"id":7}})"), kJson);
    m_api->server->on("POST", QStringLiteral("/api/v1/feedbacks/7/images"), 201, QByteArray(R"({"data":{}})"), kJson);
    auto creating = FeedbackApi::instance()->create(QStringLiteral("J"), QStringLiteral("I"), { picture });
    QCOMPARE(QCoro::waitFor(std::move(creating)), 0);
    // The thread and its upload alike.
    const QList<RecordedRequest> requests = m_api->server->requests();
    // Without this count the loop below could pass on an empty list.
    QCOMPARE(requests.size(), 2);
    for (const RecordedRequest &request : requests)
        QCOMPARE(request.header("Authorization"), authorization);
}

void TestFeedbackApi::createUploadsEachScreenshotAndCountsFailures()
{
    QTemporaryDir dir;
    const QString first = writeFile(dir, QStringLiteral("satu.png"), "ONE");
    // This path is never written to. It stands between two readable files, so the test also shows
    // that the uploads go on after a failure.
    const QString missing = dir.filePath(QStringLiteral("hilang.png"));
    const QString third = writeFile(dir, QStringLiteral("tiga.jpg"), "THREE");
    m_api->server->on("POST", QStringLiteral("/api/v1/feedbacks"), 201, QByteArray(R"({"data":{"id":12}})"), kJson);
    m_api->server->on("POST", QStringLiteral("/api/v1/feedbacks/12/images"), 201, QByteArray(R"({"data":{}})"), kJson);

    auto creating = FeedbackApi::instance()->create(QStringLiteral("J"), QStringLiteral("I"), { first, missing, third });
    // Three pictures, one of them unreadable: one failure is counted, and two upload requests
    // reach the server in the order given.
    QCOMPARE(QCoro::waitFor(std::move(creating)), 1);

    const QList<RecordedRequest> uploads = m_api->server->requestsTo(QStringLiteral("/api/v1/feedbacks/12/images"));
    QCOMPARE(uploads.size(), 2);
    QVERIFY(uploads[0].body.contains("ONE"));
    QVERIFY(uploads[1].body.contains("THREE"));

    // A refused upload counts as well, and the loop goes on.
    m_api->server->clearRequests();
    // The queued 413 answers one upload and the 201 scripted earlier still answers the other: two
    // requests, one failure. The requests were cleared first, so the two uploads from above are
    // not counted again.
    m_api->server->enqueue("POST", QStringLiteral("/api/v1/feedbacks/12/images"),
                           LoopbackReply { 413, R"({"meta":{"message":"Terlalu besar"}})", kJson });
    auto again = FeedbackApi::instance()->create(QStringLiteral("J"), QStringLiteral("I"), { first, third });
    QCOMPARE(QCoro::waitFor(std::move(again)), 1);
    QCOMPARE(m_api->server->requestsTo(QStringLiteral("/api/v1/feedbacks/12/images")).size(), 2);
}

void TestFeedbackApi::createRefusedUploadsNothing()
{
    QTemporaryDir dir;
    const QString picture = writeFile(dir, QStringLiteral("a.png"), "PNG");
    m_api->server->on("POST", QStringLiteral("/api/v1/feedbacks"), 422,
                      QByteArray(R"({"meta":{"message":"Judul wajib diisi."}})"), kJson);
    // The title is empty on purpose: the client sends it all the same and leaves the refusal to
    // the server, whose message comes back as the failure.
    auto creating = FeedbackApi::instance()->create(QString(), QStringLiteral("I"), { picture });
    QCOMPARE(QCoro::waitFor(failureOf(std::move(creating))), QStringLiteral("Judul wajib diisi."));
    // Only the refused request was made. Without a created thread there is no id to upload the
    // picture to.
    QCOMPARE(m_api->server->requests().size(), 1);
}

void TestFeedbackApi::messageFormHoldsOnlyWhatIsGiven_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<bool>("withPicture");
    QTest::addColumn<bool>("contentPart");
    QTest::addColumn<bool>("imagePart");
    QTest::newRow("text only") << "Halo admin" << false << true << false;
    // An empty text must leave out the content part altogether, not send it with an empty value.
    QTest::newRow("picture only") << "" << true << false << true;
    QTest::newRow("both") << "Lihat ini" << true << true << true;
}

void TestFeedbackApi::messageFormHoldsOnlyWhatIsGiven()
{
    QFETCH(QString, content);
    QFETCH(bool, withPicture);
    QFETCH(bool, contentPart);
    QFETCH(bool, imagePart);

    QTemporaryDir dir;
    const QString picture = writeFile(dir, QStringLiteral("bukti.jpg"), "JPEGDATA");
    m_api->server->on("POST", QStringLiteral("/api/v1/feedbacks/7/messages"), 201,
                      QByteArray(R"({"data":{"content":"x"}})"), kJson);
    // A message without a picture is told by nullopt, not by an empty path.
    auto sending = FeedbackApi::instance()->sendMessage(7, content, withPicture ? std::optional(picture) : std::nullopt);
    QCoro::waitFor(std::move(sending));

    // value(0) gives a default request when none was recorded, so the checks below fail in the
    // ordinary way; indexing an empty list would abort.
    const RecordedRequest request = m_api->server->requests().value(0);
    QVERIFY(request.header("Content-Type").startsWith("multipart/form-data"));
    QCOMPARE(request.body.contains("name=\"content\""), contentPart);
    // The part carries the bare file name, without the temporary folder it was read from.
    QCOMPARE(request.body.contains("name=\"image\"; filename=\"bukti.jpg\""), imagePart);
    if (contentPart)
        QVERIFY(request.body.contains(content.toUtf8()));
    if (imagePart) {
        // Header names are case-insensitive, so either spelling will do.
        QVERIFY(request.body.contains("Content-Type: image/jpeg") || request.body.contains("content-type: image/jpeg"));
        QVERIFY(request.body.contains("JPEGDATA"));
    }
}

void TestFeedbackApi::unreadablePictureFailsBeforeSending()
{
    QTemporaryDir dir;
    // The file does not exist. Although there is text to send, the whole message fails and the
    // server sees nothing, so no text arrives without its picture.
    auto sending = FeedbackApi::instance()->sendMessage(7, QStringLiteral("Halo"), dir.filePath(QStringLiteral("x.png")));
    QCOMPARE(QCoro::waitFor(failureOf(std::move(sending))), QStringLiteral("Gambar tidak bisa dibaca."));
    QVERIFY(m_api->server->requests().isEmpty());
}

// A picture named with a quote and a line break adds no header to its part.
void TestFeedbackApi::pictureNameStaysInItsParameter()
{
    QTemporaryDir dir;
    const QString picture = writeFile(dir, QStringLiteral("bukti \"1\"\nX-Sisipan: ya.jpg"), "JPEGDATA");
    m_api->server->on("POST", QStringLiteral("/api/v1/feedbacks/7/messages"), 201,
                      QByteArray(R"({"data":{"content":"x"}})"), kJson);
    auto sending = FeedbackApi::instance()->sendMessage(7, QString(), picture);
    QCoro::waitFor(std::move(sending));

    const QByteArray body = m_api->server->requests().value(0).body;
    // The quotes become %22 and the line break %0A, while spaces and the colon stay as they are.
    // The closing quote and CRLF in the expected text show that the header line ends right after
    // the name.
    QVERIFY(body.contains("name=\"image\"; filename=\"bukti %221%22%0AX-Sisipan: ya.jpg\"\r\n"));
    // A raw line break before this text would have started a header line of its own inside the
    // part.
    QVERIFY(!body.contains("\nX-Sisipan"));
}

void TestFeedbackApi::closeAndReopenPaths()
{
    m_api->server->on("POST", QStringLiteral("/api/v1/feedbacks/7/close"), 200,
                      QByteArray(R"({"data":{"id":7,"is_closed":true}})"), kJson);
    m_api->server->on("POST", QStringLiteral("/api/v1/feedbacks/7/reopen"), 200,
                      QByteArray(R"({"data":{"id":7,"is_closed":false}})"), kJson);
    // One method serves both ways: true posts to close, false to reopen. What it returns is the
    // data object of the reply, here with its is_closed flag.
    auto closing = FeedbackApi::instance()->setClosed(7, true);
    QCOMPARE(QCoro::waitFor(std::move(closing)).value(QStringLiteral("is_closed")), QVariant(true));
    auto reopening = FeedbackApi::instance()->setClosed(7, false);
    QCOMPARE(QCoro::waitFor(std::move(reopening)).value(QStringLiteral("is_closed")), QVariant(false));
    const QList<RecordedRequest> requests = m_api->server->requests();
    QCOMPARE(requests.size(), 2);
    QCOMPARE(requests[0].path, QStringLiteral("/api/v1/feedbacks/7/close"));
    QCOMPARE(requests[1].path, QStringLiteral("/api/v1/feedbacks/7/reopen"));
    // Closing carries no body; the path says it all.
    QVERIFY(requests[0].body.isEmpty());
}

void TestFeedbackApi::uploadNameAndType_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("type");
    QTest::newRow("unix path") << "/home/ani/Gambar/layar.png" << "layar.png" << QByteArray("image/png");
    // The backslash separates folders on every platform, so a Windows path yields "foto.jpg" on
    // Linux as well, where Qt's own path classes split only at the slash.
    QTest::newRow("windows path") << "C:\\Users\\Ani\\Pictures\\foto.jpg" << "foto.jpg" << QByteArray("image/jpeg");
    // The last separator of either kind counts: here that is the slash before "c d.jpeg", and the
    // space in the name is kept.
    QTest::newRow("mixed separators") << "C:/Users\\Ani/c d.jpeg" << "c d.jpeg" << QByteArray("image/jpeg");
    QTest::newRow("bare name") << "foto.webp" << "foto.webp" << QByteArray("image/webp");
    // An extension with no known type falls back to the general binary type, so the picture part
    // still has a content type.
    QTest::newRow("unknown extension") << "/tmp/berkas.zzq" << "berkas.zzq" << QByteArray("application/octet-stream");
}

void TestFeedbackApi::uploadNameAndType()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    QFETCH(QByteArray, type);
    // None of these paths needs to exist: name and type come from the text of the path alone. The
    // full path stays in the part untouched, since the name sent is cut from a copy.
    const HttpFormField part = FeedbackApi::picturePart(path);
    QCOMPARE(part.name, QStringLiteral("image"));
    QCOMPARE(part.fileName, name);
    QCOMPARE(part.contentType, type);
    QCOMPARE(part.filePath, path);
}

void TestFeedbackApi::onlyWebPicturesAreShown()
{
    // Screenshot and message picture addresses as a hostile server might
    // give them: only http and https addresses with a host are shown.
    m_api->server->on("GET", QStringLiteral("/api/v1/feedbacks/7"), 200, QByteArray(R"({"data":{
        "id":7,"title":"Tombol","can_chat":true,
        "images":[{"url":"file:///etc/passwd"},{"url":"http://127.0.0.1:9/a.png"},{"url":"FILE:/etc/hosts"},
                  {"url":"/etc/hosts"},{"url":"qrc:/Orvelia/x.png"},{"url":"data:image/png;base64,AAAA"},
                  {"url":"https://127.0.0.1:9/b.png"},{"url":"http:///tanpa-host.png"}],
        "messages":[{"content":"satu","image_url":"file:///etc/passwd","created_at":"2026-03-01T17:00:00Z"},
                    {"content":"dua","image_url":"https://127.0.0.1:9/m.png","created_at":"2026-03-01T17:00:00Z"}]}})"),
                      kJson);
    FeedbackDetailScreenState detail;
    detail.setFeedbackId(7);
    // Called by hand because no QML engine creates this object; one would call it after setting
    // the properties, hence the id first. The detail arrives later through the event loop, so the
    // next line waits for it.
    detail.componentComplete();
    QTRY_VERIFY(detail.hasDetail());
    QCOMPARE(detail.imageUrls(), (QStringList { "http://127.0.0.1:9/a.png", "https://127.0.0.1:9/b.png" }));
    QStringList pictures;
    for (const QVariant &message : detail.messages())
        pictures.append(message.toMap().value(QStringLiteral("imageUrl")).toString());
    // A message whose picture is refused keeps its place, with an empty address. The list runs
    // opposite to the reply: "dua" with m.png comes first, then "satu", although both carry the
    // same time.
    QCOMPARE(pictures, (QStringList { "https://127.0.0.1:9/m.png", "" }));
}

QTEST_MAIN(TestFeedbackApi)
#include "tst_feedback_api.moc"
