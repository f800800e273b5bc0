/*
 * Drives the system-parameter page with synthetic mouse and key events in a real window, while a
 * DevServer in the same process answers its requests. The page tests enter through openAs, find
 * cards and dialogs by object name, and compare three things: what the page shows, what the
 * server's store holds and which PUT requests were answered. init builds a fresh server and window
 * for each test function and data row, so edits made in one do not reach the next. Replies arrive
 * through the event loop, so a step waits for the state left by the previous one before it clicks
 * or types.
 */
#include "../signin/SignInRoot.h"

#include "core/theme/ThemeModeNotifier.h"
#include "core/utils/MessageException.h"
#include "features/system_parameter/presentation/SystemParameterScreenState.h"

#include <DevServer.h>

#include <QtQuickTest/quicktest.h>
#include <QDir>
#include <QJsonArray>
#include <QRegularExpression>

/// The developers' system-parameter page in the app's real root window
/// against the stand-in service: each kind of parameter changed the way its
/// card offers (switch, time picker, typed value), the service's refusals
/// shown, and a member refused by the service. Kept as pictures too.
class TestSystemParameterScreen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void cardTexts_data();
    void cardTexts();
    void editsEachKind_data();
    void editsEachKind();
    void memberIsRefused();
    void listReloadedUnderAnOpenDialog();

private:
    // Needs the server and root made by init, and has to run before any card is looked up or
    // clicked.
    void openAs(int userId, const QSize &size, bool dark);
    QList<QQuickItem *> cards() const;
    QQuickItem *card(const QString &label) const;
    QJsonValue stored(const QString &key) const;
    bool clickItem(QQuickItem *item) const;
    void shoot(const QString &name);

    // Declared before m_root so that, even without cleanup, the window would be destroyed first
    // and the server after it.
    std::unique_ptr<DevServer> m_server;
    std::unique_ptr<SignInRoot> m_root;
    // One line per answered PUT, in order, as path, body and status. Comparing the whole list also
    // proves that no extra request was sent.
    QStringList m_puts;
    // Ends the picture's file name, so a test sets it before its first shoot; otherwise pictures
    // from different rows would overwrite each other.
    QString m_tag;
};

// Qt Test calls this before each test function and again before each data row. The order matters:
// the data is loaded first, then the server listens, and only then is its address handed to the
// app's settings.
void TestSystemParameterScreen::init()
{
    // The pattern matches any text, so a Qt warning, such as a QML binding error, fails the
    // running test even when its own checks pass.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    m_server = std::make_unique<DevServer>();
    m_server->setRequestLog([](const QString &) {});
    // Turns a PUT into text such as: /developer/system-parameters/registration_open
    // {"value":false} -> 200. Keeping the raw body shows the JSON type sent, so false and "false"
    // stay distinguishable. Reads are left out, because the page may load its list at moments the
    // tests do not count.
    m_server->setRequestObserver([this](const ApiRequest &request, const ApiReply &reply) {
        if (request.method == "PUT")
            m_puts.append(request.path + QLatin1Char(' ') + QString::fromUtf8(request.body) + QStringLiteral(" -> ")
                          + QString::number(reply.status));
    });
    QString error;
    QVERIFY2(m_server->loadData(DevServer::defaultDataPath(), &error), qPrintable(error));
    // The address read from baseUrl below belongs to this listening server, so a failure to listen
    // stops the test here.
    QVERIFY(m_server->listen() != 0);
    m_root = std::make_unique<SignInRoot>(0);
    Clock::setSourceForTesting({});
    AppEnv::loadFromText(QStringLiteral("API_BASE_URL=") + m_server->baseUrl().toString());
    // One test object serves all rows, so without this the requests of the previous row would
    // still be in the list.
    m_puts.clear();
}

void TestSystemParameterScreen::cleanup()
{
    // The window goes first, so that nothing in the page is left running against a server that has
    // already been destroyed.
    m_root.reset();
    m_server.reset();
}

