/*
 * Drives the list state and the editor state of the introduction texts directly, without a window,
 * over HTTP on the loopback interface. For each test, init builds a new ScriptedApiScope and turns
 * what its snack-bar host shows into lines in m_messages. A test that needs a reply scripts it on
 * m_api->server first, then calls componentComplete(), save() or deleteConfirmed() on a state. It
 * then waits for loading() or saving() to drop and compares the state, the recorded requests and
 * the messages. The last test points the same states at a DevServer, to check that what was sent
 * is also read back.
 */
#include "ScriptedApiScope.h"

#include "DevServer.h"

#include "core/theme/AppTheme.h"
#include "core/widgets/SnackBarHost.h"
#include "features/menu_bacaan/presentation/kata_pengantar/KataPengantarPageState.h"
#include "features/menu_bacaan/presentation/kata_pengantar/KataPengantarText.h"
#include "features/menu_bacaan/presentation/kata_pengantar/TambahKataPengantarPageState.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Upper limit for a single wait. The QTRY macros poll and go on as soon as their condition holds,
// so a passing test does not spend this time.
constexpr int kWaitMs = 15000;

// Builds a record in the shape a decoded reply has. A JSON null stays in the map as a key with a
// null value, unlike a key that is absent, and the card rows use both cases. Text that does not
// parse gives an empty map.
QVariantMap record(const char *json)
{
    return QJsonDocument::fromJson(json).object().toVariantMap();
}

} // namespace

/// The introduction texts' rules and the two pages' states against a
/// scripted loopback server: the schedule field's rule, the plain preview,
/// the cards, the list's load outcomes, and the editor's checks, bodies and
/// outcomes of saving and deleting.
class TestKataPengantar : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls initTestCase once, but init and cleanup around each test function, and again
    // for each data row. No row therefore sees the server, the requests or the messages of the row
    // before it.
    void initTestCase();
    void init();
    void cleanup();

    // A slot ending in _data fills the table for the slot of the same name, which then runs once
    // per row. The names and types given to QFETCH there must match the columns added here.
    void scheduleField_data();
    void scheduleField();
    void preview_data();
    void preview();
    void cards_data();
    void cards();

    void listLoad_data();
    void listLoad();

    void editorStartsFromTheRecord();
    void titleLimitAppliesToEdits();
    void missingInputSendsNothing_data();
    void missingInputSendsNothing();
    void saveBodies_data();
    void saveBodies();
    void saveOutcomes_data();
    void saveOutcomes();
    void deletionKeepsTheSaveBusy();
    void recordWithoutIdSendsNothing();
    void standInKeepsWhatWasSent();

private:
    void scriptList(int status, const QByteArray &body);
    QString lastMessage() const { return m_messages.isEmpty() ? QString() : m_messages.last(); }

    // Folder for the preferences file, removed together with the test object, so a run neither
    // reads nor leaves settings in the user's own folder.
    QTemporaryDir m_preferences;
    std::unique_ptr<ScriptedApiScope> m_api;
    // Stands for the view that shows the snack bar. The host is given its bare pointer, so this
    // object has to outlive m_api.
    std::unique_ptr<QObject> m_snackView;
    // Messages in the order they were shown, each as "kind: text", for example "info: Berhasil
    // menyimpan kata pengantar".
    QStringList m_messages;
};

void TestKataPengantar::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("OrveliaTests"));
    // setPath acts on QSettings objects created afterwards, so it has to run before init builds
    // the first scope.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_preferences.path());
}

void TestKataPengantar::init()
{
    // A warning logged during a test makes it fail. Qt Test forgets these patterns when a test
    // function ends, which is why they are set here and not once in initTestCase.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    m_messages.clear();
    m_api = std::make_unique<ScriptedApiScope>();
    // Messages are read off the snack-bar host, each with its kind: "info"
    // on the brand navy, "error" on the error colour, "plain" otherwise.
    m_snackView = std::make_unique<QObject>();
    SnackBarHost *host = m_api->scope->get<SnackBarHost>();
    host->attachView(m_snackView.get());
    connect(host, &SnackBarHost::currentChanged, this, [this, host] {
        // The signal can also come when no bar is showing. Such a change carries no message and
        // must not add a line.
        if (!host->showing())
            return;
        AppTheme *theme = m_api->scope->get<AppTheme>();
        const QColor background = host->backgroundColor();
        // The first match wins. A bar without a background of its own has an invalid colour, so
        // that case is settled before the comparisons with the theme. "other" keeps an unexpected
        // colour visible in a failed comparison instead of passing it off as one of the known
        // kinds.
        const QString kind = !background.isValid()                 ? QStringLiteral("plain")
                             : background == theme->brand().navy   ? QStringLiteral("info")
                             : background == theme->colors().error ? QStringLiteral("error")
                                                                   : QStringLiteral("other");
        m_messages.append(kind + QStringLiteral(": ") + host->text());
        // Queued, so the bar is hidden after the host has finished emitting and not from inside
        // its own signal. recordWithoutIdSendsNothing needs the bar to go away, as it expects the
        // same text to be recorded twice.
        QMetaObject::invokeMethod(host, &SnackBarHost::hideCurrent, Qt::QueuedConnection);
    });
}

