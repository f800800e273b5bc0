/*
 * Checks, over HTTP, the devserver's scripture routes and its per-user archive routes, and looks
 * into the running server to see what was stored. init() and cleanup() start and stop the server
 * around each test function and data row. Requests go out through call(); bookId() and verse()
 * build on it, so a test can name "Psalms" 23:1 and leave the numeric ids to the server's own book
 * list. The archive tests open sessions directly in the server's store, send the tokens through
 * call(), and then read the archive either through the routes or through the server object.
 */
#include "RouteTestClient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>
#include <QUrlQuery>

#include <memory>

namespace {

// Set on every request by call(), so one value governs the waiting of this whole suite, including
// the requests made inside bookId() and verse().
constexpr int waitMs = 30000;

using Answer = RouteAnswer;

} // namespace

/// The stand-in's scripture endpoints (text from the SWORD modules) and its
/// per-user archive with a real service's access rules.
class TestScriptureRoutes : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    // QTest pairs a slot named x_data with the slot x by name alone and runs x once for each row
    // it adds. Renaming one of the two without the other breaks the pair, and QFETCH then finds no
    // data.
    void versesComeFromTheModules_data();
    void versesComeFromTheModules();
    void headingsCarryNoNotesAndWordsStayApart();
    void versionsBooksAndChapters();
    void rangeRunsAcrossChapters();
    void searchFindsTheText();
    void badScriptureRequests_data();
    void badScriptureRequests();
    void archiveNeedsASession_data();
    void archiveNeedsASession();
    void oneUserNeverReachesAnothersArchive();
    void archiveValidation_data();
    void archiveValidation();

private:
    Answer call(const QByteArray &method, const QString &pathAndQuery, const QJsonObject &body = {},
                const QString &token = {});
    int bookId(int version, const QString &name);
    QJsonObject verse(int version, const QString &book, int chapter, int number);

    // Shared by all tests of the class. Besides sending requests it gives access to the running
    // server, whose store() opens sessions without a sign-in and whose archives() shows what was
    // really kept for a user id.
    RouteTestClient m_routes;
};

// QTest calls this before every test function and again before every data row. The archive tests
// count on that: they expect user 1's lists to be empty without clearing anything themselves.
void TestScriptureRoutes::init()
{
    // The pattern matches any text, so a single Qt warning during a test fails it. QTest forgets
    // such patterns when a test function ends, which is why this is set here and not once for the
    // whole class.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    m_routes.start();
}

void TestScriptureRoutes::cleanup()
{
    m_routes.stop();
}

Answer TestScriptureRoutes::call(const QByteArray &method, const QString &pathAndQuery, const QJsonObject &body,
                                 const QString &token)
{
    // "Content-Type" only with a body.
    RouteRequest request;
    // The body is set even when it is empty; the content type below is what then tells the two
    // cases apart.
    request.body = RouteTestClient::compact(body);
    request.contentType = body.isEmpty() ? QByteArray() : QByteArrayLiteral("application/json");
    // The default token is an empty string, so a test that leaves it out is the visitor without a
    // session.
    request.authorization = RouteTestClient::bearer(token);
    request.waitMs = waitMs;
    return m_routes.send(method, pathAndQuery, request);
}

// Looks the id up by name in the version's book list, with a new request each time. The result 0
// means the version has no such book; it cannot be mistaken for a real one, since the ids checked
// below begin at 1.
int TestScriptureRoutes::bookId(int version, const QString &name)
{
    const Answer books = call("GET", QStringLiteral("/scriptures/books?scripture_type_id=%1").arg(version));
    for (const QJsonValue &book : books.list()) {
        if (book[QLatin1String("name")].toString() == name)
            return book[QLatin1String("id")].toInt();
    }
    return 0;
}

