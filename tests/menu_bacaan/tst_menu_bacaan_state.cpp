/*
 * Exercises MenuBacaanPageState directly, without a page, against a server that gives scripted
 * replies. loaded() hands out a state whose list has arrived and whose request log is empty, so
 * later checks see only what the test itself caused. A move goes through reorder() or
 * moveByKeyboard(), which rearrange the readings and ask, and then answerMove(), which stores or
 * restores; an icon goes through pickIcon() and then applyIconPick(). Replies must be scripted
 * before the call that sends the request. The tests wait on the state's finished signals, and
 * SnackBars collects the messages shown.
 */
#include "ScriptedApiTest.h"

#include "core/theme/AppTheme.h"
#include "core/widgets/SnackBarHost.h"
#include "features/group/data/ReadingDayEmoji.h"
#include "features/menu_bacaan/presentation/MenuBacaanPageState.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

namespace {

/// Readings of days 1..n with ids 101.., menu texts "Bacaan <day>".
QJsonArray week(int n = 7)
{
    QJsonArray list;
    for (int day = 1; day <= n; ++day) {
        // The id is always the day plus 100, so after a move a test can tell the reading from its
        // place: { 105, 1 } is the reading that started on day 5 and is now on day 1. Day 2 alone
        // has a prologue, and no reading has an icon of its own.
        list.append(QJsonObject { { "id", 100 + day }, { "day", day },
                                  { "menu_text", QStringLiteral("Bacaan %1").arg(day) },
                                  { "has_prologue", day == 2 }, { "icon", QJsonValue::Null },
                                  { "menu_id", 1 } });
    }
    return list;
}

/// The (id, day) pairs of the state's readings, in display order.
QList<QPair<int, int>> order(const MenuBacaanPageState &state)
{
    QList<QPair<int, int>> pairs;
    for (const QVariantMap &reading : state.readings())
        pairs.append({ reading.value("id").toInt(), reading.value("day").toInt() });
    return pairs;
}

// Gives a braced list a type, so that it can be compared with order() inside QCOMPARE, which
// cannot take a bare braced list.
QList<QPair<int, int>> pairs(std::initializer_list<QPair<int, int>> list)
{
    return QList<QPair<int, int>>(list);
}

/// Stands in for the root's snack-bar view, so that messages are shown and kept.
struct SnackBars
{
    // Also the context object of the connection made in attach(), which therefore ends when the
    // view is destroyed.
    QObject view;
    // Not owned; it belongs to the current AppScope.
    SnackBarHost *host = nullptr;
    // Grows together with backgrounds: the same index in both lists is the same message.
    QStringList seen;
    QList<QColor> backgrounds;

    void attach()
    {
        host = AppScope::current()->get<SnackBarHost>();
        host->attachView(&view);
        QObject::connect(host, &SnackBarHost::currentChanged, &view, [this] {
            // The signal also comes when a message goes away; without this check, hiding one would
            // be recorded as another message.
            if (!host->showing())
                return;
            seen.append(host->text());
            backgrounds.append(host->backgroundColor());
            // Queued, so that the message is hidden after this notification has returned and not
            // in the middle of it. Hiding it makes room for the next message without waiting for a
            // display time to pass.
            QMetaObject::invokeMethod(host, &SnackBarHost::hideCurrent, Qt::QueuedConnection);
        });
    }
};

} // namespace

/// The reading menu's state against a scripted service: loading and its
/// outcomes, the move rule with its confirmation and the three outcomes of
/// storing the order, and the icon change shown at once and undone on failure.
class TestMenuBacaanState : public ScriptedApiTest
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void cardMeasures_data();
    void cardMeasures();
    void landingIndex_data();
    void landingIndex();
    void dropIndexAt();

    void loadOutcomes_data();
    void loadOutcomes();
    void cardsShowWhatTheReadingsSay();

    void moveDayFiveToTheTop();
    void moveDownwardsNamesTheLandingDay();
    void saveOutcomes_data();
    void saveOutcomes();
    void dismissedMoveRestoresAndSendsNothing();
    void keyboardMoves();

    void iconChangeShownAtOnceAndUndoneOnFailure();
    void defaultIconSendsNull();