// The scope goes first because its host still has the view attached. In the other order the host
// would hold a dangling pointer while it is being destroyed.
void TestKataPengantar::cleanup()
{
    m_api.reset();
    m_snackView.reset();
}

// The rule is about the number, not the length of the text: "0007" is 7 and passes, while "00100"
// is 100 and is refused like "100". The range is 1 to 30, with rows on both sides of each end.
void TestKataPengantar::scheduleField_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");

    // Clearing the field has to stay possible while editing. That a schedule is missing is
    // reported at saving, see missingInputSendsNothing.
    QTest::newRow("empty") << "" << true;
    QTest::newRow("zero") << "0" << false;
    QTest::newRow("one") << "1" << true;
    QTest::newRow("thirty") << "30" << true;
    QTest::newRow("thirty-one") << "31" << false;
    QTest::newRow("leading zero") << "05" << true;
    QTest::newRow("many leading zeros") << "0007" << true;
    QTest::newRow("hundred") << "100" << false;
    QTest::newRow("zeros before a large number") << "00100" << false;
    QTest::newRow("letter") << "1a" << false;
    QTest::newRow("sign") << "-1" << false;
    QTest::newRow("space") << " 5" << false;
    // An Arabic-Indic five is a digit by its Unicode category, so a check with QChar::isDigit()
    // would let it through. The field takes the ASCII digits.
    QTest::newRow("other digits") << QString::fromUtf8("\u0665") << false;
}

// The same table is applied to the validator of the input field and to the setter of the state, so
// the two cannot drift apart unnoticed.
void TestKataPengantar::scheduleField()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);

    DaysBeforeValidator validator;
    // validate() takes both arguments by reference and may change them, so it gets a copy and the
    // fetched text stays intact for the second half of the test.
    QString input = text;
    int position = int(input.size());
    // Refused text has to be Invalid and not Intermediate: an input field rejects a keystroke that
    // leads to Invalid, but would keep an Intermediate text on display.
    QCOMPARE(validator.validate(input, position), accepted ? QValidator::Acceptable : QValidator::Invalid);

    // The state keeps its schedule when the text is refused.
    TambahKataPengantarPageState editor;
    // Starting from 12 makes a refusal visible: a refused text leaves 12, whereas the accepted
    // empty text has to replace it.
    editor.setScheduleText(QStringLiteral("12"));
    editor.setScheduleText(text);
    QCOMPARE(editor.scheduleText(), accepted ? text : QStringLiteral("12"));
}

// A tag and an entity each become one space, and the ends are trimmed afterwards. Nothing is
// decoded, so "&amp;" does not turn into an ampersand.
void TestKataPengantar::preview_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("preview");

    // Each tag leaves a space, and the final trim reduces a text of spaces alone to nothing.
    QTest::newRow("tags only") << "<b><i></i></b><span style=\"color:#FF0000\"></span>" << "";
    QTest::newRow("absent") << "" << "";
    QTest::newRow("tags become spaces") << "<b>Salam</b>damai" << "Salam damai";
    QTest::newRow("entity becomes one space") << "Tom&amp;Jerry" << "Tom Jerry";
    // An entity is taken to run from the ampersand to the next semicolon, whatever lies between.
    // Here "& B, lalu C;" becomes one space, which together with the spaces on either side makes
    // the three in "A   D".
    QTest::newRow("ampersand up to a later semicolon") << "A & B, lalu C; D" << "A   D";
    QTest::newRow("ampersand without a semicolon stays") << "A & B" << "A & B";
    // The closing tag adds one space to the two that follow it, hence three before the line
    // breaks. Inner whitespace is not collapsed, so a preview can hold line breaks.
    QTest::newRow("inner runs kept, ends trimmed") << "  <u>satu</u>  \n\n dua<b> </b> " << "satu   \n\n dua";
    QTest::newRow("angle without a close stays") << "1 < 2" << "1 < 2";
}

void TestKataPengantar::preview()
{
    QFETCH(QString, content);
    QFETCH(QString, preview);
    QCOMPARE(kata_pengantar::stripHtmlTags(content), preview);
    // The record holds nothing but its content, so cardFor also has to cope with the other fields
    // being absent.
    const QVariantMap card = KataPengantarPageState::cardFor({ { QStringLiteral("content"), content } });
    QCOMPARE(card.value(QStringLiteral("preview")).toString(), preview);
}

