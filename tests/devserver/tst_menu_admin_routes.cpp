/*
 * Drives the admin routes for menu readings and introduction texts through one shared
 * RouteTestClient and checks status codes, answer bodies and the state left behind. Most tests
 * read the menu or the texts as the admin, send one call, then read again: a refused call must
 * leave both reads equal, an accepted one must show the change. The _data functions build their
 * rows from fixed seed ids, because they run before init() has started the client. Tests change
 * the data freely and count on finding the seed again, so start() and stop() must surround each
 * row.
 */
#include "RouteTestClient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

namespace {

using Answer = RouteAnswer;

// Demo accounts by role; groups 1 and 2 have Maria (a member) in them.
enum DemoUserId { Maria = 1, Yohanes = 2, Ruth = 3, Daniel = 4 };
// Keys are the caller names used in the rows of onlyAdminsAndDevelopers. "none" and "bad token"
// have no entry because that test handles them before it looks up a user here.
const QMap<QString, int> kCallers {
    { "member", Maria },
    { "moderator", Yohanes },
    { "admin", Ruth },
    { "developer", Daniel },
};

// Taking a QJsonObject lets callers pass a braced list of pairs directly, as in json({ {
// "readings", readings } }).
QByteArray json(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}


/// A valid introduction text, with `field` replaced by `value` (removed
/// when `value` is undefined).
QByteArray introductionBody(const QString &field = {}, const QJsonValue &value = {}, bool withMenu = true)
{
    QJsonObject body { { "title", "Tata Tertib" }, { "days_before", 7 }, { "content", "<b>Baca</b> tiap hari." },
                       { "icon", "\u2728" } };
    // Create calls name their menu in the body, while the update calls built here pass withMenu =
    // false and send no menu_id.
    if (withMenu)
        body.insert("menu_id", 1);
    // An empty field name leaves the valid body as it is. The default value is JSON null, not
    // undefined, so introductionBody("icon") would send "icon": null; leaving the key out takes an
    // explicit QJsonValue::Undefined.
    if (!field.isEmpty()) {
        if (value.isUndefined())
            body.remove(field);
        else
            body.insert(field, value);
    }
    return json(body);
}

} // namespace

/// The stand-in's reading menu for administrators: who may use it, the
/// rules of reorder, icon, prologue and introduction texts, and that the
/// demo groups' readings follow every change.
class TestMenuAdminRoutes : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots as tests, except for init() and cleanup(), which it calls
    // around each test and each data row, and the _data slots, which fill the rows of the test
    // with the same name. Helpers therefore belong in the plain private section, or they would run
    // as tests.
    void init();
    void cleanup();

    void onlyAdminsAndDevelopers_data();
    void onlyAdminsAndDevelopers();
    void unknownIds_data();
    void unknownIds();
    void menuNamesRealPassages();
    void reorderKeepsDaysWithPositions();
    void reorderRefusesBadLists_data();
    void reorderRefusesBadLists();
    void iconSetAndReset_data();
    void iconSetAndReset();
    void prologueWrittenAndRemoved();
    void prologueRefusals_data();
    void prologueRefusals();
    void introductionCreateUpdateDelete();
    void introductionValidation_data();
    void introductionValidation();
    void groupReadingsFollowTheMenu();

private:
    // The default caller is Ruth, the admin, so the helpers that read state work with admin rights
    // even while a test sends its own call as somebody else.
    Answer call(const QByteArray &method, const QString &path, const QByteArray &body = {}, int userId = Ruth);
    QJsonArray menuReadings();
    QJsonArray introductions();
    /// The reorder body listing the menu's readings by id in `order` (ids),
    /// each with the day of its place.
    static QByteArray reorderBody(const QList<int> &ids);
    QList<int> menuIds();

    // Shared by the tests and helpers. It is usable only between init() and cleanup(), so the
    // _data functions must not touch it.
    RouteTestClient m_routes;
};

void TestMenuAdminRoutes::init()
{
    // The pattern matches any text, so a single warning logged during a test fails it. Qt Test
    // drops the pattern when the test function ends, which is why it is set here and not once for
    // the whole run.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    // Later tests depend on starting from the seed: one row of onlyAdminsAndDevelopers deletes
    // text 2, yet introductionCreateUpdateDelete expects to find two texts.
    m_routes.start();
}

void TestMenuAdminRoutes::cleanup()
{
    m_routes.stop();
}

// Sends one request in the session of userId. Requests with no session or a false token cannot be
// made this way; onlyAdminsAndDevelopers builds those itself.
Answer TestMenuAdminRoutes::call(const QByteArray &method, const QString &path, const QByteArray &body, int userId)
{
    RouteRequest request;
    request.body = body;
    request.authorization = m_routes.sessionOf(userId);
    return m_routes.send(method, path, request);
}

QJsonArray TestMenuAdminRoutes::menuReadings()
{
    const Answer answer = call("GET", QStringLiteral("/admin/menu-readings"));
    // QCOMPARE leaves its function with a plain return, which does not compile in a function that
    // returns a value, so it sits in a lambda. A wrong status marks the test as failed, but the
    // helper still goes on and returns the list it got.
    [&] { QCOMPARE(answer.status, 200); }();
    return answer.list();
}