private:
    std::unique_ptr<MenuBacaanPageState> loaded(const QJsonArray &readings = week());

    // Made anew in init(), so each test starts with no messages recorded.
    std::unique_ptr<SnackBars> m_snackBars;
};

// The base class goes first because attach() takes the snack-bar host from the current AppScope.
// cleanup() undoes the two in the opposite order.
void TestMenuBacaanState::init()
{
    ScriptedApiTest::init();
    m_snackBars = std::make_unique<SnackBars>();
    m_snackBars->attach();
}

void TestMenuBacaanState::cleanup()
{
    m_snackBars.reset();
    ScriptedApiTest::cleanup();
}

// Builds a state and returns it once its list, or the empty body for an empty array, is showing.
// The caller owns it.
std::unique_ptr<MenuBacaanPageState> TestMenuBacaanState::loaded(const QJsonArray &readings)
{
    m_api->server->on("GET", "/api/v1/admin/menu-readings", 200, QJsonObject { { "data", readings } });
    auto state = std::make_unique<MenuBacaanPageState>();
    // No QML engine creates the state here, so the call that ends its construction, and starts the
    // load, is made by hand. The reply must be scripted by then.
    state->componentComplete();
    // QTRY_COMPARE leaves its function with a plain return on failure, which a function with a
    // return value does not allow, so it sits in a lambda. A failed wait is recorded, but the
    // state is still returned and the test goes on.
    [&] { QTRY_COMPARE(state->bodyState(), readings.isEmpty() ? QStringLiteral("empty") : QStringLiteral("list")); }();
    // Drops the list request, so that a test can claim that no request was sent.
    m_api->server->clearRequests();
    return state;
}

// The tablet rows differ from the others in two values: the gap is 14 instead of 16, and paddingV
// stops at 10. So besar goes from 16 to 10 and sedang from 12 to 10, while kecil keeps its 8.
void TestMenuBacaanState::cardMeasures_data()
{
    QTest::addColumn<int>("ukuran");
    QTest::addColumn<bool>("tablet");
    // paddingH, paddingV, text, emoji, handle, prologue, day label, gap
    QTest::addColumn<QList<int>>("expected");

    QTest::newRow("kecil") << 0 << false << QList<int> { 12, 8, 14, 20, 20, 22, 11, 16 };
    QTest::newRow("sedang") << 1 << false << QList<int> { 16, 12, 16, 22, 24, 26, 12, 16 };
    QTest::newRow("besar") << 2 << false << QList<int> { 20, 16, 18, 24, 28, 30, 13, 16 };
    QTest::newRow("kecil-tablet") << 0 << true << QList<int> { 12, 8, 14, 20, 20, 22, 11, 14 };
    QTest::newRow("sedang-tablet") << 1 << true << QList<int> { 16, 10, 16, 22, 24, 26, 12, 14 };
    QTest::newRow("besar-tablet") << 2 << true << QList<int> { 20, 10, 18, 24, 28, 30, 13, 14 };
    // A size outside 0 to 2 gets the measures of kecil.
    QTest::newRow("unknown-is-kecil") << 3 << false << QList<int> { 12, 8, 14, 20, 20, 22, 11, 16 };
}

void TestMenuBacaanState::cardMeasures()
{
    QFETCH(int, ukuran);
    QFETCH(bool, tablet);
    QFETCH(QList<int>, expected);
    const auto m = MenuBacaanPageState::cardMeasures(ukuran, tablet);
    // The extra parentheses keep the commas inside the braces from being read as separators of the
    // macro's arguments.
    QCOMPARE((QList<int> { m.paddingH, m.paddingV, m.textSize, m.emojiSize, m.handleSize, m.prologueSize,
                           m.dayLabelSize, m.gap }),
             expected);
}