// Rows for incomplete records. An icon that is absent, null or blank falls back to the book, and a
// schedule that is absent or no number gives the label for "not set" instead of an error.
void TestKataPengantar::cards_data()
{
    QTest::addColumn<QVariantMap>("item");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("emoji");
    QTest::addColumn<QString>("title");

    const QString book = QString::fromUtf8("\U0001F4D6");
    QTest::newRow("full record") << record(R"({"id":1,"title":" Tata Tertib ","days_before":7,"icon":"🌟"})")
                                 << "H-7 Sebelum Mulai" << QString::fromUtf8("🌟") << "Tata Tertib";
    // A day number must not lead to a day's emoji: this is an introduction.
    QTest::newRow("no icon, with a day") << record(R"({"title":"Salam","days_before":1,"day":3})")
                                         << "H-1 Sebelum Mulai" << book << "Salam";
    QTest::newRow("null icon") << record(R"({"title":"Salam","days_before":30,"icon":null})")
                               << "H-30 Sebelum Mulai" << book << "Salam";
    QTest::newRow("blank icon and title") << record(R"({"title":"   ","days_before":2,"icon":"  "})")
                                          << "H-2 Sebelum Mulai" << book << "";
    // A schedule may arrive as text: "5" gives the same kind of label as the number would, while
    // "tujuh" further down counts as no schedule.
    QTest::newRow("no title, schedule as text") << record(R"({"days_before":"5"})")
                                                << "H-5 Sebelum Mulai" << book << "";
    QTest::newRow("no schedule") << record(R"({"title":"Lama"})") << "Jadwal belum diatur" << book << "Lama";
    QTest::newRow("schedule not a number") << record(R"({"title":"Lama","days_before":"tujuh"})")
                                           << "Jadwal belum diatur" << book << "Lama";
}

// cardFor is static and works on one record, so no list is loaded here. For a record without a
// title the card's title stays empty, and the accessible name alone gets the words "Tanpa judul".
void TestKataPengantar::cards()
{
    QFETCH(QVariantMap, item);
    QFETCH(QString, label);
    QFETCH(QString, emoji);
    QFETCH(QString, title);
    const QVariantMap card = KataPengantarPageState::cardFor(item);
    QCOMPARE(card.value(QStringLiteral("label")).toString(), label);
    QCOMPARE(card.value(QStringLiteral("emoji")).toString(), emoji);
    QCOMPARE(card.value(QStringLiteral("title")).toString(), title);
    // A screen reader hears the same title the card shows.
    QVERIFY(card.value(QStringLiteral("accessibleName"))
                    .toString()
                    .startsWith(title.isEmpty() ? QStringLiteral("Tanpa judul") : title));
}

// Takes raw bytes instead of a JSON object so that broken bodies can be sent as well. The path is
// given without the query, which listLoad checks on the recorded request.
void TestKataPengantar::scriptList(int status, const QByteArray &body)
{
    m_api->server->on("GET", QStringLiteral("/api/v1/admin/kata-pengantars"),
                      LoopbackReply { status, body, { { "Content-Type", "application/json" } } });
}

void TestKataPengantar::listLoad_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QString>("error");

    // The data slot runs before init has created the server, so its address is not known yet. %1
    // holds the place until listLoad fills it in.
    const QString failed = QStringLiteral("Tidak dapat terhubung ke server.\nAPI: %1\nError: ");
    // The ids run against the order of the entries, so sorting by id would show up as "Pertama"
    // coming first.
    QTest::newRow("list in reply order")
            << 200 << QByteArray(R"({"data":[{"id":9,"title":"Kedua"},{"id":2,"title":"Pertama"}]})")
            << QStringList { "Kedua", "Pertama" } << "";
    QTest::newRow("no data") << 200 << QByteArray("{}") << QStringList {} << "";
    QTest::newRow("null data") << 200 << QByteArray(R"({"data":null})") << QStringList {} << "";
    // A status other than 200 does not count as a loaded list even if it is a success: the entry
    // in the body is not shown, and the message names the status without an "Error:" line.
    QTest::newRow("another success status") << 202 << QByteArray(R"({"data":[{"id":1}]})") << QStringList {}
                                            << "Gagal memuat data: 202\nAPI: %1";
    // The message in the reply is not passed on to the user. The text depends on the status alone.
    QTest::newRow("refused") << 403 << QByteArray(R"({"message":"Forbidden"})") << QStringList {}
                             << failed + QStringLiteral("server menjawab dengan status 403");
    QTest::newRow("server error") << 500 << QByteArray("oops") << QStringList {}
                                  << failed + QStringLiteral("server menjawab dengan status 500");
    QTest::newRow("data not a list") << 200 << QByteArray(R"({"data":{"id":1}})") << QStringList {}
                                     << failed + QStringLiteral("balasan server tidak sesuai");
    // One bad entry rejects the whole reply. The valid record before it is not shown either.
    QTest::newRow("entry not an object") << 200 << QByteArray(R"({"data":[{"id":1},7]})") << QStringList {}
                                         << failed + QStringLiteral("balasan server tidak sesuai");
    QTest::newRow("not json") << 200 << QByteArray("<html>") << QStringList {}
                              << failed + QStringLiteral("balasan server tidak sesuai");
}