QJsonArray TestMenuAdminRoutes::introductions()
{
    // Asks for menu 1, the menu of the seeded texts and of the texts these tests create.
    const Answer answer = call("GET", QStringLiteral("/admin/kata-pengantars?menu_id=1"));
    [&] { QCOMPARE(answer.status, 200); }();
    return answer.list();
}

// Ids in the order the route lists them. menuNamesRealPassages checks that this is day order, so
// index 0 is the reading of day 1.
QList<int> TestMenuAdminRoutes::menuIds()
{
    QList<int> ids;
    for (const QJsonValue &reading : menuReadings())
        ids.append(reading.toObject().value("id").toInt());
    return ids;
}

QByteArray TestMenuAdminRoutes::reorderBody(const QList<int> &ids)
{
    QJsonArray readings;
    // The day comes from the position alone: ids 103, 101 become { id 103, day 1 } and { id 101,
    // day 2 }. Days are thus unique and without gaps, and a test that needs a bad list has to
    // alter the result.
    for (qsizetype i = 0; i < ids.size(); ++i)
        readings.append(QJsonObject { { "id", ids.at(i) }, { "day", int(i + 1) } });
    return json({ { "readings", readings } });
}

void TestMenuAdminRoutes::onlyAdminsAndDevelopers_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("caller"); // a role, "none" or "bad token"
    QTest::addColumn<int>("status");

    // One route with a body it accepts, so that the caller is the only reason for a refusal.
    // success is the status a permitted role gets, 201 for the create route and 200 for the
    // others.
    struct Route
    {
        const char *name;
        QByteArray method;
        QString path;
        QByteArray body;
        int success;
    };
    // The seed ids are 101 to 120, in day order. They are written out because no client is running
    // yet that could be asked for them.
    QList<int> seedIds;
    for (int day = 1; day <= 20; ++day)
        seedIds.append(100 + day);
    const QList<Route> routes {
        { "list", "GET", "/admin/menu-readings", {}, 200 },
        { "reorder", "POST", "/admin/menu-readings/reorder", reorderBody(seedIds), 200 },
        { "icon", "PUT", "/admin/menu-readings/101/icon", R"({"icon": "🔥"})", 200 },
        { "prologue", "POST", "/admin/menu-readings/prologue", R"({"menu_id": 1, "day": 2, "prolog": "<b>Hai</b>"})", 200 },
        { "introductions", "GET", "/admin/kata-pengantars?menu_id=1", {}, 200 },
        { "create", "POST", "/admin/kata-pengantars", introductionBody(), 201 },
        { "update", "PUT", "/admin/kata-pengantars/1", introductionBody({}, {}, false), 200 },
        { "delete", "DELETE", "/admin/kata-pengantars/2", {}, 200 },
    };
    // A status of 0 stands for the success status of the route, as it differs between routes. 401
    // is for callers without a valid session, 403 for a valid session whose role is not enough.
    const QList<QPair<QString, int>> callers {
        { "none", 401 }, { "bad token", 401 }, { "member", 403 }, { "moderator", 403 }, { "admin", 0 }, { "developer", 0 },
    };
    // Crosses 8 routes with 6 callers into 48 rows. "create, member" expects 403, while "create,
    // admin" has status 0 and so takes the 201 of its route.
    for (const Route &route : routes) {
        for (const auto &[caller, status] : callers) {
            QTest::addRow("%s, %s", route.name, qPrintable(caller))
                    << route.method << route.path << route.body << caller << (status ? status : route.success);
        }
    }
}

void TestMenuAdminRoutes::onlyAdminsAndDevelopers()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(QString, caller);
    QFETCH(int, status);

    // Both snapshots are read as the admin, so they can also be taken in rows whose own caller may
    // not read these lists.
    const QJsonArray readingsBefore = menuReadings();
    const QJsonArray introductionsBefore = introductions();

    RouteRequest request;
    request.body = body;
    // For "none" neither branch applies and the authorization stays unset. The false token has the
    // usual Bearer form, so it is the session that does not exist, not the header that is
    // malformed.
    if (caller == QLatin1String("bad token"))
        request.authorization = "Bearer not-a-session";
    else if (caller != QLatin1String("none"))
        request.authorization = m_routes.sessionOf(kCallers.value(caller));
    const Answer answer = m_routes.send(method, path, request);
    QCOMPARE(answer.status, status);
    if (status >= 400) {
        QCOMPARE(answer.body.value("message").toString(),
                 status == 401 ? QStringLiteral("Unauthenticated.") : QStringLiteral("Forbidden"));
        // A refused call changes nothing.
        QCOMPARE(menuReadings(), readingsBefore);
        // Both lists are compared whatever the route was, so a refused menu call that touched the
        // texts would be noticed too.
        QCOMPARE(introductions(), introductionsBefore);
    } else {
        // Read routes answer with their content under "data", the writing ones with a "message".
        QVERIFY(answer.body.contains(method == "GET" ? "data" : "message"));
    }
}