// Fetches the whole chapter and picks one verse from it. A missing book, chapter or verse gives an
// empty object, whose fields read as empty strings and zeros, so the caller's comparison fails
// rather than this helper.
QJsonObject TestScriptureRoutes::verse(int version, const QString &book, int chapter, int number)
{
    const Answer verses = call("GET", QStringLiteral("/scriptures/verses?scripture_book_id=%1&chapter=%2&scripture_type_id=%3")
                                              .arg(bookId(version, book))
                                              .arg(chapter)
                                              .arg(version));
    for (const QJsonValue &entry : verses.list()) {
        // The route sends verse numbers as JSON strings. toString() gives an empty string for a
        // JSON number, so this comparison also stops matching if the type in the answer changes.
        if (entry[QLatin1String("verse")].toString() == QString::number(number))
            return entry.toObject();
    }
    return {};
}

// Version 1 is the World English Bible and 2 the King James Version. The order of the values in a
// row must follow the order of the columns, and a plain literal is stored as a QString, so text
// columns have to be of that type.
void TestScriptureRoutes::versesComeFromTheModules_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("book");
    QTest::addColumn<int>("chapter");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title"); // empty: none
    QTest::addColumn<QString>("reference"); // empty: none
    QTest::addColumn<bool>("newParagraph");

    // A footnote stood between "God" and "created" without a space.
    QTest::newRow("WEB Genesis 1:1") << 1 << "Genesis" << 1 << 1
                                     << "In the beginning, God created the heavens and the earth." << "" << "" << true;
    // The one row that expects no new paragraph; without it, a server that set the flag on every
    // verse would pass.
    QTest::newRow("WEB Genesis 1:2") << 1 << "Genesis" << 1 << 2
                                     << "The earth was formless and empty. Darkness was on the surface of the deep and "
                                        "God’s Spirit was hovering over the surface of the waters."
                                     << "" << "" << false;
    // The psalm's heading has to arrive in the title and stay out of the verse text, which is
    // compared whole.
    QTest::newRow("WEB Psalm 23:1, with its heading") << 1 << "Psalms" << 23 << 1
                                                      << "Yahweh is my shepherd; I shall lack nothing."
                                                      << "A Psalm by David." << "" << true;
    // The one row with a cross reference: it must appear in its own field and leave no trace in
    // the text.
    QTest::newRow("WEB Matthew 5:3, after a paragraph's end") << 1 << "Matthew" << 5 << 3
                                                              << "“Blessed are the poor in spirit, for theirs is the Kingdom of Heaven."
                                                              << "" << "Isaiah 57:15; 66:2" << true;
    QTest::newRow("KJV Genesis 1:3, a paragraph start") << 2 << "Genesis" << 1 << 3
                                                        << "And God said, Let there be light: and there was light." << ""
                                                        << "" << true;
    QTest::newRow("KJV Psalm 23:1") << 2 << "Psalms" << 23 << 1 << "The LORD is my shepherd; I shall not want."
                                    << "A Psalm of David." << "" << true;
}

void TestScriptureRoutes::versesComeFromTheModules()
{
    QFETCH(int, version);
    QFETCH(QString, book);
    QFETCH(int, chapter);
    QFETCH(int, number);
    QFETCH(QString, text);
    QFETCH(QString, title);
    QFETCH(QString, reference);
    QFETCH(bool, newParagraph);

    const QJsonObject found = verse(version, book, chapter, number);
    // Compared first because it is never empty in the data: if verse() found nothing, the test
    // stops here, before the comparisons below could pass on empty values.
    QCOMPARE(found[QLatin1String("text")].toString(), text);
    // A title that is absent, null or empty reads as an empty string, so the rows without one
    // accept all three forms. The same goes for the reference.
    QCOMPARE(found[QLatin1String("title")].toString(), title);
    QCOMPARE(found[QLatin1String("reference")].toString(), reference);
    QCOMPARE(found[QLatin1String("is_new_paragraph")].toBool(), newParagraph);
    // The chapter travels as a string, like the verse number, while the book id below is a JSON
    // number.
    QCOMPARE(found[QLatin1String("chapter")].toString(), QString::number(chapter));
    QCOMPARE(found[QLatin1String("scripture_book_id")].toInt(), bookId(version, book));
}