void TestKataPengantar::listLoad()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QStringList, titles);
    QFETCH(QString, error);

    // The reply has to be in place before componentComplete() sends the request.
    scriptList(status, body);
    const QString base = m_api->server->baseUrl().toString() + QStringLiteral("/api/v1");
    KataPengantarPageState list;
    // Loading from the first moment, before the request goes out.
    QVERIFY(list.loading());
    // While loading, the list is not called empty, so a page does not announce "nothing here"
    // before the answer is known.
    QVERIFY(!list.empty());
    // In a page the QML engine makes this call once the properties are set. Here the test makes
    // it, and it starts the request.
    list.componentComplete();
    QTRY_VERIFY_WITH_TIMEOUT(!list.loading(), kWaitMs);

    QStringList shown;
    for (const QVariant &card : list.cards())
        shown.append(card.toMap().value(QStringLiteral("title")).toString());
    QCOMPARE(shown, titles);
    // QString::arg logs a warning if the text has no place marker, and init turns warnings into
    // failures. Texts without %1 are therefore compared as they are.
    QCOMPARE(list.errorMessage(), error.contains(QLatin1String("%1")) ? error.arg(base) : error);
    // Empty means loaded with no entries. In the "refused" row there are no titles either, but the
    // error keeps empty() false.
    QCOMPARE(list.empty(), error.isEmpty() && titles.isEmpty());

    const QList<RecordedRequest> requests = m_api->server->requests();
    // Exactly one request in each row, so a failed load is not repeated on its own.
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().query.toString(), QStringLiteral("menu_id=1"));
    QCOMPARE(requests.first().header("Accept"), QByteArray("application/json"));
    QCOMPARE(requests.first().header("Authorization"), QByteArray("Bearer tok"));
}

void TestKataPengantar::editorStartsFromTheRecord()
{
    // An editor that was given no record is in add mode, with the book as its icon and nothing to
    // delete.
    TambahKataPengantarPageState fresh;
    QVERIFY(!fresh.isEditMode());
    QCOMPARE(fresh.pageTitle(), QStringLiteral("Tambah Kata Pengantar"));
    QCOMPARE(fresh.saveLabel(), QStringLiteral("Simpan"));
    QCOMPARE(fresh.iconEmoji(), QString::fromUtf8("\U0001F4D6"));
    QVERIFY(!fresh.hasCustomIcon());
    QVERIFY(!fresh.canDelete());

    TambahKataPengantarPageState editor;
    editor.setItem(record(R"({"id":4,"title":"Salam","days_before":7,"icon":"🌟",
                              "content":"<b>Halo</b> semua"})"));
    QVERIFY(editor.isEditMode());
    QCOMPARE(editor.pageTitle(), QStringLiteral("Ubah Kata Pengantar"));
    QCOMPARE(editor.saveLabel(), QStringLiteral("Simpan Perubahan"));
    QCOMPARE(editor.titleText(), QStringLiteral("Salam"));
    QCOMPARE(editor.scheduleText(), QStringLiteral("7"));
    QCOMPARE(editor.iconEmoji(), QString::fromUtf8("🌟"));
    QVERIFY(editor.hasCustomIcon());
    // The controller keeps the visible text and its markup together: text() drops the bold tags of
    // the stored content, toHtml() gives them back unchanged.
    QCOMPARE(editor.prologueController()->text(), QStringLiteral("Halo semua"));
    QCOMPARE(editor.prologueController()->toHtml(), QStringLiteral("<b>Halo</b> semua"));

    // The sheet's default choice clears the icon; a choice sets it.
    editor.applyIconPick(true, QString());
    // iconEmoji() is what to show and falls back to the book, whereas icon() is the choice itself.
    // Once the choice is cleared, hasCustomIcon() tells the two cases apart.
    QCOMPARE(editor.iconEmoji(), QString::fromUtf8("\U0001F4D6"));
    QVERIFY(!editor.hasCustomIcon());
    editor.applyIconPick(false, QString::fromUtf8("🙏"));
    QCOMPARE(editor.icon(), QString::fromUtf8("🙏"));

    // A title longer than the field allows is cut at 150 characters.
    editor.setTitleText(QString(151, QLatin1Char('j')));
    QCOMPARE(editor.titleText().size(), 150);
}