void TestMenuAdminRoutes::unknownIds_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");

    // 101 and 1 exist: a suffix or sign does not make them valid ids.
    const QByteArray icon = R"({"icon": "🔥"})";
    // The icon body in these rows is valid and the introduction bodies are complete, so the id in
    // the path is the only reason left for the 404.
    QTest::newRow("icon of an unknown reading") << QByteArray("PUT") << "/admin/menu-readings/999/icon" << icon;
    QTest::newRow("icon, id with letters") << QByteArray("PUT") << "/admin/menu-readings/101abc/icon" << icon;
    // Number parsers such as QString::toInt accept a leading plus sign and skip blanks, so "+101"
    // and " 101" (%20 is a blank) would both come out as the existing reading 101. These two rows
    // demand that the path is matched more strictly.
    QTest::newRow("icon, signed id") << QByteArray("PUT") << "/admin/menu-readings/+101/icon" << icon;
    QTest::newRow("icon, id with a blank") << QByteArray("PUT") << "/admin/menu-readings/%20101/icon" << icon;
    // Reading ids start at 101, so 1 is a day but not an id. This row fails if the route looks up
    // a reading by its day.
    QTest::newRow("icon, a day number is no id") << QByteArray("PUT") << "/admin/menu-readings/1/icon" << icon;
    QTest::newRow("update unknown text") << QByteArray("PUT") << "/admin/kata-pengantars/999" << introductionBody();
    QTest::newRow("update, id with letters") << QByteArray("PUT") << "/admin/kata-pengantars/1abc" << introductionBody();
    QTest::newRow("delete unknown text") << QByteArray("DELETE") << "/admin/kata-pengantars/999" << QByteArray();
    QTest::newRow("delete, id with a fraction") << QByteArray("DELETE") << "/admin/kata-pengantars/1.0" << QByteArray();
    QTest::newRow("delete, id zero") << QByteArray("DELETE") << "/admin/kata-pengantars/0" << QByteArray();
    // The bodies of the three prologue rows are well formed and merely point at something that
    // does not exist, hence 404. Wrong types and left out keys are the 422 cases of
    // prologueRefusals.
    QTest::newRow("prologue of a day past the plan") << QByteArray("POST") << "/admin/menu-readings/prologue"
                                                     << QByteArray(R"({"menu_id": 1, "day": 21, "prolog": "x"})");
    QTest::newRow("prologue of day 0") << QByteArray("POST") << "/admin/menu-readings/prologue"
                                       << QByteArray(R"({"menu_id": 1, "day": 0, "prolog": "x"})");
    QTest::newRow("prologue of another menu") << QByteArray("POST") << "/admin/menu-readings/prologue"
                                              << QByteArray(R"({"menu_id": 2, "day": 1, "prolog": "x"})");
}

void TestMenuAdminRoutes::unknownIds()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);

    const QJsonArray readingsBefore = menuReadings();
    const QJsonArray introductionsBefore = introductions();
    const Answer answer = call(method, path, body);
    QCOMPARE(answer.status, 404);
    QVERIFY(!answer.body.value("message").toString().isEmpty());
    // The 404 must come before anything is written. The whole lists are compared, so a change to a
    // neighbouring record would show as well.
    QCOMPARE(menuReadings(), readingsBefore);
    QCOMPARE(introductions(), introductionsBefore);
}

void TestMenuAdminRoutes::menuNamesRealPassages()
{
    // The books of scripture type 1, as the reader and the edit page load them.
    const Answer books = call("GET", QStringLiteral("/scriptures/books?scripture_type_id=1"));
    QCOMPARE(books.status, 200);
    // Chapter count by book id. It serves twice below: to check that a book of a reading exists
    // and to bound its chapter.
    QHash<int, int> chaptersOf;
    for (const QJsonValue &book : books.list())
        chaptersOf.insert(book.toObject().value("id").toInt(), book.toObject().value("chapter_count").toInt());

    const QJsonArray readings = menuReadings();
    QCOMPARE(readings.size(), 20);
    // Sends a request for the whole chapter and searches it. The route gives verse numbers as
    // text, so the wanted number is turned into text; toString() on a JSON number would yield an
    // empty string and never match.
    const auto hasVerse = [&](int bookId, int chapter, int verse) {
        const Answer verses = call("GET", QStringLiteral("/scriptures/verses?scripture_book_id=%1&chapter=%2").arg(bookId).arg(chapter));
        for (const QJsonValue &entry : verses.list()) {
            if (entry.toObject().value("verse").toString() == QString::number(verse))
                return true;
        }
        return false;
    };
    for (qsizetype i = 0; i < readings.size(); ++i) {
        const QJsonObject reading = readings.at(i).toObject();
        const QString where = reading.value("menu_text").toString();
        // The list has to come in day order without gaps: index 0 is day 1, index 19 is day 20.
        // Other tests rely on this when they pick a reading by its index.
        QCOMPARE(reading.value("day").toInt(), int(i + 1));
        QCOMPARE(reading.value("menu_id").toInt(), 1);
        QVERIFY2(reading.value("has_prologue").isBool(), qPrintable(where));
        QVERIFY2(reading.value("icon").isNull(), qPrintable(where));
        // The flag and the text must agree: a text is present exactly when has_prologue is true,
        // otherwise prologue_text is not a string.
        QCOMPARE(reading.value("prologue_text").isString(), reading.value("has_prologue").toBool());
        // Both ends of the range are checked with the same code, with the keys built from the
        // side: "start_book_id", "start_chapter", "start_verse", then the same with "end_".
        for (const char *side : { "start", "end" }) {
            const QString prefix = QLatin1String(side) + QLatin1Char('_');
            const QJsonValue bookId = reading.value(prefix + "book_id");
            // isDouble() is needed because toInt() turns a missing value or a text into 0, which
            // would hide a wrong type behind an unknown book.
            QVERIFY2(bookId.isDouble() && chaptersOf.contains(bookId.toInt()), qPrintable(where));
            const int chapter = reading.value(prefix + "chapter").toInt();
            QVERIFY2(chapter >= 1 && chapter <= chaptersOf.value(bookId.toInt()), qPrintable(where));
            QVERIFY2(hasVerse(bookId.toInt(), chapter, reading.value(prefix + "verse").toInt()), qPrintable(where));
        }
    }
    // The first day names its passage in the menu text and the range.
    const QJsonObject first = readings.first().toObject();
    QCOMPARE(first.value("menu_text").toString(), QStringLiteral("Matius 5:1-12"));
    QCOMPARE(first.value("start_verse").toInt(), 1);
    QCOMPARE(first.value("end_verse").toInt(), 12);
}