// dropIndex names a gap, from 0 above the first card to 7 below the last. Taking the card out
// moves the gaps below it up by one: card 1 dropped at gap 4 lands at 4 - 1 = 3, while card 4
// dropped at gap 0 lands at 0. The two gaps next to the card itself change nothing and give -1, as
// do a gap beyond the end and an index without a card.
void TestMenuBacaanState::landingIndex_data()
{
    QTest::addColumn<int>("oldIndex");
    QTest::addColumn<int>("dropIndex");
    QTest::addColumn<int>("landing");

    // Seven cards.
    QTest::newRow("down: 1 dropped at 4 lands at 3") << 1 << 4 << 3;
    QTest::newRow("up: 4 to the top") << 4 << 0 << 0;
    QTest::newRow("up one place") << 3 << 2 << 2;
    QTest::newRow("down one place") << 3 << 5 << 4;
    QTest::newRow("to the end") << 0 << 7 << 6;
    QTest::newRow("last to the top") << 6 << 0 << 0;
    QTest::newRow("own place") << 3 << 3 << -1;
    QTest::newRow("own place + 1") << 3 << 4 << -1;
    QTest::newRow("last at the end") << 6 << 7 << -1;
    QTest::newRow("beyond the end") << 2 << 8 << -1;
    QTest::newRow("no such card") << 7 << 0 << -1;
}

void TestMenuBacaanState::landingIndex()
{
    QFETCH(int, oldIndex);
    QFETCH(int, dropIndex);
    QFETCH(int, landing);
    QCOMPARE(MenuBacaanPageState::landingIndex(oldIndex, dropIndex, 7), landing);
}

// The arguments are the card under the pointer, its top, its height, the pointer's y and the
// number of cards. Card 2 spans 100 to 150 with its middle at 125, so 110 gives gap 2 and 140
// gives gap 3. With -1 for the card, y alone decides: -12 is above the list and gives 0, 400 is
// below it and gives 7.
void TestMenuBacaanState::dropIndexAt()
{
    // Cards 50 high from y 0: the upper half of card 2 gives 2, its lower half 3.
    QCOMPARE(MenuBacaanPageState::dropIndexAt(2, 100, 50, 110, 7), 2);
    QCOMPARE(MenuBacaanPageState::dropIndexAt(2, 100, 50, 140, 7), 3);
    QCOMPARE(MenuBacaanPageState::dropIndexAt(6, 300, 50, 349, 7), 7);
    // Over no card: above the list or below it.
    QCOMPARE(MenuBacaanPageState::dropIndexAt(-1, 0, 0, -12, 7), 0);
    QCOMPARE(MenuBacaanPageState::dropIndexAt(-1, 0, 0, 400, 7), 7);
}

// Only status 200 can show a list. A null or absent "data" is an empty list and no error, but data
// of another kind, or a body that is not JSON, is an error. A 201 fails even with a good list in
// it, and its message opens differently from that of a 403.
void TestMenuBacaanState::loadOutcomes_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("bodyState");
    QTest::addColumn<QString>("message");

    QTest::newRow("list") << 200 << QJsonDocument(QJsonObject { { "data", week(3) } }).toJson() << "list" << "";
    QTest::newRow("data null") << 200 << QByteArray(R"({"data":null})") << "empty" << "";
    QTest::newRow("data absent") << 200 << QByteArray(R"({"message":"ok"})") << "empty" << "";
    QTest::newRow("201") << 201 << QJsonDocument(QJsonObject { { "data", week(3) } }).toJson() << "error"
                         << "Gagal memuat data: 201";
    QTest::newRow("403") << 403 << QByteArray(R"({"message":"Forbidden"})") << "error"
                         << "Terjadi kesalahan: server menjawab dengan status 403";
    QTest::newRow("data not a list") << 200 << QByteArray(R"({"data":{"id":1}})") << "error"
                                     << "Terjadi kesalahan: data dari server tidak dapat dibaca";
    QTest::newRow("not json") << 200 << QByteArray("<html>") << "error"
                              << "Terjadi kesalahan: data dari server tidak dapat dibaca";
}

void TestMenuBacaanState::loadOutcomes()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, bodyState);
    QFETCH(QString, message);

    m_api->server->on("GET", "/api/v1/admin/menu-readings", status, body);
    MenuBacaanPageState state;
    state.componentComplete();
    // Checked before the event loop runs again, so the reply cannot have been handled yet.
    QCOMPARE(state.bodyState(), QStringLiteral("loading"));
    QTRY_VERIFY(!state.loading());
    QCOMPARE(state.bodyState(), bodyState);
    if (bodyState == QLatin1String("error"))
        QVERIFY2(state.errorMessage().startsWith(message), qPrintable(state.errorMessage()));
    else
        QCOMPARE(state.errorMessage(), QString());
    // value(0) gives an empty record if no request came, so the checks below fail instead of
    // reading past the end of the list.
    const RecordedRequest request = m_api->server->requestsTo("/api/v1/admin/menu-readings").value(0);
    QCOMPARE(request.method, QByteArray("GET"));
    QCOMPARE(request.header("Accept"), QByteArray("application/json"));
    QCOMPARE(request.header("Authorization"), QByteArray("Bearer tok"));
}