void TestKataPengantar::titleLimitAppliesToEdits()
{
    // A stored title of 160 units whose 150th and 151st units are one emoji.
    const QString emoji = QString::fromUtf8("🙏");
    // 149 letters, two UTF-16 units for the emoji and 9 letters make 160. The emoji takes units
    // 150 and 151, right across the usual limit of 150.
    const QString stored = QString(149, QLatin1Char('j')) + emoji + QString(9, QLatin1Char('k'));
    QCOMPARE(stored.size(), 160);
    TambahKataPengantarPageState editor;
    // Created before setItem() so that it catches the change of the limit, which has to come
    // exactly once.
    QSignalSpy limits(&editor, &TambahKataPengantarPageState::maxTitleLengthChanged);
    QCOMPARE(editor.maxTitleLength(), 150);
    editor.setItem(QVariantMap { { QStringLiteral("id"), 4 }, { QStringLiteral("title"), stored } });
    QCOMPARE(editor.titleText(), stored);
    // The limit grows to the length of a stored title that is already longer. With a fixed 150,
    // merely opening the record would shorten the title, and the next save would lose its end.
    QCOMPARE(editor.maxTitleLength(), 160);
    QCOMPARE(limits.size(), 1);

    // Edits may not make it longer than it was.
    editor.setTitleText(stored + QLatin1Char('x'));
    // 161 units are over the raised limit of 160, and the title ends up as the stored text again.
    // The shorter edit of 155 units below is taken as it is.
    QCOMPARE(editor.titleText(), stored);
    editor.setTitleText(stored.left(155));
    QCOMPARE(editor.titleText(), stored.left(155));

    // A new text: 150 units, and a cut never splits a character.
    TambahKataPengantarPageState fresh;
    QSignalSpy titles(&fresh, &TambahKataPengantarPageState::titleTextChanged);
    fresh.setTitleText(stored);
    // Cutting at 150 would keep the first half of the emoji, a lone surrogate. The cut moves back
    // by one unit, which leaves the 149 letters.
    QCOMPARE(fresh.titleText(), QString(149, QLatin1Char('j')));
    // What the field was given goes back to the title, even when it stays the same.
    titles.clear();
    // 149 units plus the two of the emoji make 151, and the cut leads back to the same 149
    // letters. A setter that stays silent when the value is equal would leave the emoji standing
    // in the field.
    fresh.setTitleText(fresh.titleText() + emoji);
    QCOMPARE(fresh.titleText(), QString(149, QLatin1Char('j')));
    QCOMPARE(titles.size(), 1);
}

// Each row leaves one of the three required inputs blank and fills the other two, so each check is
// seen to work by itself.
void TestKataPengantar::missingInputSendsNothing_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("schedule");
    QTest::addColumn<QString>("content");

    QTest::newRow("blank title") << "   " << "7" << "Isi";
    QTest::newRow("cleared schedule") << "Judul" << "" << "Isi";
    // Bare whitespace is no content. The same spaces in bold are, as saveBodies shows, because the
    // check looks at the markup.
    QTest::newRow("content of spaces and line breaks") << "Judul" << "7" << "  \n \n ";
    QTest::newRow("no content") << "Judul" << "7" << "";
}

void TestKataPengantar::missingInputSendsNothing()
{
    QFETCH(QString, title);
    QFETCH(QString, schedule);
    QFETCH(QString, content);

    TambahKataPengantarPageState editor;
    // Starts from a complete record, so the blank input comes from the row's own edit and old
    // values must not fill the gap.
    editor.setItem(record(R"({"id":4,"title":"Salam","days_before":7,"content":"Isi"})"));
    editor.setTitleText(title);
    editor.setScheduleText(schedule);
    editor.prologueController()->setValue(content, int(content.size()), int(content.size()));
    editor.save();
    QTRY_COMPARE_WITH_TIMEOUT(m_messages,
                              QStringList { QStringLiteral("plain: Judul, jadwal kirim, dan isi tidak boleh kosong") },
                              kWaitMs);
    QVERIFY(!editor.saving());
    QVERIFY(m_api->server->requests().isEmpty());
}