void TestMenuAdminRoutes::reorderKeepsDaysWithPositions()
{
    const QList<int> before = menuIds();
    QCOMPARE(before.size(), 20);

    // Drag the reading of day 5 up to the place of day 2, then the first one
    // down to the end: the body gives each reading the day of its place.
    QList<int> order = before;
    // By former day, the list starts as 1, 2, 3, 4, 5, 6. The first move takes index 4 to index 1
    // and gives 1, 5, 2, 3, 4, 6. The second takes index 0 to the end and gives 5, 2, 3, 4, 6 and
    // so on up to 20, then 1.
    order.move(4, 1);
    order.move(0, order.size() - 1);
    const Answer answer = call("POST", QStringLiteral("/admin/menu-readings/reorder"), reorderBody(order));
    QCOMPARE(answer.status, 200);
    QVERIFY(!answer.body.value("message").toString().isEmpty());

    const QJsonArray after = menuReadings();
    QList<int> ids;
    for (qsizetype i = 0; i < after.size(); ++i) {
        ids.append(after.at(i).toObject().value("id").toInt());
        QCOMPARE(after.at(i).toObject().value("day").toInt(), int(i + 1));
    }
    // The ids must come back in exactly the order sent, while the days checked in the loop still
    // run from 1 to 20.
    QCOMPARE(ids, order);
    // A moved reading keeps what it is (its passage goes with it) and takes
    // the day of its new place; those it passed shift by one.
    const auto shown = [&](int index) {
        const QJsonObject entry = after.at(index).toObject();
        return QStringLiteral("%1 %2").arg(entry.value("day").toInt()).arg(entry.value("menu_text").toString());
    };
    // Former day 5 is now day 1. Days 2 to 4 were passed once in each direction and so keep their
    // number, former day 6 moves up to day 5, and former day 1 closes the plan as day 20.
    QCOMPARE(shown(0), QStringLiteral("1 Matius 6:25-34"));
    QCOMPARE(shown(1), QStringLiteral("2 Matius 5:13-16"));
    QCOMPARE(shown(2), QStringLiteral("3 Mazmur 1:1-6, Amsal 1:1-7"));
    QCOMPARE(shown(3), QStringLiteral("4 Matius 6:5-15"));
    QCOMPARE(shown(4), QStringLiteral("5 Mazmur 23:1-6"));
    QCOMPARE(shown(19), QStringLiteral("20 Matius 5:1-12"));
    QCOMPARE(after.last().toObject().value("id").toInt(), before.at(0));
}

void TestMenuAdminRoutes::reorderRefusesBadLists_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("field");

    // Fixed seed ids again. Index i holds id 101 + i and day i + 1, which the expected error keys
    // below build on.
    QList<int> ids;
    for (int day = 1; day <= 20; ++day)
        ids.append(100 + day);
    // Takes the correct list and spoils one place: an undefined entry removes that place, any
    // other value replaces it. The remaining entries stay valid, so the error can be traced to
    // that index.
    const auto withEntry = [&](int index, const QJsonValue &entry) {
        QJsonArray readings = QJsonDocument::fromJson(reorderBody(ids)).object().value("readings").toArray();
        if (entry.isUndefined())
            readings.removeAt(index);
        else
            readings.replace(index, entry);
        return json({ { "readings", readings } });
    };
    const auto withAdded = [&](const QJsonObject &entry) {
        QJsonArray readings = QJsonDocument::fromJson(reorderBody(ids)).object().value("readings").toArray();
        readings.append(entry);
        return json({ { "readings", readings } });
    };

    // Leaves 19 entries that are all valid by themselves. No index can be blamed for the gap, so
    // the error belongs to the list as a whole.
    QTest::newRow("a reading missing") << withEntry(7, QJsonValue::Undefined) << "readings";
    // Index 7 normally holds id 108 with day 8. Putting 101 there keeps the length at 20 and the
    // days unique, so counting entries would not find it. The error is expected at the second
    // appearance, index 7, not at index 0.
    QTest::newRow("a reading twice, one left out") << withEntry(7, QJsonObject { { "id", 101 }, { "day", 8 } }) << "readings.7.id";
    QTest::newRow("a reading added twice") << withAdded({ { "id", 105 }, { "day", 21 } }) << "readings.20.id";
    // Day 3 already belongs to index 2, so the repeat at index 7 is the one reported, this time
    // under its day.
    QTest::newRow("a day twice") << withEntry(7, QJsonObject { { "id", 108 }, { "day", 3 } }) << "readings.7.day";
    QTest::newRow("day 0") << withEntry(0, QJsonObject { { "id", 101 }, { "day", 0 } }) << "readings.0.day";
    QTest::newRow("day past the end") << withEntry(19, QJsonObject { { "id", 120 }, { "day", 21 } }) << "readings.19.day";
    QTest::newRow("unknown reading") << withEntry(3, QJsonObject { { "id", 999 }, { "day", 4 } }) << "readings.3.id";
    // An entry of the wrong shape is reported as a whole, "readings.3", without naming its id or
    // day. The ids and days named in the rows above have the right type but an unusable value.
    QTest::newRow("id as text") << withEntry(3, QJsonObject { { "id", "104" }, { "day", 4 } }) << "readings.3";
    QTest::newRow("day with a fraction") << withEntry(3, QJsonObject { { "id", 104 }, { "day", 4.5 } }) << "readings.3";
    QTest::newRow("entry not an object") << withEntry(3, 104) << "readings.3";
    QTest::newRow("empty list") << json({ { "readings", QJsonArray() } }) << "readings";
    QTest::newRow("readings not a list") << json({ { "readings", "101,102" } }) << "readings";
    // A body that is no JSON object is answered as if it had no usable list: 422 under "readings",
    // like the empty list.
    QTest::newRow("body a list") << QByteArray("[{\"id\": 101, \"day\": 1}]") << "readings";
    QTest::newRow("body not JSON") << QByteArray("readings=101") << "readings";
}