void TestScriptureRoutes::headingsCarryNoNotesAndWordsStayApart()
{
    // The module puts a footnote inside this heading.
    const QJsonObject psalm = verse(1, QStringLiteral("Psalms"), 46, 1);
    // Compared whole, so any remainder of the footnote, or a doubled space where it was taken out,
    // fails the test.
    QCOMPARE(psalm[QLatin1String("title")].toString(),
             QStringLiteral("For the Chief Musician. By the sons of Korah. According to Alamoth."));
    // Here a quotation's end meets the next word with no space between them.
    const QString text = verse(1, QStringLiteral("Revelation of John"), 21, 5)[QLatin1String("text")].toString();
    QVERIFY2(text.contains(QStringLiteral("making all things new.\u201D He said, \u201CWrite")), qPrintable(text));
    // A verse of the same chapter without a quotation keeps its text as it is.
    QCOMPARE(verse(1, QStringLiteral("Revelation of John"), 21, 1)[QLatin1String("text")].toString().left(9),
             QStringLiteral("I saw a n"));
}

// Walks down from versions to books, chapters and verses, checking at each level the counts and
// the order that clients see, and that ids agree between the two versions.
void TestScriptureRoutes::versionsBooksAndChapters()
{
    const Answer types = call("GET", QStringLiteral("/scriptures/types"));
    QCOMPARE(types.status, 200);
    QCOMPARE(types.list().size(), 2);
    // The place in this list matches the ids used throughout these tests: the first entry is
    // version 1 and the second is version 2.
    QCOMPARE(types.list().at(0)[QLatin1String("name")].toString(), QStringLiteral("World English Bible with Deuterocanon"));
    QCOMPARE(types.list().at(1)[QLatin1String("name")].toString(), QStringLiteral("King James Version"));

    const Answer web = call("GET", QStringLiteral("/scriptures/books?scripture_type_id=1"));
    const Answer kjv = call("GET", QStringLiteral("/scriptures/books?scripture_type_id=2"));
    QCOMPARE(kjv.list().size(), 66);
    QVERIFY(web.list().size() > 66); // with the deuterocanon
    // Comparing the whole object pins the set of fields as well as their values: an added, missing
    // or renamed field fails here.
    QCOMPARE(web.list().first().toObject(), QJsonObject({ { "id", 1 }, { "scripture_type_id", 1 }, { "abbr", "Gen" },
                                                          { "name", "Genesis" }, { "chapter_count", 50 } }));
    // A book keeps its id in every version: Genesis 1 to Revelation 66; the
    // deuterocanon follows.
    for (const QJsonValue &book : kjv.list())
        QCOMPARE(book[QLatin1String("id")].toInt(), bookId(1, book[QLatin1String("name")].toString()));
    // Both ends and one book in between are pinned to fixed numbers, because the loop above only
    // shows that the two versions agree with each other, not which ids they agree on.
    QCOMPARE(bookId(2, QStringLiteral("Deuteronomy")), 5);
    QCOMPARE(kjv.list().last()[QLatin1String("id")].toInt(), 66);
    QCOMPARE(bookId(1, QStringLiteral("Tobit")), 67);
    QCOMPARE(kjv.list().last()[QLatin1String("name")].toString(), QStringLiteral("Revelation of John"));
    QVERIFY(bookId(1, QStringLiteral("Tobit")) != 0);
    // A book the version lacks is left out of its list, so the lookup falls through to 0.
    QCOMPARE(bookId(2, QStringLiteral("Tobit")), 0);

    // The answer is a plain list of chapter numbers, not of objects, and these are JSON numbers,
    // unlike the chapter field of a verse.
    const Answer chapters = call("GET", QStringLiteral("/scriptures/books/%1/chapters").arg(bookId(2, QStringLiteral("Psalms"))));
    QCOMPARE(chapters.list().size(), 150);
    QCOMPARE(chapters.list().first().toInt(), 1);

    // Psalm 119 has 176 verses in both versions. Size and last number together show that no verse
    // is lost and that no extra entry, such as a heading, is counted as one.
    for (int version : { 1, 2 }) {
        const Answer psalm = call("GET", QStringLiteral("/scriptures/verses?scripture_book_id=%1&chapter=119&scripture_type_id=%2")
                                                 .arg(bookId(version, QStringLiteral("Psalms")))
                                                 .arg(version));
        QCOMPARE(psalm.list().size(), 176);
        QCOMPARE(psalm.list().last()[QLatin1String("verse")].toString(), QStringLiteral("176"));
    }
    // The version asked for gives the text; without one, the first version's.
    const auto firstVerse = [this](const QString &query) {
        // The query is appended to parameters already in the path, so it has to be empty or begin
        // with "&".
        return call("GET", QStringLiteral("/scriptures/verses?scripture_book_id=1&chapter=1") + query)
                .list().first()[QLatin1String("text")].toString();
    };
    QCOMPARE(firstVerse(QString()), QStringLiteral("In the beginning, God created the heavens and the earth."));
    QCOMPARE(firstVerse(QStringLiteral("&scripture_type_id=1")), firstVerse(QString()));
    // "In the beginning" is 16 characters long. Both versions open with it, so this shows that the
    // right verse came back, and the next line that its wording is not version 1's.
    QCOMPARE(firstVerse(QStringLiteral("&scripture_type_id=2")).left(16), QStringLiteral("In the beginning"));
    QVERIFY(firstVerse(QStringLiteral("&scripture_type_id=2")) != firstVerse(QString()));
}