// Creates the session directly in the store instead of filling in the sign-in form. userId has to
// exist in the loaded data, since the lookup result is dereferenced at once. The role comes from
// the stored user, which makes id 4 a developer and id 1 a member.
void TestSystemParameterScreen::openAs(int userId, const QSize &size, bool dark)
{
    const DemoUser user = *m_server->store().userById(userId);
    QVERIFY(m_root->openDashboard(m_server->store().createSession(userId), user.name, user.phone, user.role, size, dark));
    // The dashboard is only the way in: the page under test replaces it on the navigator, and the
    // wait below ends once that page is current.
    m_root->scope->get<AppNavigator>()->replaceAll(
            AppNavigator::pageUrl(QStringLiteral("features/system_parameter/presentation/SystemParameterScreen.qml")));
    QVERIFY(m_root->waitForPage(QStringLiteral("systemParameterScreen")));
}

namespace {

// Items made by a repeater hang in the item tree only, not the object tree.
void collect(QQuickItem *item, const QString &objectName, QList<QQuickItem *> *found)
{
    // An item is tested before its children, so matches come out in tree order.
    // listReloadedUnderAnOpenDialog depends on that order when it reads the first card's label to
    // notice a turned list.
    if (item->objectName() == objectName)
        found->append(item);
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children)
        collect(child, objectName, found);
}

} // namespace

// Walks the tree afresh at each call, which is what lets QTRY_COMPARE poll the count while the
// list loads. Without a current page the result is empty. The pointers are for immediate use: a
// refreshed list may bring new card items, so the tests look a card up again after a save.
QList<QQuickItem *> TestSystemParameterScreen::cards() const
{
    QList<QQuickItem *> found;
    if (m_root->currentPage())
        collect(m_root->currentPage(), QStringLiteral("systemParameterCard"), &found);
    return found;
}

// Finds a card by the label in its model data, so the position in the list does not matter. An
// unknown label gives null, which clickItem reports as false.
QQuickItem *TestSystemParameterScreen::card(const QString &label) const
{
    const QList<QQuickItem *> cards = this->cards();
    for (QQuickItem *candidate : cards) {
        if (candidate->property("modelData").toMap().value(QStringLiteral("label")).toString() == label)
            return candidate;
    }
    return nullptr;
}

// Reads the server's own store, not the page, so it shows what was really saved. An unknown key
// gives an undefined JSON value, which equals none of the values the tests expect.
QJsonValue TestSystemParameterScreen::stored(const QString &key) const
{
    return m_server->store().systemParameter(key).value_or(QJsonObject()).value(QLatin1String("value"));
}