// Feeds in readings with odd or absent fields and follows them through the three outputs built
// from them: the cards, the card menu's entries and the values for the icon sheet.
void TestMenuBacaanState::cardsShowWhatTheReadingsSay()
{
    QJsonArray readings {
        QJsonObject { { "id", 1 }, { "day", 1 }, { "menu_text", "Kejadian 1:1 - 31" }, { "has_prologue", true },
                      { "icon", "🔥" } },
        // Only the boolean true counts as a prologue; "" is no icon of its own.
        QJsonObject { { "id", 2 }, { "day", 2 }, { "menu_text", QJsonValue::Null }, { "has_prologue", 1 },
                      { "icon", "" } },
        QJsonObject { { "id", 3 }, { "day", "tiga" }, { "has_prologue", "true" } },
    };
    auto state = loaded(readings);
    const QVariantList cards = state->cards();
    QCOMPARE(cards.size(), 3);
    const QVariantMap first = cards.at(0).toMap();
    QCOMPARE(first.value("dayLabel").toString(), QStringLiteral("Hari ke-1"));
    QCOMPARE(first.value("emoji").toString(), QStringLiteral("🔥"));
    QCOMPARE(first.value("menuText").toString(), QStringLiteral("Kejadian 1:1 - 31"));
    QCOMPARE(first.value("hasPrologue").toBool(), true);
    const QVariantMap second = cards.at(1).toMap();
    // An empty icon counts as none, so the card shows the default for its day.
    QCOMPARE(second.value("emoji").toString(), reading_day_emoji::readingDayEmoji(2));
    QCOMPARE(second.value("menuText").toString(), QString());
    QCOMPARE(second.value("hasPrologue").toBool(), false);
    QCOMPARE(cards.at(2).toMap().value("hasPrologue").toBool(), false);

    // Entry 0 edits the reading and entry 1 the prologue. The text of entry 1 follows hasPrologue,
    // so the values 1 and "true" lead to "Tambah Prolog" just as an absent prologue does.
    QCOMPARE(state->cardMenuEntries(0).at(1).toMap().value("text").toString(), QStringLiteral("Ubah Prolog"));
    QCOMPARE(state->cardMenuEntries(1).at(1).toMap().value("text").toString(), QStringLiteral("Tambah Prolog"));
    QCOMPARE(state->cardMenuEntries(2).at(1).toMap().value("text").toString(), QStringLiteral("Tambah Prolog"));
    QCOMPARE(state->cardMenuEntries(2).at(0).toMap().value("text").toString(), QStringLiteral("Ubah Menu Bacaan"));

    // The icon sheet's values: a day without a whole number falls back to the open book.
    QSignalSpy sheet(state.get(), &MenuBacaanPageState::iconSheetRequested);
    state->pickIcon(0);
    state->pickIcon(1);
    state->pickIcon(2);
    QCOMPARE(sheet.size(), 3);
    // The four values are the card's index, the emoji it shows, the default for its day, and
    // whether the shown one is the reading's own. The last is false for the second card, whose
    // icon is an empty string.
    QCOMPARE(sheet.at(0), (QVariantList { 0, "🔥", reading_day_emoji::readingDayEmoji(1), true }));
    QCOMPARE(sheet.at(1), (QVariantList { 1, reading_day_emoji::readingDayEmoji(2), reading_day_emoji::readingDayEmoji(2), false }));
    QCOMPARE(sheet.at(2), (QVariantList { 2, "📖", "📖", false }));
}