void TestScriptureRoutes::rangeRunsAcrossChapters()
{
    // Genesis 1 has 31 verses, so a range from 1:30 to 2:2 must cross the chapter's end. The ids
    // come from the server's own answers, which keeps the test free of how they are built.
    const QJsonObject first = verse(1, QStringLiteral("Genesis"), 1, 30);
    const QJsonObject last = verse(1, QStringLiteral("Genesis"), 2, 2);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("start_id"), QString::number(first[QLatin1String("id")].toInt()));
    query.addQueryItem(QStringLiteral("end_id"), QString::number(last[QLatin1String("id")].toInt()));
    const Answer range = call("GET", QStringLiteral("/scriptures/verses/range?") + query.toString());
    QCOMPARE(range.status, 200);
    QStringList places;
    for (const QJsonValue &entry : range.list())
        places.append(entry[QLatin1String("chapter")].toString() + u':' + entry[QLatin1String("verse")].toString());
    // Both ends belong to the range, and the verses come in reading order.
    QCOMPARE(places, QStringList({ "1:30", "1:31", "2:1", "2:2" }));
    // Index 2 is 2:1. Comparing it whole shows that the range route gives a verse the same fields
    // as the verses route.
    QCOMPARE(range.list().at(2).toObject(), verse(1, QStringLiteral("Genesis"), 2, 1));
}