// Bodies are compared byte for byte, so the order of the members counts. QJsonObject sorts its
// keys and would put "content" first, so a body written through it would not match. menu_id
// belongs to a new text only, while icon is present in both kinds, as null when there is none.
void TestKataPengantar::saveBodies_data()
{
    QTest::addColumn<QVariantMap>("item");
    QTest::addColumn<QString>("iconChoice");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");

    // The space in the id shows whether it is encoded on its way into the path.
    const QVariantMap existing = record(R"({"id":"4 b","title":"Lama","days_before":3,"icon":"🌟","content":"x"})");
    QTest::newRow("new text without an icon")
            << QVariantMap() << "" << QByteArray("POST") << "/api/v1/admin/kata-pengantars"
            << QByteArray(R"({"menu_id":1,"title":"Tata Tertib","days_before":5,"content":"<b>   </b>","icon":null})");
    QTest::newRow("new text with an icon")
            << QVariantMap() << "🙏" << QByteArray("POST") << "/api/v1/admin/kata-pengantars"
            << QByteArray(R"({"menu_id":1,"title":"Tata Tertib","days_before":5,"content":"<b>   </b>","icon":"🙏"})");
    // The id goes into the path as one encoded segment.
    QTest::newRow("existing text reset to the default icon")
            << existing << "default" << QByteArray("PUT") << "/api/v1/admin/kata-pengantars/4%20b"
            << QByteArray(R"({"title":"Tata Tertib","days_before":5,"content":"<b>   </b>","icon":null})");
    // Leaving the icon alone still sends it. The body carries all the fields, not just the changed
    // ones.
    QTest::newRow("existing text keeps its icon")
            << existing << "" << QByteArray("PUT") << "/api/v1/admin/kata-pengantars/4%20b"
            << QByteArray(R"({"title":"Tata Tertib","days_before":5,"content":"<b>   </b>","icon":"🌟"})");
}

void TestKataPengantar::saveBodies()
{
    QFETCH(QVariantMap, item);
    QFETCH(QString, iconChoice);
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);

    m_api->server->on("POST", QStringLiteral("/api/v1/admin/kata-pengantars"), 201, QJsonObject());
    // The script names the path decoded, with a plain space. The encoded form, with %20, is
    // checked on the recorded request.
    m_api->server->on("PUT", QStringLiteral("/api/v1/admin/kata-pengantars/4 b"), 200, QJsonObject());
    TambahKataPengantarPageState editor;
    // For a new text this passes an empty map, which has to leave the editor in add mode: those
    // rows expect a POST.
    editor.setItem(item);
    editor.setTitleText(QStringLiteral("  Tata Tertib "));
    // A leading zero is sent as the whole number.
    editor.setScheduleText(QStringLiteral("05"));
    // Three cases: "default" clears the icon, an empty choice leaves it untouched, and anything
    // else is picked as the new icon.
    if (iconChoice == QLatin1String("default"))
        editor.applyIconPick(true, QString());
    else if (!iconChoice.isEmpty())
        editor.applyIconPick(false, iconChoice);
    // Spaces in bold are written inside tags: not empty, so they are sent.
    HtmlTextEditingController *content = editor.prologueController();
    // The order matters: the text has to be there before it can be selected, and toggleBold()
    // works on the selection. The result is "<b>   </b>".
    content->setValue(QStringLiteral("   "), 3, 3);
    content->setSelection(0, 3);
    content->toggleBold();
    editor.save();
    // The flag is up as soon as save() returns, before the event loop has run, so a second tap
    // finds the editor busy.
    QVERIFY(editor.saving());
    QTRY_VERIFY_WITH_TIMEOUT(!editor.saving(), kWaitMs);

    const QList<RecordedRequest> requests = m_api->server->requests();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().method, method);
    QCOMPARE(requests.first().encodedPath, path);
    QCOMPARE(requests.first().body, body);
    QCOMPARE(requests.first().header("Authorization"), QByteArray("Bearer tok"));
    QCOMPARE(requests.first().header("Accept"), QByteArray("application/json"));
}

void TestKataPengantar::saveOutcomes_data()
{
    QTest::addColumn<bool>("existing");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("messages");

    // As in listLoad_data, the server does not exist yet and %1 keeps the place of its address.
    const QString failure = QStringLiteral("error: Terjadi kesalahan ke API %1\nError: server menjawab dengan status ");
    QTest::newRow("created") << false << 201 << QStringList { "info: Berhasil menyimpan kata pengantar" };
    // Creating accepts 200 as well as 201.
    QTest::newRow("created with 200") << false << 200 << QStringList { "info: Berhasil menyimpan kata pengantar" };
    QTest::newRow("updated") << true << 200 << QStringList { "info: Berhasil memperbarui kata pengantar" };
    // A success status that is not expected for an update gives neither the success message nor an
    // error. The editor just becomes usable again.
    QTest::newRow("other success status") << true << 202 << QStringList {};
    QTest::newRow("session refused") << true << 401 << QStringList { failure + QStringLiteral("401") };
    QTest::newRow("validation") << false << 422 << QStringList { failure + QStringLiteral("422") };
}