// Follows one accepted move from the drop to the message: the question, the order on screen, the
// request body and the state afterwards.
void TestMenuBacaanState::moveDayFiveToTheTop()
{
    auto state = loaded();
    QSignalSpy asked(state.get(), &MenuBacaanPageState::moveConfirmationRequested);
    m_api->server->on("POST", "/api/v1/admin/menu-readings/reorder", 200, QJsonObject { { "message", "ok" } });

    state->reorder(4, 0);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.at(0).at(0).toString(), QStringLiteral("Konfirmasi Pindah"));
    QCOMPARE(asked.at(0).at(1).toString(),
             QStringLiteral("Apakah Anda yakin mau memindahkan bacaan tersebut dari Hari ke-5 ke Hari ke-1?"));
    // On screen at once: the days stay with the positions.
    const auto moved = pairs({ { 105, 1 }, { 101, 2 }, { 102, 3 }, { 103, 4 }, { 104, 5 }, { 106, 6 }, { 107, 7 } });
    QCOMPARE(order(*state), moved);
    QCOMPARE(state->cards().at(0).toMap().value("dayLabel").toString(), QStringLiteral("Hari ke-1"));
    // Until the question is answered, the move exists in the state only.
    QVERIFY(m_api->server->requests().isEmpty());

    state->answerMove(true);
    QCOMPARE(state->bodyState(), QStringLiteral("loading"));
    // The spy may be made after answerMove(), because the reply can only be handled once wait()
    // runs the event loop.
    QSignalSpy finished(state.get(), &MenuBacaanPageState::orderSaveFinished);
    QVERIFY(finished.wait());
    QCOMPARE(finished.at(0).at(0).toBool(), true);
    QCOMPARE(state->bodyState(), QStringLiteral("list"));
    QCOMPARE(order(*state), moved);

    const RecordedRequest request = m_api->server->requestsTo("/api/v1/admin/menu-readings/reorder").value(0);
    QCOMPARE(request.method, QByteArray("POST"));
    QJsonArray expected;
    // The body must hold all seven readings in their new order, each with id and day and nothing
    // else.
    for (const auto &[id, day] : moved)
        expected.append(QJsonObject { { "id", id }, { "day", day } });
    QCOMPARE(request.json(), QJsonValue(QJsonObject { { "readings", expected } }));
    // Stored without a reload of the list.
    QCOMPARE(m_api->server->requestsTo("/api/v1/admin/menu-readings").size(), 0);
    QTRY_COMPARE(m_snackBars->seen, QStringList { "Berhasil menyimpan perubahan urutan ke database" });
}

// Gap 4 lies below the card of day 4. With the moved card taken out, the landing index is 3, and
// the question must name day 4 and not day 5.
void TestMenuBacaanState::moveDownwardsNamesTheLandingDay()
{
    auto state = loaded();
    QSignalSpy asked(state.get(), &MenuBacaanPageState::moveConfirmationRequested);
    state->reorder(1, 4);
    QCOMPARE(asked.at(0).at(1).toString(),
             QStringLiteral("Apakah Anda yakin mau memindahkan bacaan tersebut dari Hari ke-2 ke Hari ke-4?"));
    QCOMPARE(order(*state),
             pairs({ { 101, 1 }, { 103, 2 }, { 104, 3 }, { 102, 4 }, { 105, 5 }, { 106, 6 }, { 107, 7 } }));
    // A second move waits for the first one's answer.
    state->reorder(0, 6);
    // The second drop is ignored as long as the first question is open: no second signal, and
    // nothing put in a queue.
    QCOMPARE(asked.size(), 1);
    state->answerMove(false);

    // Dropping a card back on its place asks nothing.
    state->reorder(3, 3);
    // Gaps 3 and 4 are the ones directly above and below card 3, so both mean its own place.
    state->reorder(3, 4);
    QCOMPARE(asked.size(), 1);
    QVERIFY(!state->movePending());
}

// Only 200 keeps the new order; 202 and 204 are successes in HTTP and still restore the old one. A
// status that HTTP counts as an error, or a lost connection, gets the longer message.
void TestMenuBacaanState::saveOutcomes_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("transportFailure");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("kept");

    QTest::newRow("200 keeps") << 200 << false << "Berhasil menyimpan perubahan urutan ke database" << true;
    QTest::newRow("202 restores") << 202 << false << "Gagal menyimpan perubahan: 202" << false;
    QTest::newRow("204 restores") << 204 << false << "Gagal menyimpan perubahan: 204" << false;
    QTest::newRow("422 restores") << 422 << false << "Terjadi kesalahan saat menyimpan: server menjawab dengan status 422"
                                  << false;
    // Just the fixed beginning is given, as the rest is the network error's own text.
    QTest::newRow("no connection restores") << 0 << true << "Terjadi kesalahan saat menyimpan: " << false;
}