void TestScriptureRoutes::searchFindsTheText()
{
    QUrlQuery query;
    // Written in mixed case on purpose: the verse has "shall lack nothing" in small letters and
    // must still be found.
    query.addQueryItem(QStringLiteral("q"), QStringLiteral("SHALL LACK nothing"));
    const Answer found = call("GET", QStringLiteral("/scriptures/search?") + query.toString());
    QCOMPARE(found.status, 200);
    QVERIFY(!found.list().isEmpty());
    // No version was named, and the hit is the version 1 verse: search falls back to the first
    // version just as the verses route does.
    QCOMPARE(found.list().first().toObject(), verse(1, QStringLiteral("Psalms"), 23, 1));

    // addQueryItem() appends and does not replace, so without this the second search would carry
    // two "q" parameters.
    query.clear();
    query.addQueryItem(QStringLiteral("q"), QStringLiteral("not want"));
    query.addQueryItem(QStringLiteral("scripture_type_id"), QStringLiteral("2"));
    const Answer kjv = call("GET", QStringLiteral("/scriptures/search?") + query.toString());
    const bool psalm23 = std::any_of(kjv.list().begin(), kjv.list().end(), [&](const QJsonValue &entry) {
        return entry.toObject() == verse(2, QStringLiteral("Psalms"), 23, 1);
    });
    // Other verses may match these two words as well, so Psalm 23:1 may stand anywhere in the
    // results, whereas the first search wants it at the front.
    QVERIFY(psalm23);
}

// The rows keep two refusals apart: 422 for a value that is missing, malformed or makes no sense,
// and 404 for a well-formed one that names nothing the server has.
void TestScriptureRoutes::badScriptureRequests_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    QTest::newRow("version not a number") << "/scriptures/books?scripture_type_id=abc" << 422;
    QTest::newRow("unknown version") << "/scriptures/books?scripture_type_id=9" << 404;
    QTest::newRow("unknown book") << "/scriptures/books/199/chapters" << 404;
    // Genesis has 50 chapters, so 51 is the first number past the end.
    QTest::newRow("chapter past the end") << "/scriptures/verses?scripture_book_id=1&chapter=51" << 404;
    QTest::newRow("no chapter") << "/scriptures/verses?scripture_book_id=1" << 422;
    QTest::newRow("verses: version not a number") << "/scriptures/verses?scripture_book_id=1&chapter=1&scripture_type_id=x" << 422;
    QTest::newRow("verses: unknown version") << "/scriptures/verses?scripture_book_id=1&chapter=1&scripture_type_id=9" << 404;
    // The start is greater than the end by one, the smallest step that turns a range round.
    QTest::newRow("range backwards") << "/scriptures/verses/range?start_id=101001002&end_id=101001001" << 422;
    // "%20" decodes to a single space, so the parameter is present and not empty, yet holds
    // nothing to search for.
    QTest::newRow("blank search") << "/scriptures/search?q=%20" << 422;
}

void TestScriptureRoutes::badScriptureRequests()
{
    QFETCH(QString, path);
    QFETCH(int, status);
    const Answer answer = call("GET", path);
    QCOMPARE(answer.status, status);
    // The status is repeated inside the body's "meta", and the two must agree for clients that
    // read only the body.
    QCOMPARE(answer.body[QLatin1String("meta")][QLatin1String("status")].toInt(), status);
    QVERIFY(!answer.body[QLatin1String("meta")][QLatin1String("message")].toString().isEmpty());
}

void TestScriptureRoutes::archiveNeedsASession_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    // The method is wrapped in QByteArray because a bare literal would be stored as a QString and
    // not fit the column's type.
    QTest::newRow("archives") << QByteArray("GET") << "/user/archives";
    QTest::newRow("last read") << QByteArray("GET") << "/user/last-read";
    QTest::newRow("history") << QByteArray("POST") << "/user/reading-history";
    QTest::newRow("highlight") << QByteArray("POST") << "/user/highlights";
    QTest::newRow("highlight removal") << QByteArray("DELETE") << "/user/highlights";
    QTest::newRow("note") << QByteArray("POST") << "/user/notes";
    QTest::newRow("note removal") << QByteArray("DELETE") << "/user/notes/1";
}