void TestKataPengantar::saveOutcomes()
{
    QFETCH(bool, existing);
    QFETCH(int, status);
    QFETCH(QStringList, messages);

    const QString base = m_api->server->baseUrl().toString() + QStringLiteral("/api/v1");
    for (QString &message : messages) {
        // The same guard as in listLoad: arg() on a text without a marker would log a warning and
        // fail the test.
        if (message.contains(QLatin1String("%1")))
            message = message.arg(base);
    }
    const QString path = QStringLiteral("/api/v1/admin/kata-pengantars");
    // The reply always carries a message of its own, "x", which must not turn up in what the user
    // is shown.
    m_api->server->on(existing ? "PUT" : "POST", existing ? path + QStringLiteral("/4") : path, status,
                      QJsonObject { { QStringLiteral("message"), QStringLiteral("x") } });
    TambahKataPengantarPageState editor;
    if (existing)
        editor.setItem(record(R"({"id":4,"title":"Salam","days_before":7,"content":"Isi"})"));
    editor.setTitleText(QStringLiteral("Salam"));
    editor.setScheduleText(QStringLiteral("7"));
    editor.prologueController()->setValue(QStringLiteral("Isi"), 3, 3);
    editor.save();
    QVERIFY(editor.saving());
    QTRY_VERIFY_WITH_TIMEOUT(!editor.saving(), kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_messages, messages, kWaitMs);
    // Whatever the outcome, the input stays as it was.
    QCOMPARE(editor.titleText(), QStringLiteral("Salam"));
    QCOMPARE(editor.prologueController()->text(), QStringLiteral("Isi"));
}

// Deleting and saving share the one busy flag, saving(), so each blocks the other until the reply
// is in. The failing status also shows that the editor is released after an error.
void TestKataPengantar::deletionKeepsTheSaveBusy()
{
    const QString path = QStringLiteral("/api/v1/admin/kata-pengantars/4");
    m_api->server->on("DELETE", path, LoopbackReply::json(500, QJsonObject(), {}, 300));
    TambahKataPengantarPageState editor;
    editor.setItem(record(R"({"id":4,"title":"Salam","days_before":7,"content":"Isi"})"));
    QVERIFY(editor.canDelete());
    editor.deleteConfirmed();
    QVERIFY(editor.saving());
    QVERIFY(!editor.canDelete());
    // Neither a save nor a second deletion goes out meanwhile.
    editor.save();
    // Both calls are made before the event loop runs again, so the reply to the first deletion
    // cannot have been handled yet.
    editor.deleteConfirmed();
    QTRY_VERIFY_WITH_TIMEOUT(!editor.saving(), kWaitMs);
    QCOMPARE(m_api->server->requests().size(), 1);
    QCOMPARE(m_api->server->requests().first().method, QByteArray("DELETE"));
    QCOMPARE(m_api->server->requests().first().body, QByteArray());
    const QString base = m_api->server->baseUrl().toString() + QStringLiteral("/api/v1");
    QTRY_COMPARE_WITH_TIMEOUT(m_messages,
                              QStringList { QStringLiteral("error: Terjadi kesalahan ke API ") + base
                                            + QStringLiteral("\nError: server menjawab dengan status 500") },
                              kWaitMs);
    QVERIFY(editor.canDelete());
}

// A record whose id cannot stand in a path: saving and deleting send
// nothing, say why, and leave the buttons usable.
void TestKataPengantar::recordWithoutIdSendsNothing()
{
    const QString base = m_api->server->baseUrl().toString() + QStringLiteral("/api/v1");
    const QString failure = QStringLiteral("error: Terjadi kesalahan ke API ") + base
                            + QStringLiteral("\nError: kata pengantar tanpa id");
    TambahKataPengantarPageState editor;
    editor.setItem(record(R"({"id":"","title":"Salam","days_before":7,"content":"Isi"})"));
    // The record still counts as an existing one. Otherwise save() would create a second text
    // instead of reporting the problem.
    QVERIFY(editor.isEditMode());
    editor.save();
    QTRY_COMPARE_WITH_TIMEOUT(m_messages, QStringList { failure }, kWaitMs);
    QVERIFY(!editor.saving());
    editor.deleteConfirmed();
    // The deletion reports the same text as the save, so the list has to hold it twice. That
    // canDelete() is true again afterwards shows the first failure did not block the second
    // attempt.
    QTRY_COMPARE_WITH_TIMEOUT(m_messages, QStringList({ failure, failure }), kWaitMs);
    QVERIFY(!editor.saving());
    QVERIFY(editor.canDelete());
    QVERIFY(m_api->server->requests().isEmpty());
}