void TestMenuAdminRoutes::reorderRefusesBadLists()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, field);

    const QJsonArray before = menuReadings();
    const Answer answer = call("POST", QStringLiteral("/admin/menu-readings/reorder"), body);
    QCOMPARE(answer.status, 422);
    QVERIFY(!answer.body.value("message").toString().isEmpty());
    const QJsonObject errors = answer.body.value("errors").toObject();
    // The error key is one flat string with dots, such as "readings.7.id", not a nested object. On
    // failure the errors received are printed, which shows the key that came instead.
    QVERIFY2(errors.contains(field), qPrintable(QJsonDocument(errors).toJson(QJsonDocument::Compact)));
    QVERIFY(errors.value(field).toArray().first().isString());
    QCOMPARE(menuReadings(), before);
}

void TestMenuAdminRoutes::iconSetAndReset_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QJsonValue>("stored"); // after a custom icon "🔥" was set

    // The longest icon text allowed. The row with one more "x" shows that the limit lies between
    // 32 and 33.
    const QString limit = QString(32, QChar('x'));
    QTest::newRow("emoji") << QByteArray(R"({"icon": "🙏"})") << 200 << QJsonValue("🙏");
    // One visible symbol made of several characters with joiners between them. It has to be stored
    // whole, without being cut to its first part.
    QTest::newRow("joined emoji") << QByteArray(R"({"icon": "👨‍👩‍👧"})") << 200 << QJsonValue("👨‍👩‍👧");
    QTest::newRow("32 characters") << json({ { "icon", limit } }) << 200 << QJsonValue(limit);
    // Null and the empty text both end as a stored null, so a reader of the menu has just one form
    // of "no custom icon" to handle.
    QTest::newRow("null is the default") << QByteArray(R"({"icon": null})") << 200 << QJsonValue(QJsonValue::Null);
    QTest::newRow("empty is the default") << QByteArray(R"({"icon": ""})") << 200 << QJsonValue(QJsonValue::Null);
    // In the refused rows the stored value is the flame set beforehand, which proves that a bad
    // request neither replaces nor clears it.
    QTest::newRow("33 characters") << json({ { "icon", limit + "x" } }) << 422 << QJsonValue("🔥");
    QTest::newRow("a number") << QByteArray(R"({"icon": 5})") << 422 << QJsonValue("🔥");
    QTest::newRow("a list") << QByteArray(R"({"icon": ["🙏"]})") << 422 << QJsonValue("🔥");
    QTest::newRow("no icon key") << QByteArray(R"({"emoji": "🙏"})") << 422 << QJsonValue("🔥");
    QTest::newRow("body not an object") << QByteArray(R"("🙏")") << 422 << QJsonValue("🔥");
}

void TestMenuAdminRoutes::iconSetAndReset()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QJsonValue, stored);

    // Day 3's reading: other readings keep their icons.
    const int id = menuReadings().at(2).toObject().value("id").toInt();
    const QString path = QStringLiteral("/admin/menu-readings/%1/icon").arg(id);
    // The seeded icon is null, so without this step the two default rows would pass even if the
    // route did nothing.
    QCOMPARE(call("PUT", path, R"({"icon": "🔥"})").status, 200);

    const Answer answer = call("PUT", path, body);
    QCOMPARE(answer.status, status);
    if (status == 422)
        QVERIFY(answer.body.value("errors").toObject().value("icon").toArray().first().isString());
    const QJsonArray readings = menuReadings();
    // Goes through the whole menu: the chosen reading must show the stored value, the other
    // readings still null.
    for (const QJsonValue &reading : readings) {
        const QJsonObject entry = reading.toObject();
        QCOMPARE(entry.value("icon"), entry.value("id").toInt() == id ? stored : QJsonValue(QJsonValue::Null));
    }
}