void TestScriptureRoutes::archiveNeedsASession()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    const QJsonObject body { { "book_id", 1 }, { "chapter", "1" }, { "verses", QJsonArray { "1" } },
                             { "color", "4294947770" }, { "content", "x" }, { "scripture_type_id", 1 } };
    // Tries no token at all and a token that was never issued; both must get the same answer.
    for (const QString &token : { QString(), QStringLiteral("not-a-session") }) {
        const Answer answer = call(method, path, body, token);
        QCOMPARE(answer.status, 401);
        // Compared whole: this refusal carries just a message, without the "meta" block that the
        // scripture routes send with their errors.
        QCOMPARE(answer.body, QJsonObject({ { "message", "Unauthenticated." } }));
    }
    // Read from the server itself, since a 401 alone would not show that the request left nothing
    // behind.
    QVERIFY(m_routes.server().archives().highlights(1).isEmpty() && m_routes.server().archives().notes(1).isEmpty());
}

void TestScriptureRoutes::oneUserNeverReachesAnothersArchive()
{
    // Sessions are made straight in the store for user ids 1 and 2, so the test depends neither on
    // the sign-in routes nor on passwords.
    const QString maria = m_routes.server().store().createSession(1);
    const QString yohanes = m_routes.server().store().createSession(2);
    const QJsonObject selection { { "book_id", 1 }, { "chapter", "1" }, { "verses", QJsonArray { "1", "2" } } };

    // Works on a copy, because the bare selection is needed again for the note and for the removal
    // of highlights.
    QJsonObject highlight = selection;
    highlight.insert("color", "4294947770");
    highlight.insert("reference", "Gen 1:1-2");
    QCOMPARE(call("POST", QStringLiteral("/user/highlights"), highlight, maria).status, 200);
    QJsonObject note = selection;
    note.insert("content", "Terang");
    const Answer savedNote = call("POST", QStringLiteral("/user/notes"), note, maria);
    QCOMPARE(savedNote.status, 200);
    // Kept for both removals below: the same id has to fail for the other user and work for its
    // owner.
    const int noteId = savedNote.body[QLatin1String("data")][QLatin1String("id")].toInt();
    QCOMPARE(call("POST", QStringLiteral("/user/reading-history"),
                  { { "scripture_type_id", 1 }, { "book_id", 1 }, { "chapter", "1" } }, maria)
                     .status,
             200);

    const Answer others = call("GET", QStringLiteral("/user/archives"), {}, yohanes);
    QCOMPARE(others.status, 200);
    QCOMPARE(others.body[QLatin1String("data")].toObject(),
             QJsonObject({ { "highlights", QJsonArray() }, { "notes", QJsonArray() }, { "history", QJsonArray() } }));
    QCOMPARE(call("GET", QStringLiteral("/user/last-read"), {}, yohanes).body[QLatin1String("data")], QJsonValue(QJsonValue::Null));

    // Removing through another session reaches nothing of hers.
    const Answer foreignDelete = call("DELETE", QStringLiteral("/user/notes/%1").arg(noteId), {}, yohanes);
    QCOMPARE(foreignDelete.status, 404);
    // Succeeds although it removes nothing of the owner's: a highlight is removed by naming
    // verses, not a record id, so the call touches only the caller's own. The proof is the owner's
    // archive, read next.
    QCOMPARE(call("DELETE", QStringLiteral("/user/highlights"), selection, yohanes).status, 200);

    const Answer own = call("GET", QStringLiteral("/user/archives"), {}, maria);
    QCOMPARE(own.body[QLatin1String("data")][QLatin1String("highlights")].toArray().size(), 1);
    // The two verses were sent in one request and stay together in one highlight, as strings.
    QCOMPARE(own.body[QLatin1String("data")][QLatin1String("highlights")][0][QLatin1String("verses")].toArray(), QJsonArray({ "1", "2" }));
    // The request held only a book id; the server adds the book's name when it answers.
    QCOMPARE(own.body[QLatin1String("data")][QLatin1String("highlights")][0][QLatin1String("book")][QLatin1String("name")].toString(), QStringLiteral("Genesis"));
    QCOMPARE(own.body[QLatin1String("data")][QLatin1String("notes")].toArray().size(), 1);
    QCOMPARE(own.body[QLatin1String("data")][QLatin1String("history")].toArray().size(), 1);
    QCOMPARE(call("GET", QStringLiteral("/user/last-read"), {}, maria).body[QLatin1String("data")][QLatin1String("book_id")].toInt(), 1);

    // The owner's success shows that the 404 above was about who asked and not about a wrong id.
    QCOMPARE(call("DELETE", QStringLiteral("/user/notes/%1").arg(noteId), {}, maria).status, 200);
    QVERIFY(m_routes.server().archives().notes(1).isEmpty());
}