// Returns false for a null, hidden or disabled item instead of failing here, so that the caller's
// QVERIFY names the step that went wrong.
bool TestSystemParameterScreen::clickItem(QQuickItem *item) const
{
    if (!item || !item->isVisible() || !item->isEnabled())
        return false;
    // Lists place their rows in the next polish; click where the row ends up.
    if (!QQuickTest::qWaitForPolish(m_root->window.data()))
        return false;
    // The centre is computed in the item's own coordinates and mapped to the scene, which the
    // window's mouse events use. An unscaled item of 48 by 32 at scene position (100, 200) is
    // clicked at (124, 216).
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(m_root->window.data(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    return true;
}

// Saves the window as it looks now, for example as list-wide-light.png, so callers wait for the
// state they want pictured. A picture that cannot be written counts as a test failure.
void TestSystemParameterScreen::shoot(const QString &name)
{
    const QString folder = QStringLiteral(ARTEFACTS_DIR) + QStringLiteral("/system-parameter");
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(m_root->window->grabWindow().save(folder + QStringLiteral("/%1-%2.png").arg(name, m_tag)));
}

// The picker columns are compared only for rows of type time; in the other rows they are filler.
void TestSystemParameterScreen::cardTexts_data()
{
    QTest::addColumn<QVariantMap>("item");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("pickerHour");
    QTest::addColumn<int>("pickerMinute");

    const QVariantMap days { { "key", "group_start_min_days" }, { "value", 7 }, { "unit", "hari" },
                             { "updated_at", "2026-05-10T03:04:00Z" }, { "updated_by", "Daniel" } };
    // The stored moment is UTC but the card shows local time, so the expected text goes through
    // the same conversion and Indonesian locale instead of being fixed. At UTC+7, for example,
    // 03:04Z reads as 10 Mei 2026 10:04.
    QTest::newRow("integer with unit and change") << days << "7 hari"
                                                  << QStringLiteral("Diubah %1 oleh Daniel")
                                                             .arg(QLocale(QLocale::Indonesian, QLocale::Indonesia)
                                                                          .toString(QDateTime(QDate(2026, 5, 10), QTime(3, 4), Qt::UTC).toLocalTime(),
                                                                                    QStringLiteral("d MMM yyyy HH:mm")))
                                                  << 7 << 0;
    // The card keeps the stored spelling 7:5, while the picker start is parsed from it as hour 7,
    // minute 5.
    QTest::newRow("time written short") << QVariantMap { { "type", "time" }, { "value", "7:5" } } << "7:5" << "" << 7 << 5;
    QTest::newRow("time of an hour only") << QVariantMap { { "type", "time" }, { "value", "7" } } << "7" << "" << 7 << 0;
    // Neither value can be parsed: the card still shows the raw text, the picker falls back to
    // 09:00, and the change line stays empty rather than showing a broken date.
    QTest::newRow("time unreadable") << QVariantMap { { "type", "time" }, { "value", "pagi" }, { "updated_at", "kemarin" } }
                                     << "pagi" << "" << 9 << 0;
    QTest::newRow("blank text") << QVariantMap { { "type", "text" }, { "value", "  " } } << "–" << "" << 9 << 0;
    QTest::newRow("text shown in full below") << QVariantMap { { "type", "text" }, { "value", "Halo" } } << "" << "" << 9 << 0;
    // A version ignores its unit: the result is 1.0.15, not 1.0.15 x.
    QTest::newRow("version") << QVariantMap { { "type", "version" }, { "value", "1.0.15" }, { "unit", "x" } } << "1.0.15"
                             << "" << 9 << 0;
}

// Calls the static helpers directly, without opening the page, so a failure here points at the
// formatting and not at the QML.
void TestSystemParameterScreen::cardTexts()
{
    QFETCH(QVariantMap, item);
    QFETCH(QString, value);
    QFETCH(QString, change);
    QFETCH(int, pickerHour);
    QFETCH(int, pickerMinute);

    QCOMPARE(SystemParameterScreenState::displayValue(item), value);
    QCOMPARE(SystemParameterScreenState::changeLine(item), change);
    const auto [hour, minute] = SystemParameterScreenState::timeStart(item.value(QStringLiteral("value")));
    if (item.value(QStringLiteral("type")) == QLatin1String("time")) {
        QCOMPARE(hour, pickerHour);
        QCOMPARE(minute, pickerMinute);
    }
}

// Both rows make the same edits from the same starting data; the size and theme differ, and the
// row name ends up in the picture names.
void TestSystemParameterScreen::editsEachKind_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("dark");

    QTest::newRow("wide-light") << QSize(1300, 900) << false;
    QTest::newRow("compact-dark") << QSize(420, 860) << true;
}

// One long run through the kinds in which the steps build on each other: the editor and field
// found for the integer are used again for the version, and m_puts keeps growing between its
// clears.
void TestSystemParameterScreen::editsEachKind()
{
    QFETCH(QSize, size);
    QFETCH(bool, dark);
    m_tag = QString::fromLatin1(QTest::currentDataTag());

    // Daniel, developer.
    openAs(4, size, dark);
    QTRY_COMPARE(cards().size(), 5);
    QVERIFY(m_root->item(QStringLiteral("systemParameterIntro"))->isVisible());
    shoot(QStringLiteral("list"));

    // A boolean flips at once, without a dialog; the switch follows the answer.
    QQuickItem *registration = card(QStringLiteral("Pendaftaran dibuka"));
    QVERIFY(registration);
    QQuickItem *toggle = registration->findChild<QQuickItem *>(QStringLiteral("systemParameterSwitch"));
    QVERIFY(toggle->property("checked").toBool());
    QVERIFY(clickItem(toggle));
    // The saved notice depends on the reply, so once it shows, the recorded request and the store
    // can be compared without further waiting.
    QTRY_COMPARE(m_root->snackBars()->text(), QString::fromUtf8(SystemParameterScreenState::savedText));
    QCOMPARE(m_puts, QStringList({ R"(/developer/system-parameters/registration_open {"value":false} -> 200)" }));
    QCOMPARE(stored(QStringLiteral("registration_open")), QJsonValue(false));
    QTRY_VERIFY(!card(QStringLiteral("Pendaftaran dibuka"))->findChild<QQuickItem *>(QStringLiteral("systemParameterSwitch"))
                         ->property("checked").toBool());
    // The whole card flips it back, from the keyboard.
    card(QStringLiteral("Pendaftaran dibuka"))->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(m_root->window.data(), Qt::Key_Space);
    QTRY_COMPARE(stored(QStringLiteral("registration_open")), QJsonValue(true));
    // The page has taken the answer in before the next card is clicked.
    QTRY_VERIFY(card(QStringLiteral("Pendaftaran dibuka"))->findChild<QQuickItem *>(QStringLiteral("systemParameterSwitch"))
                        ->property("checked").toBool());
    m_root->snackBars()->clear();

    // A time: the shared 24-hour picker opens at the stored 05:30.
    QVERIFY(clickItem(card(QStringLiteral("Jam pengingat harian"))));
    QObject *picker = m_root->currentPage()->findChild<QObject *>(QStringLiteral("timePickerDialog"));
    // A dialog has to be fully opened before its fields are read or keys are sent to it.
    QTRY_VERIFY(picker->property("opened").toBool());
    QQuickItem *hour = picker->findChild<QQuickItem *>(QStringLiteral("timePickerHour"));
    QCOMPARE(hour->property("value").toInt(), 5);
    QCOMPARE(picker->findChild<QQuickItem *>(QStringLiteral("timePickerMinute"))->property("value").toInt(), 30);
    QCOMPARE(picker->property("helpText").toString(), QStringLiteral("Jam pengingat harian"));
    shoot(QStringLiteral("time-picker"));
    QTRY_VERIFY(hour->hasActiveFocus());
    // Thirteen steps up from 5 give hour 18 while the minute stays 30, hence the 18:30 expected
    // below. The walk crosses noon, so a picker limited to twelve hours would fail.
    for (int i = 0; i < 13; ++i)
        QTest::keyClick(m_root->window.data(), Qt::Key_Up);
    QVERIFY(clickItem(picker->findChild<QQuickItem *>(QStringLiteral("timePickerSave"))));
    QTRY_COMPARE(stored(QStringLiteral("daily_reminder_time")), QJsonValue(QStringLiteral("18:30")));
    QTRY_VERIFY(!picker->property("visible").toBool());
    // The store changes before the page has handled the reply; this waits until the card shows the
    // new time too.
    QTRY_COMPARE(card(QStringLiteral("Jam pengingat harian"))->property("modelData").toMap().value("displayValue").toString(),
                 QStringLiteral("18:30"));

    // An integer: digits only, the bounds shown; the service refuses 45.
    QVERIFY(clickItem(card(QStringLiteral("Minimal hari sebelum grup mulai"))));
    QObject *editor = m_root->currentPage()->findChild<QObject *>(QStringLiteral("systemParameterEditDialog"));
    QTRY_VERIFY(editor->property("opened").toBool());
    QQuickItem *field = editor->findChild<QQuickItem *>(QStringLiteral("systemParameterField"));
    QTRY_VERIFY(field->hasActiveFocus());
    QCOMPARE(field->property("text").toString(), QStringLiteral("1"));
    QCOMPARE(editor->findChild<QQuickItem *>(QStringLiteral("systemParameterRange"))->property("text").toString(),
             QStringLiteral("Nilai 0 – 30 hari"));
    QCOMPARE(editor->findChild<QQuickItem *>(QStringLiteral("systemParameterUnit"))->property("text").toString(),
             QStringLiteral("hari"));
    // Selects the stored 1 so that typing replaces it. Of the typed -4a5 the field drops the minus
    // sign and the letter, leaving 45, which is above the shown maximum of 30 but is still
    // accepted as input.
    QTest::keyClick(m_root->window.data(), Qt::Key_A, Qt::ControlModifier);
    m_root->type(QStringLiteral("-4a5"));
    QCOMPARE(field->property("text").toString(), QStringLiteral("45"));
    shoot(QStringLiteral("integer-dialog"));
    // The time's "saved" notice would otherwise stand before the refusal.
    m_root->snackBars()->clear();
    m_puts.clear();
    QVERIFY(clickItem(editor->findChild<QQuickItem *>(QStringLiteral("systemParameterSave"))));
    QTRY_COMPARE(m_root->snackBars()->text(), QStringLiteral("Nilai harus antara 0 dan 30."));
    // The 45 goes out as a JSON number and comes back with 422, and the store keeps its 1: the
    // range is enforced by the service, not by the dialog.
    QCOMPARE(m_puts, QStringList({ R"(/developer/system-parameters/group_start_min_days {"value":45} -> 422)" }));
    QCOMPARE(stored(QStringLiteral("group_start_min_days")), QJsonValue(1));
    shoot(QStringLiteral("integer-refused"));
    m_root->snackBars()->clear();
    // A dialog still closing takes the next click for itself.
    QTRY_VERIFY(!editor->property("visible").toBool());

    // An emptied integer field sends nothing.
    QVERIFY(clickItem(card(QStringLiteral("Minimal hari sebelum grup mulai"))));
    QTRY_VERIFY(editor->property("opened").toBool());
    QTRY_VERIFY(field->hasActiveFocus());
    QTest::keyClick(m_root->window.data(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(m_root->window.data(), Qt::Key_Backspace);
    QVERIFY(clickItem(editor->findChild<QQuickItem *>(QStringLiteral("systemParameterSave"))));
    QTRY_VERIFY(!editor->property("visible").toBool());
    // A request that must not happen cannot be waited for, so a stray PUT gets 50 ms to turn up.
    // The one entry counted below is the refused 45.
    QTest::qWait(50);
    QCOMPARE(m_puts.size(), 1);

    // A version is sent as text.
    QVERIFY(clickItem(card(QStringLiteral("Versi aplikasi minimal"))));
    QTRY_VERIFY(editor->property("opened").toBool());
    QTRY_VERIFY(field->hasActiveFocus());
    // The placeholder is a sample format and not the stored version. The field that dropped
    // letters for the integer now has to let 2.1.0 through whole.
    QCOMPARE(field->property("placeholderText").toString(), QStringLiteral("1.0.15"));
    QTest::keyClick(m_root->window.data(), Qt::Key_A, Qt::ControlModifier);
    m_root->type(QStringLiteral("2.1.0"));
    QVERIFY(clickItem(editor->findChild<QQuickItem *>(QStringLiteral("systemParameterSave"))));
    QTRY_COMPARE(stored(QStringLiteral("min_app_version")), QJsonValue(QStringLiteral("2.1.0")));
    // Only the last entry is compared because the refused 45 is still in the list. The quotes
    // around 2.1.0 show that it was sent as a string.
    QCOMPARE(m_puts.last(), QStringLiteral(R"(/developer/system-parameters/min_app_version {"value":"2.1.0"} -> 200)"));
    QTRY_COMPARE(m_root->snackBars()->text(), QString::fromUtf8(SystemParameterScreenState::savedText));
    shoot(QStringLiteral("saved"));
}

void TestSystemParameterScreen::memberIsRefused()
{
    m_tag = QStringLiteral("member");
    // Maria, member: the page makes no check of its own; the service refuses.
    openAs(1, QSize(900, 700), false);
    // The error item appears only after the refused list request has been answered, so it is
    // waited for; the absence of cards is checked after that.
    QTRY_VERIFY(m_root->item(QStringLiteral("systemParameterError"))->isVisible());
    QCOMPARE(m_root->item(QStringLiteral("systemParameterError"))->property("text").toString(), QStringLiteral("Forbidden"));
    QVERIFY(cards().isEmpty());
    shoot(QStringLiteral("refused"));

    // A change sent with her session anyway is refused with 403 and changes nothing.
    auto updating = []() -> QCoro::Task<QString> {
        // Success is returned as an empty string, so an update that goes through would fail the
        // comparison with Forbidden instead of passing unnoticed.
        try {
            auto sending = SystemParameterApi::instance()->update(QStringLiteral("registration_open"), false);
            co_await sending;
            co_return QString();
        } catch (const MessageException &failure) {
            co_return failure.message();
        }
    };
    auto outcome = updating();
    // Runs the event loop until the coroutine has finished, which lets the request and its reply
    // be handled while this function waits.
    const QString message = QCoro::waitFor(std::move(outcome));
    QCOMPARE(message, QStringLiteral("Forbidden"));
    QCOMPARE(m_puts, QStringList({ R"(/developer/system-parameters/registration_open {"value":false} -> 403)" }));
    QCOMPARE(stored(QStringLiteral("registration_open")), QJsonValue(true));
}

// The list comes back in another order while the edit dialog, then the time
// picker, is open: each value goes to the parameter it was asked for.
void TestSystemParameterScreen::listReloadedUnderAnOpenDialog()
{
    m_tag = QStringLiteral("reloaded");
    openAs(4, QSize(900, 700), false);
    QTRY_COMPARE(cards().size(), 5);
    auto *parameters = m_root->currentPage()->findChild<SystemParameterScreenState *>();
    QVERIFY(parameters);
    // From now on the service lists its parameters the other way round.
    m_server->setReplyOverride([this](const ApiRequest &request) -> std::optional<ApiReply> {
        // Returning nullopt leaves a request to the normal handling, so PUTs still reach the
        // store. Only the list itself is answered here.
        if (request.method != "GET" || request.path != QLatin1String("/developer/system-parameters"))
            return std::nullopt;
        // Prepending turns the order round: A, B, C becomes C, B, A. The list is read from the
        // store on each request, so saved values are included.
        QJsonArray reversed;
        for (const QJsonObject &parameter : m_server->store().systemParameters())
            reversed.prepend(parameter);
        return ApiReply::ok(reversed);
    });
    const auto firstLabel = [this] {
        const QList<QQuickItem *> shown = cards();
        return shown.isEmpty() ? QString() : shown.first()->property("modelData").toMap().value("label").toString();
    };
    // With five different parameters, turning the list round changes the first label, so this
    // value is enough to tell when the new order is on screen.
    const QString firstBefore = firstLabel();

    QVERIFY(clickItem(card(QStringLiteral("Minimal hari sebelum grup mulai"))));
    QObject *editor = m_root->currentPage()->findChild<QObject *>(QStringLiteral("systemParameterEditDialog"));
    QTRY_VERIFY(editor->property("opened").toBool());
    QQuickItem *field = editor->findChild<QQuickItem *>(QStringLiteral("systemParameterField"));
    QTRY_VERIFY(field->hasActiveFocus());
    parameters->reload();
    // Typing before the new order is shown would test nothing, so both the end of loading and the
    // changed first card are awaited.
    QTRY_VERIFY(!parameters->loading() && firstLabel() != firstBefore);
    QTRY_VERIFY(field->hasActiveFocus());
    QTest::keyClick(m_root->window.data(), Qt::Key_A, Qt::ControlModifier);
    m_root->type(QStringLiteral("3"));
    QVERIFY(clickItem(editor->findChild<QQuickItem *>(QStringLiteral("systemParameterSave"))));
    QTRY_COMPARE(stored(QStringLiteral("group_start_min_days")), QJsonValue(3));
    // The key in the path shows that the open dialog kept its parameter while the cards moved
    // beneath it.
    QCOMPARE(m_puts, QStringList({ R"(/developer/system-parameters/group_start_min_days {"value":3} -> 200)" }));
    QTRY_VERIFY(!editor->property("visible").toBool());

    // The time picker: the saved answer listed them in the service's order;
    // they turn round again while it is open.
    const QString firstNow = firstLabel();
    QVERIFY(clickItem(card(QStringLiteral("Jam pengingat harian"))));
    QObject *picker = m_root->currentPage()->findChild<QObject *>(QStringLiteral("timePickerDialog"));
    QTRY_VERIFY(picker->property("opened").toBool());
    parameters->reload();
    QTRY_VERIFY(!parameters->loading() && firstLabel() != firstNow);
    // A plain check instead of a wait: the reload must not have closed the picker.
    QVERIFY(picker->property("opened").toBool());
    QVERIFY(clickItem(picker->findChild<QQuickItem *>(QStringLiteral("timePickerSave"))));
    // The integer edit was the first PUT and this is the second. The time is saved unchanged, so
    // the store alone could not show that a request was made.
    QTRY_COMPARE(m_puts.size(), 2);
    QCOMPARE(m_puts.last(), QStringLiteral(R"(/developer/system-parameters/daily_reminder_time {"value":"05:30"} -> 200)"));
    // These neighbours still hold their loaded values; a time sent to the wrong parameter could
    // show up here.
    QCOMPARE(stored(QStringLiteral("registration_open")), QJsonValue(true));
    QCOMPARE(stored(QStringLiteral("min_app_version")), QJsonValue(QStringLiteral("1.0.0")));
}

// Starts a GUI application, which the window needs. The moc output is included below because the
// Q_OBJECT class is declared in this source and not in a header.
QTEST_MAIN(TestSystemParameterScreen)
#include "tst_system_parameter_screen.moc"