void TestMenuAdminRoutes::prologueWrittenAndRemoved()
{
    const QString path = QStringLiteral("/admin/menu-readings/prologue");
    // Day 2 starts without a prologue; the reading is found by its day.
    QJsonObject day2 = menuReadings().at(1).toObject();
    QCOMPARE(day2.value("has_prologue").toBool(), false);
    QVERIFY(day2.value("prologue_text").isNull());

    // The text holds tags, quotes and a line break. It must come back character for character, so
    // it is sent through json(), which does the escaping.
    const QString text = QStringLiteral("<b>Bahagia</b> <span style=\"color:#C62828\">yang</span>\nmembawa damai");
    const Answer written = call("POST", path, json({ { "menu_id", 1 }, { "day", 2 }, { "prolog", text } }));
    QCOMPARE(written.status, 200);
    // day2 is a copy of the earlier answer and does not follow the server, so it is fetched again
    // after each write.
    day2 = menuReadings().at(1).toObject();
    QCOMPARE(day2.value("has_prologue").toBool(), true);
    QCOMPARE(day2.value("prologue_text").toString(), text);
    // Only that day changed.
    QCOMPARE(menuReadings().at(2).toObject().value("prologue_text").toString().contains("Bahagia"), false);

    // An empty prologue removes it.
    QCOMPARE(call("POST", path, R"({"menu_id": 1, "day": 2, "prolog": ""})").status, 200);
    day2 = menuReadings().at(1).toObject();
    QCOMPARE(day2.value("has_prologue").toBool(), false);
    QVERIFY(day2.value("prologue_text").isNull());
}

void TestMenuAdminRoutes::prologueRefusals_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("field");

    // A missing or null prolog is refused, although an empty text is accepted and removes the
    // prologue. A client that forgets the key therefore cannot delete a prologue by accident.
    QTest::newRow("prolog missing") << QByteArray(R"({"menu_id": 1, "day": 1})") << "prolog";
    QTest::newRow("prolog null") << QByteArray(R"({"menu_id": 1, "day": 1, "prolog": null})") << "prolog";
    QTest::newRow("prolog a number") << QByteArray(R"({"menu_id": 1, "day": 1, "prolog": 5})") << "prolog";
    // The text "1" is refused even though day 1 exists, since days have to be JSON numbers.
    QTest::newRow("day as text") << QByteArray(R"({"menu_id": 1, "day": "1", "prolog": "x"})") << "day";
    QTest::newRow("day missing") << QByteArray(R"({"menu_id": 1, "prolog": "x"})") << "day";
    QTest::newRow("menu missing") << QByteArray(R"({"day": 1, "prolog": "x"})") << "menu_id";
    QTest::newRow("body a list") << QByteArray(R"([1, 1, "x"])") << "prolog";
}

void TestMenuAdminRoutes::prologueRefusals()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, field);

    const QJsonArray before = menuReadings();
    const Answer answer = call("POST", QStringLiteral("/admin/menu-readings/prologue"), body);
    QCOMPARE(answer.status, 422);
    // If the field is not among the errors, toArray() gives an empty array whose first() is
    // undefined, so isString() is false and the check fails.
    QVERIFY(answer.body.value("errors").toObject().value(field).toArray().first().isString());
    QCOMPARE(menuReadings(), before);
}

void TestMenuAdminRoutes::introductionCreateUpdateDelete()
{
    const QJsonArray seeded = introductions();
    QCOMPARE(seeded.size(), 2);
    QSet<int> seededIds;
    for (const QJsonValue &entry : seeded)
        seededIds.insert(entry.toObject().value("id").toInt());

    // Create: 201 with the stored record under a new id.
    const Answer created = call("POST", QStringLiteral("/admin/kata-pengantars"),
                                R"({"menu_id": 1, "title": "  Tata Tertib  ", "days_before": 7, "content": "<i>Isi</i>", "icon": null})");
    QCOMPARE(created.status, 201);
    QVERIFY(!created.body.value("message").toString().isEmpty());
    QJsonObject record = created.data();
    const int id = record.value("id").toInt();
    QVERIFY(id > 0 && !seededIds.contains(id));
    // The title was sent with blanks at both ends and comes back trimmed. Whole objects are
    // compared, so a missing or additional key fails too. The extra parentheses keep the macro
    // from splitting the braces at their commas.
    QCOMPARE(record, (QJsonObject { { "id", id }, { "title", "Tata Tertib" }, { "days_before", 7 },
                                    { "content", "<i>Isi</i>" }, { "icon", QJsonValue::Null }, { "menu_id", 1 } }));
    // Fetches the list anew on each call, so it shows what is stored and not what the last answer
    // claimed. An unknown id yields an empty object.
    const auto listed = [&](int wanted) -> QJsonObject {
        for (const QJsonValue &entry : introductions()) {
            if (entry.toObject().value("id").toInt() == wanted)
                return entry.toObject();
        }
        return {};
    };
    QCOMPARE(listed(id), record);

    // Update: every field replaced; the id and menu stay.
    const Answer updated = call("PUT", QStringLiteral("/admin/kata-pengantars/%1").arg(id),
                                R"({"title": "Aturan", "days_before": 30, "content": "Baru", "icon": "🙏"})");
    QCOMPARE(updated.status, 200);
    // The update body carried no menu_id, yet the record must still belong to menu 1.
    record = QJsonObject { { "id", id }, { "title", "Aturan" }, { "days_before", 30 }, { "content", "Baru" },
                           { "icon", "🙏" }, { "menu_id", 1 } };
    QCOMPARE(updated.data(), record);
    QCOMPARE(listed(id), record);
    // Back to the default icon.
    QCOMPARE(call("PUT", QStringLiteral("/admin/kata-pengantars/%1").arg(id),
                  R"({"title": "Aturan", "days_before": 1, "content": "Baru", "icon": ""})").status, 200);
    // isNull() is false for an undefined value, so this also fails if the record has vanished from
    // the list.
    QVERIFY(listed(id).value("icon").isNull());
    QCOMPARE(listed(id).value("days_before").toInt(), 1);

    // Delete: gone, a second delete finds nothing, the others stay.
    const Answer deleted = call("DELETE", QStringLiteral("/admin/kata-pengantars/%1").arg(id));
    QCOMPARE(deleted.status, 200);
    QVERIFY(!deleted.body.value("message").toString().isEmpty());
    // Equal to the first snapshot in content and order: creating, changing and deleting a text
    // leaves no trace on the two seeded ones.
    QCOMPARE(introductions(), seeded);
    QCOMPARE(call("DELETE", QStringLiteral("/admin/kata-pengantars/%1").arg(id)).status, 404);

    // Ids are not handed out again.
    const Answer again = call("POST", QStringLiteral("/admin/kata-pengantars"), introductionBody());
    QCOMPARE(again.status, 201);
    QVERIFY(again.data().value("id").toInt() != id);
}