void TestScriptureRoutes::archiveValidation_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QJsonObject>("body");
    QTest::addColumn<QString>("field");

    const QJsonObject base { { "book_id", 1 }, { "chapter", "1" }, { "verses", QJsonArray { "1" } },
                             { "color", "4294947770" } };
    // Gives a copy of the valid body with one field replaced, or added if it is not there, so that
    // each row differs from a good request in the one place it names.
    const auto with = [&](const char *key, const QJsonValue &value) {
        QJsonObject body = base;
        body.insert(QLatin1String(key), value);
        return body;
    };
    QTest::newRow("colour a name") << QByteArray("POST") << "/user/highlights" << with("color", "merah") << "color";
    // Colours are sent as decimal strings. 4294967296 is 2 to the 32nd, one more than 32 bits can
    // hold, while the 4294947770 of the valid body fits.
    QTest::newRow("colour too large") << QByteArray("POST") << "/user/highlights" << with("color", "4294967296") << "color";
    QTest::newRow("no verses") << QByteArray("POST") << "/user/highlights" << with("verses", QJsonArray()) << "verses";
    QTest::newRow("verses not numbers") << QByteArray("POST") << "/user/highlights" << with("verses", QJsonArray { "x" })
                                        << "verses";
    QTest::newRow("removal without verses") << QByteArray("DELETE") << "/user/highlights" << with("verses", QJsonArray())
                                            << "verses";
    QTest::newRow("unknown book") << QByteArray("POST") << "/user/highlights" << with("book_id", 199) << "book_id";
    QTest::newRow("chapter past the end") << QByteArray("POST") << "/user/notes" << with("chapter", "51") << "chapter";
    // The shared body has no "content", so it serves unchanged as the faulty note.
    QTest::newRow("note without content") << QByteArray("POST") << "/user/notes" << base << "content";
    // Tobit (67) is in the World English Bible only.
    QJsonObject tobit = with("scripture_type_id", 2);
    // Replaces the book id 1 of the shared body. Book and version each exist on their own; only
    // the pair is wrong, and the error is expected on the book.
    tobit.insert(QLatin1String("book_id"), 67);
    QTest::newRow("history in a version without the book")
        << QByteArray("POST") << "/user/reading-history" << tobit << "book_id";
}

void TestScriptureRoutes::archiveValidation()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QJsonObject, body);
    QFETCH(QString, field);
    // With a valid session, the refusal can only be about the body and not a 401.
    const QString token = m_routes.server().store().createSession(1);
    const Answer answer = call(method, path, body, token);
    QCOMPARE(answer.status, 422);
    // Asks only that the named field is among the errors; others may be listed too. The whole
    // answer is printed when it is not.
    QVERIFY2(answer.body[QLatin1String("errors")].toObject().contains(field), QJsonDocument(answer.body).toJson().constData());
    QVERIFY(m_routes.server().archives().highlights(1).isEmpty() && m_routes.server().archives().notes(1).isEmpty()
            && m_routes.server().archives().history(1).isEmpty());
}

// QTEST_MAIN supplies main(). The .moc include after it is needed because the Q_OBJECT class is
// declared in this .cpp and not in a header.
QTEST_MAIN(TestScriptureRoutes)
#include "tst_scripture_routes.moc"