void TestMenuBacaanState::saveOutcomes()
{
    QFETCH(int, status);
    QFETCH(bool, transportFailure);
    QFETCH(QString, message);
    QFETCH(bool, kept);

    auto state = loaded();
    const auto before = order(*state);
    // The address is changed after loaded(), which still needs the scripted server. No reply is
    // scripted for this local port, and the row expects the request to fail without a status.
    if (transportFailure)
        AppEnv::loadFromText(QStringLiteral("API_BASE_URL=http://127.0.0.1:9/api/v1\n"));
    else
        m_api->server->on("POST", "/api/v1/admin/menu-readings/reorder", status, QJsonObject { { "message", "x" } });

    state->reorder(6, 0);
    const auto moved = order(*state);
    // If the move changed nothing, kept and restored would look the same and the comparison below
    // would prove nothing.
    QVERIFY(moved != before);
    QSignalSpy finished(state.get(), &MenuBacaanPageState::orderSaveFinished);
    state->answerMove(true);
    QVERIFY(finished.wait());
    QCOMPARE(finished.at(0).at(0).toBool(), kept);
    QCOMPARE(order(*state), kept ? moved : before);
    QCOMPARE(state->bodyState(), QStringLiteral("list"));
    QTRY_COMPARE(m_snackBars->seen.size(), 1);
    QVERIFY2(m_snackBars->seen.at(0).startsWith(message), qPrintable(m_snackBars->seen.at(0)));
    // For a lost connection some reason has to follow the fixed beginning.
    if (transportFailure)
        QVERIFY(m_snackBars->seen.at(0).size() > message.size());
    // The error colour for a failure, the brand navy for the success.
    const ColorScheme colors = AppScope::current()->get<AppTheme>()->colors();
    // One comparison covers both directions: the error colour must appear on a failure and must
    // not appear on the success.
    QCOMPARE(m_snackBars->backgrounds.at(0) == colors.error, !kept);
}

void TestMenuBacaanState::dismissedMoveRestoresAndSendsNothing()
{
    auto state = loaded();
    const auto before = order(*state);
    // The cards are compared as well as the ids and days, so the texts, emoji and prologue marks
    // must come back too.
    const QVariantList cardsBefore = state->cards();
    state->reorder(4, 0);
    QVERIFY(order(*state) != before);
    state->answerMove(false);
    QCOMPARE(order(*state), before);
    QCOMPARE(state->cards(), cardsBefore);
    // A late second answer changes nothing.
    state->answerMove(true);
    // Lets one round of events pass, so that a request started by the second answer would show up.
    QTest::qWait(0);
    QCOMPARE(state->bodyState(), QStringLiteral("list"));
    QVERIFY(m_api->server->requests().isEmpty());
    QVERIFY(m_snackBars->seen.isEmpty());
}

// Steps of -1 and 1 move a card by one place, with the same question as a drop. The return value
// says whether a move was begun.
void TestMenuBacaanState::keyboardMoves()
{
    auto state = loaded();
    QSignalSpy asked(state.get(), &MenuBacaanPageState::moveConfirmationRequested);
    // Neither end moves further.
    QVERIFY(!state->moveByKeyboard(0, -1));
    QVERIFY(!state->moveByKeyboard(6, 1));
    QCOMPARE(asked.size(), 0);

    // Card 2 must land at index 3, which as a drop would be gap 4; gap 3 is the card's own place
    // and would do nothing.
    QVERIFY(state->moveByKeyboard(2, 1));
    QCOMPARE(asked.at(0).at(1).toString(),
             QStringLiteral("Apakah Anda yakin mau memindahkan bacaan tersebut dari Hari ke-3 ke Hari ke-4?"));
    QCOMPARE(order(*state).mid(2, 2), pairs({ { 104, 3 }, { 103, 4 } }));
    // The open question must be answered first, or the next move would be ignored. Refusing it
    // also restores the order, so card 2 is day 3 again below.
    state->answerMove(false);

    QVERIFY(state->moveByKeyboard(2, -1));
    QCOMPARE(asked.at(1).at(1).toString(),
             QStringLiteral("Apakah Anda yakin mau memindahkan bacaan tersebut dari Hari ke-3 ke Hari ke-2?"));
    QCOMPARE(order(*state).mid(1, 2), pairs({ { 103, 2 }, { 102, 3 } }));
}