void TestMenuAdminRoutes::introductionValidation_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QJsonValue>("value"); // undefined: the key is left out
    QTest::addColumn<bool>("accepted");

    // introductionBody removes the key when it gets this value, which is different from sending
    // null: days_before has a row for each.
    const QJsonValue missing(QJsonValue::Undefined);
    QTest::newRow("title empty") << "title" << QJsonValue("") << false;
    // Blanks alone do not count as a title, in line with the trimming seen on create.
    QTest::newRow("title blank") << "title" << QJsonValue("   ") << false;
    // The pairs 150 and 151 here, and 0 and 1, 30 and 31 for days_before, pin each limit from both
    // sides.
    QTest::newRow("title 151 characters") << "title" << QJsonValue(QString(151, QChar('a'))) << false;
    QTest::newRow("title 150 characters") << "title" << QJsonValue(QString(150, QChar('a'))) << true;
    QTest::newRow("title missing") << "title" << missing << false;
    QTest::newRow("title a number") << "title" << QJsonValue(5) << false;
    QTest::newRow("days_before 0") << "days_before" << QJsonValue(0) << false;
    QTest::newRow("days_before 1") << "days_before" << QJsonValue(1) << true;
    QTest::newRow("days_before 30") << "days_before" << QJsonValue(30) << true;
    QTest::newRow("days_before 31") << "days_before" << QJsonValue(31) << false;
    QTest::newRow("days_before as text") << "days_before" << QJsonValue("5") << false;
    QTest::newRow("days_before 1.5") << "days_before" << QJsonValue(1.5) << false;
    QTest::newRow("days_before missing") << "days_before" << missing << false;
    QTest::newRow("days_before null") << "days_before" << QJsonValue(QJsonValue::Null) << false;
    QTest::newRow("content blank") << "content" << QJsonValue(" \n ") << false;
    QTest::newRow("content missing") << "content" << missing << false;
    QTest::newRow("icon a number") << "icon" << QJsonValue(5) << false;
    QTest::newRow("icon null") << "icon" << QJsonValue(QJsonValue::Null) << true;
    // The icon is the one optional field among these: it may be left out or null, but if present
    // it must not be a number.
    QTest::newRow("icon missing") << "icon" << missing << true;
}

void TestMenuAdminRoutes::introductionValidation()
{
    QFETCH(QString, field);
    QFETCH(QJsonValue, value);
    QFETCH(bool, accepted);

    const QJsonArray before = introductions();
    // The same rules for a new text and for a change of the first one.
    const Answer created = call("POST", QStringLiteral("/admin/kata-pengantars"), introductionBody(field, value));
    // Text 1 is a seeded one and exists in each row, so a refusal comes from the body and not from
    // the id.
    const Answer changed = call("PUT", QStringLiteral("/admin/kata-pengantars/1"), introductionBody(field, value, false));
    QCOMPARE(created.status, accepted ? 201 : 422);
    QCOMPARE(changed.status, accepted ? 200 : 422);
    // Accepted rows end here. What gets stored is covered by introductionCreateUpdateDelete.
    if (accepted)
        return;
    for (const Answer &answer : { created, changed }) {
        QVERIFY(!answer.body.value("message").toString().isEmpty());
        const QJsonObject errors = answer.body.value("errors").toObject();
        // The list of keys must hold this field and nothing else, so the valid fields of the same
        // body may not be blamed.
        QCOMPARE(errors.keys(), QStringList { field });
        QVERIFY(errors.value(field).toArray().first().isString());
    }
    QCOMPARE(introductions(), before);
}