// Runs create, list and update against a server that stores what it gets, which the scripted
// replies cannot show. The scope from init stays in use for the token and the messages.
void TestKataPengantar::standInKeepsWhatWasSent()
{
    DevServer server;
    // An empty log function keeps the server's request lines out of the test output.
    server.setRequestLog([](const QString &) {});
    QString error;
    QVERIFY2(server.loadData(DevServer::defaultDataPath(), &error), qPrintable(error));
    // Port 0 lets the system choose a free port, so parallel runs do not collide. A result of 0
    // means that listening failed.
    QVERIFY(server.listen(0) != 0);
    QList<std::pair<QString, QByteArray>> sent;
    // Records each request as method and status, such as "POST 201", together with the body as it
    // arrived, so one entry shows both what was sent and how it was answered.
    server.setRequestObserver([&sent](const ApiRequest &request, const ApiReply &reply) {
        sent.append({ QString::fromLatin1(request.method) + QLatin1Char(' ') + QString::number(reply.status),
                      request.body });
    });
    // Replaces the address of the scripted server, so it has to come before the first state sends
    // a request.
    AppEnv::loadFromText(QStringLiteral("API_BASE_URL=%1\n").arg(server.baseUrl().toString()));
    // Ruth, admin.
    m_api->storage->setEntry(QStringLiteral("auth_token"), server.store().createSession(3));

    // Makes a new list state for each look, so its cards come from a fresh reply and not from
    // something an earlier state remembered.
    const auto listed = [this] {
        auto list = std::make_unique<KataPengantarPageState>();
        list->componentComplete();
        // On failure the QTRY macro runs a bare return, which does not compile in a lambda that
        // returns a pointer. The inner lambda returns nothing and takes that return, so after a
        // timeout the failure is recorded and the list is still handed back.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(!list->loading(), kWaitMs); }();
        return list;
    };
    // Searches the raw records, but the index is used on cards() too, which relies on both having
    // the same order. Gives -1 if no title matches.
    const auto cardTitled = [](const KataPengantarPageState &list, const QString &title) {
        for (qsizetype i = 0; i < list.items().size(); ++i) {
            if (list.items().at(i).value(QStringLiteral("title")) == title)
                return int(i);
        }
        return -1;
    };

    // Spaces in bold are content; the service takes them.
    TambahKataPengantarPageState create;
    create.setTitleText(QStringLiteral("Baru"));
    // "09" has to go out as the number 9. Read with C's rule for a leading zero it would be an
    // invalid octal number.
    create.setScheduleText(QStringLiteral("09"));
    create.prologueController()->setValue(QStringLiteral("  "), 2, 2);
    create.prologueController()->setSelection(0, 2);
    create.prologueController()->toggleBold();
    create.save();
    QTRY_VERIFY_WITH_TIMEOUT(!create.saving(), kWaitMs);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().first, QStringLiteral("POST 201"));
    QCOMPARE(sent.first().second,
             QByteArray(R"({"menu_id":1,"title":"Baru","days_before":9,"content":"<b>  </b>","icon":null})"));

    std::unique_ptr<KataPengantarPageState> list = listed();
    int index = cardTitled(*list, QStringLiteral("Baru"));
    QVERIFY(index >= 0);
    QCOMPARE(list->cards().at(index).toMap().value(QStringLiteral("label")).toString(),
             QStringLiteral("H-9 Sebelum Mulai"));
    QCOMPARE(list->cards().at(index).toMap().value(QStringLiteral("emoji")).toString(),
             QString::fromUtf8("\U0001F4D6"));

    // An icon, then back to the default: null goes out and is kept.
    QByteArray lastPut;
    // The order matters: the second round starts from a record that by then has an icon, so
    // sending null really has to remove something.
    for (const QString &choice : { QString::fromUtf8("🙏"), QString() }) {
        TambahKataPengantarPageState edit;
        edit.setItem(list->items().at(index));
        edit.applyIconPick(choice.isEmpty(), choice);
        edit.save();
        QTRY_VERIFY_WITH_TIMEOUT(!edit.saving(), kWaitMs);
        QCOMPARE(sent.last().first, QStringLiteral("PUT 200"));
        lastPut = sent.last().second;
        // The index is looked up again in the new list, since an update may change the place of
        // the record in the reply.
        list = listed();
        index = cardTitled(*list, QStringLiteral("Baru"));
        QVERIFY(index >= 0);
        QCOMPARE(list->cards().at(index).toMap().value(QStringLiteral("emoji")).toString(),
                 choice.isEmpty() ? QString::fromUtf8("\U0001F4D6") : choice);
    }
    // Title, schedule and content were not touched in the editor, so this body also shows that
    // they survive the way to the server and back, including the spaces in bold.
    QCOMPARE(lastPut,
             QByteArray(R"({"title":"Baru","days_before":9,"content":"<b>  </b>","icon":null})"));
    QVERIFY(m_messages.contains(QStringLiteral("info: Berhasil memperbarui kata pengantar")));
}

// The class with Q_OBJECT is defined in a source file and not in a header, so the generated moc
// code has to be included below it, where the class is already known.
QTEST_MAIN(TestKataPengantar)
#include "tst_kata_pengantar.moc"