// The icon is replaced in the state before the service has answered, and a 500 puts the earlier
// value back.
void TestMenuBacaanState::iconChangeShownAtOnceAndUndoneOnFailure()
{
    auto state = loaded();
    // The service takes its time, so the new icon shows before it answers.
    m_api->server->on("PUT", "/api/v1/admin/menu-readings/103/icon",
                      LoopbackReply::json(500, QJsonObject { { "message", "rusak" } }, {}, 200));
    QSignalSpy finished(state.get(), &MenuBacaanPageState::iconSaveFinished);
    // applyIconPick() takes no index; it works on the card last given to pickIcon().
    state->pickIcon(2);
    state->applyIconPick(false, QStringLiteral("🦁"));
    QCOMPARE(state->cards().at(2).toMap().value("emoji").toString(), QStringLiteral("🦁"));
    QCOMPARE(state->readings().at(2).value("icon").toString(), QStringLiteral("🦁"));

    QVERIFY(finished.wait());
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    // The old value was null, so undoing brings back null, and the card shows the default for day
    // 3 again.
    QVERIFY(state->readings().at(2).value("icon").isNull());
    QCOMPARE(state->cards().at(2).toMap().value("emoji").toString(), reading_day_emoji::readingDayEmoji(3));
    QTRY_COMPARE(m_snackBars->seen.size(), 1);
    QVERIFY2(m_snackBars->seen.at(0).startsWith("Gagal menyimpan ikon: server menjawab dengan status 500"),
             qPrintable(m_snackBars->seen.at(0)));
    // A plain message: the snack bar's own colours.
    QVERIFY(!m_snackBars->backgrounds.at(0).isValid());
    const RecordedRequest request = m_api->server->requestsTo("/api/v1/admin/menu-readings/103/icon").value(0);
    QCOMPARE(request.method, QByteArray("PUT"));
    QCOMPARE(request.json(), QJsonValue(QJsonObject { { "icon", "🦁" } }));

    // Closing the sheet without a choice sends nothing.
    state->pickIcon(1);
    // Clears the failed request from above, so that an empty log means that this call sent
    // nothing.
    m_api->server->clearRequests();
    // With false, an empty emoji means that nothing was chosen. With true, as in the next test, it
    // means the day's default.
    state->applyIconPick(false, QString());
    QTest::qWait(0);
    QVERIFY(m_api->server->requests().isEmpty());
}

// Day 2 starts with an icon of its own, since going back to the default would otherwise change
// nothing that can be seen.
void TestMenuBacaanState::defaultIconSendsNull()
{
    QJsonArray readings = week(3);
    QJsonObject custom = readings.at(1).toObject();
    custom.insert("icon", "🦁");
    // at() returned a copy, so the changed object has to be put back into the array.
    readings.replace(1, custom);
    auto state = loaded(readings);
    m_api->server->on("PUT", "/api/v1/admin/menu-readings/102/icon", 200, QJsonObject { { "message", "ok" } });
    QSignalSpy finished(state.get(), &MenuBacaanPageState::iconSaveFinished);
    state->pickIcon(1);
    state->applyIconPick(true, QString());
    // The default shows before the reply has come, just as a chosen icon does.
    QCOMPARE(state->cards().at(1).toMap().value("emoji").toString(), reading_day_emoji::readingDayEmoji(2));
    QVERIFY(finished.wait());
    QCOMPARE(finished.at(0).at(0).toBool(), true);
    QCOMPARE(m_api->server->requestsTo("/api/v1/admin/menu-readings/102/icon").value(0).json(),
             QJsonValue(QJsonObject { { "icon", QJsonValue::Null } }));
    QVERIFY(state->readings().at(1).value("icon").isNull());
    // A stored icon is silent: the card already shows it. A stored order, in contrast, is
    // reported.
    QVERIFY(m_snackBars->seen.isEmpty());
}

QTEST_MAIN(TestMenuBacaanState)
#include "tst_menu_bacaan_state.moc"