void TestMenuAdminRoutes::groupReadingsFollowTheMenu()
{
    const QJsonArray menu = menuReadings();
    // Looks into the menu as it was before the reorder, because `menu` is never fetched again.
    // After the reorder idOnDay(1) therefore still gives the id of the former day 1, which by then
    // stands on day 2.
    const auto idOnDay = [&](int day) { return menu.at(day - 1).toObject().value("id").toInt(); };
    // Reads as Maria because she belongs to both groups. The whole body is returned, since the
    // test needs both "data" and "kata_pengantars" from it.
    const auto groupReadings = [&](int groupId) {
        const Answer answer = call("GET", QStringLiteral("/readings?group_id=%1").arg(groupId), {}, Maria);
        [&] { QCOMPARE(answer.status, 200); }();
        return answer.body;
    };
    // The group reading ids of group 1 before any change, by passage.
    QHash<QString, int> idOfPassage;
    for (const QJsonValue &entry : groupReadings(1).value("data").toArray())
        idOfPassage.insert(entry.toObject().value("menu_text").toString(), entry.toObject().value("id").toInt());

    // Day 3 (two passages) moves to the front; day 2 gets an icon and a
    // prologue; the first introduction changes, the second goes, one comes.
    QList<int> order;
    for (int day = 1; day <= 20; ++day)
        order.append(idOnDay(day));
    // Former days 1, 2, 3, 4 become 3, 1, 2, 4. The reading with two passages opens the plan and
    // the former days 1 and 2 each move back by one.
    order.move(2, 0);
    QCOMPARE(call("POST", QStringLiteral("/admin/menu-readings/reorder"), reorderBody(order)).status, 200);
    // Day 2 after the reorder is the former day 1 (Matius 5:1-12).
    QCOMPARE(call("PUT", QStringLiteral("/admin/menu-readings/%1/icon").arg(idOnDay(1)), R"({"icon": "🔥"})").status, 200);
    QCOMPARE(call("POST", QStringLiteral("/admin/menu-readings/prologue"), R"({"menu_id": 1, "day": 2, "prolog": "<u>Baru</u>"})").status, 200);
    QCOMPARE(call("PUT", QStringLiteral("/admin/kata-pengantars/1"),
                  R"({"title": "Sambutan", "days_before": 5, "content": "Halo", "icon": "✨"})").status, 200);
    QCOMPARE(call("DELETE", QStringLiteral("/admin/kata-pengantars/2")).status, 200);
    QCOMPARE(call("POST", QStringLiteral("/admin/kata-pengantars"), introductionBody()).status, 201);

    for (const int groupId : { 1, 2 }) {
        const QJsonObject list = groupReadings(groupId);
        QStringList days;
        for (const QJsonValue &value : list.value("data").toArray()) {
            const QJsonObject entry = value.toObject();
            // The three texts are filled in by a single arg() call, so a percent sign inside a
            // title or prologue is not taken for another placeholder. An empty icon and prologue
            // leave two blanks at the end, as in "3 Matius 5:13-16  ".
            days.append(QStringLiteral("%1 %2 %3 %4").arg(entry.value("day").toInt()).arg(entry.value("menu_text").toString(),
                                                           entry.value("icon").toString(),
                                                           entry.value("prologue_text").toString()));
            // A passage keeps its group reading id, so members' progress stays with it.
            if (groupId == 1)
                QCOMPARE(entry.value("id").toInt(), idOfPassage.value(entry.value("menu_text").toString()));
        }
        // The prologue of the new day 1 comes from the seed. Its wording is taken from the answer,
        // and just the mention of both passages is checked.
        const QString day1Prologue = list.value("data").toArray().first().toObject().value("prologue_text").toString();
        QVERIFY(day1Prologue.contains("Mazmur 1:1-6, Amsal 1:1-7"));
        // One menu reading with two passages becomes two group readings on the same day. The
        // prologue appears on the first of them, and the second has neither icon nor prologue.
        const QStringList expectedStart {
            QStringLiteral("1 Mazmur 1:1-6  %1").arg(day1Prologue),
            QStringLiteral("1 Amsal 1:1-7  "),
            QStringLiteral("2 Matius 5:1-12 🔥 <u>Baru</u>"),
            QStringLiteral("3 Matius 5:13-16  "),
        };
        // Group 2 keeps its short plan: the first three days of the menu.
        QCOMPARE(days.mid(0, 4), expectedStart);
        // Group 2 has three days, of which day 1 gives two entries, so 4 in all. Group 1 has the
        // full 20 days with 22 entries.
        QCOMPARE(days.size(), groupId == 2 ? 4 : 22);

        QStringList texts;
        for (const QJsonValue &value : list.value("kata_pengantars").toArray()) {
            const QJsonObject entry = value.toObject();
            texts.append(QStringLiteral("%1 %2 %3 %4").arg(entry.value("days_before").toInt()).arg(entry.value("title").toString(),
                                                           entry.value("icon").toString(), entry.value("content").toString()));
        }
        QCOMPARE(texts, (QStringList { "7 Tata Tertib \u2728 <b>Baca</b> tiap hari.", "5 Sambutan \u2728 Halo" }));
    }
}

// The test class is declared in this source file and not in a header, so the generated .moc file
// has to be included after it for its slots to be known.
QTEST_MAIN(TestMenuAdminRoutes)
#include "tst_menu_admin_routes.moc"
