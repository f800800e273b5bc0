#include "../signin/SignInRoot.h"

#include <QAccessible>
#include <ApiReply.h>
#include <ApiRequest.h>
#include <DevServer.h>

#include "features/group/data/ReadingDayEmoji.h"
#include "features/menu_bacaan/presentation/display/UkuranTampilanNotifier.h"

#include <QDir>
#include <QJsonArray>
#include <QRegularExpression>

/// The reading-menu page in the app's real root window against the
/// stand-in service: who may see it, moving a card with the keyboard and
/// with the mouse through the confirmation, and a store that the service
/// answers with another success status. Each state is also kept as a
/// picture.
class TestMenuBacaanPage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void onlyAdministrators_data();
    void onlyAdministrators();
    void keyboardMoveThroughTheDialog_data();
    void keyboardMoveThroughTheDialog();
    void mouseDragAskedAndDismissed();
    void otherSuccessStatusRestores();
    void cardMenuFromTheKeyboard();
    void openedEditorReloadsOnlyWhenItSaved();
    void iconFromTheKeyboard();
    void cardSizeFollowsTheSetting();

private:
    void openAs(int userId, const QSize &size = QSize(1280, 800), bool dark = false);
    void shoot(const QString &name);
    QQuickItem *card(int index) const;
    QStringList menuTexts() const;
    QObject *popup(const QString &objectName) const;
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    std::unique_ptr<DevServer> m_server;
    std::unique_ptr<SignInRoot> m_root;
    // Method and path joined by a space, such as "POST /admin/menu-readings/reorder", with the
    // JSON body. Filled in order of arrival by the observer set in init(), which leaves GET
    // requests out.
    QList<QPair<QString, QJsonObject>> m_sent;
    // Counts GET requests for the list itself; the path must match exactly, so requests below it
    // are not loads.
    int m_loads = 0;
    // Suffix that keeps the pictures of different data rows apart; empty for tests whose picture
    // names are already their own.
    QString m_tag;
};

// Runs before each data row. The service has to listen before its base URL is read for the app's
// environment, and the observer is set before the root exists, so that no request of the app is
// missed.
void TestMenuBacaanPage::init()
{
    m_server = std::make_unique<DevServer>();
    m_server->setRequestLog([](const QString &) {});
    QString error;
    QVERIFY2(m_server->loadData(DevServer::defaultDataPath(), &error), qPrintable(error));
    QVERIFY(m_server->listen() != 0);
    m_sent.clear();
    m_loads = 0;
    // Called for each request the service answers. The prefix test takes in the reorder path as
    // well as the icon path of a single reading, while the exact test above it counts list loads
    // alone.
    m_server->setRequestObserver([this](const ApiRequest &request, const ApiReply &) {
        if (request.path == QLatin1String("/admin/menu-readings") && request.method == "GET")
            ++m_loads;
        if (request.path.startsWith(QLatin1String("/admin/menu-readings")) && request.method != "GET")
            m_sent.append({ QString::fromLatin1(request.method) + QLatin1Char(' ') + request.path, request.json() });
    });
    m_root = std::make_unique<SignInRoot>(0);
    Clock::setSourceForTesting({});
    AppEnv::loadFromText(QStringLiteral("API_BASE_URL=") + m_server->baseUrl().toString());
    m_tag.clear();
}

void TestMenuBacaanPage::cleanup()
{
    // The root goes first, so that the app is gone before the service it sends requests to.
    m_root.reset();
    m_server.reset();
}

// Signs in with a session made directly in the service's store, then replaces the page stack with
// the reading menu. A failed check in here ends only this helper, and the calling test runs on to
// its next line.
void TestMenuBacaanPage::openAs(int userId, const QSize &size, bool dark)
{
    // The dereference needs an id that the loaded data contains; the tests use 1 to 4.
    const DemoUser user = *m_server->store().userById(userId);
    QVERIFY(m_root->openDashboard(m_server->store().createSession(userId), user.name, user.phone, user.role, size, dark));
    m_root->scope->get<AppNavigator>()->replaceAll(
            AppNavigator::pageUrl(QStringLiteral("features/menu_bacaan/presentation/MenuBacaanPage.qml")));
    QVERIFY(m_root->waitForPage(QStringLiteral("menuBacaanPage")));
    // The busy mark goes away after a refused load as well as after a good one, so a caller may
    // look at the error or at the list from here on.
    QTRY_VERIFY(!m_root->item(QStringLiteral("menuBacaanBusy"))->isVisible());
}

// Saves the window as name, dash, tag: "list" with the tag "compact-dark" becomes
// list-compact-dark.png, and "question" without a tag becomes question.png. A picture of the same
// name is overwritten.
void TestMenuBacaanPage::shoot(const QString &name)
{
    const QString folder = QStringLiteral(ARTEFACTS_DIR) + QStringLiteral("/menu_bacaan");
    QVERIFY(QDir().mkpath(folder));
    const QImage image = m_root->window->grabWindow();
    QVERIFY(image.save(folder + QStringLiteral("/%1%2.png").arg(name, m_tag.isEmpty() ? QString() : QLatin1Char('-') + m_tag)));
}

// Returns null when the list is not found or has no item for the index at that moment. Tests wait
// for a card with QTRY_VERIFY and look it up again after a change, because a pointer kept from
// before may belong to an item the list has replaced.
QQuickItem *TestMenuBacaanPage::card(int index) const
{
    auto *list = m_root->item(QStringLiteral("menuBacaanList"));
    if (!list)
        return nullptr;
    QQuickItem *found = nullptr;
    // The list view's C++ class is not part of Qt's public interface, so its method is called by
    // name.
    QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, found), Q_ARG(int, index));
    return found;
}

/// The menu texts of the first six cards, in order (all of them are on screen).
QStringList TestMenuBacaanPage::menuTexts() const
{
    QStringList texts;
    for (int i = 0; i < 6; ++i) {
        QQuickItem *item = card(i);
        // One missing card empties the whole result, so a half-built list is not taken for an
        // order. Two empty results would compare as equal, which is why the tests that compare
        // orders wait for card(5) first.
        if (!item)
            return {};
        auto *text = item->findChild<QQuickItem *>(QStringLiteral("menuBacaanCardText"));
        texts.append(text ? text->property("text").toString() : QString());
    }
    return texts;
}

// Returns a QObject because a Qt Quick Controls popup is not a QQuickItem itself. Null when there
// is no current page or nothing below it has that name.
QObject *TestMenuBacaanPage::popup(const QString &objectName) const
{
    return m_root->currentPage() ? m_root->currentPage()->findChild<QObject *>(objectName) : nullptr;
}

void TestMenuBacaanPage::press(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(m_root->window.data(), key, modifiers);
}

// The refusal covers the moderator too: of the four demo users, the service lets in the admin and
// the developer.
void TestMenuBacaanPage::onlyAdministrators_data()
{
    QTest::addColumn<int>("userId");
    QTest::addColumn<bool>("allowed");

    QTest::newRow("member") << 1 << false;
    QTest::newRow("moderator") << 2 << false;
    QTest::newRow("admin") << 3 << true;
    QTest::newRow("developer") << 4 << true;
}

void TestMenuBacaanPage::onlyAdministrators()
{
    QFETCH(int, userId);
    QFETCH(bool, allowed);

    // openAs() has already waited for the load to end, so the error's visibility can be compared
    // once, without retrying.
    openAs(userId);
    QQuickItem *error = m_root->item(QStringLiteral("menuBacaanError"));
    QVERIFY2(error->isVisible() == !allowed, qPrintable(error->property("text").toString()));
    if (allowed) {
        // The list may create its items a little after the busy mark has gone, hence the retry.
        QTRY_VERIFY(card(0));
        QVERIFY(!menuTexts().isEmpty());
        QCOMPARE(card(0)->findChild<QQuickItem *>(QStringLiteral("menuBacaanDayLabel"))->property("text").toString(),
                 QStringLiteral("Hari ke-1"));
    } else {
        QCOMPARE(error->property("text").toString(),
                 QStringLiteral("Terjadi kesalahan: server menjawab dengan status 403"));
        QVERIFY(!m_root->item(QStringLiteral("menuBacaanList"))->isVisible());
        // Set in this branch alone, giving refused-member.png and refused-moderator.png.
        m_tag = QString::fromLatin1(QTest::currentDataTag());
        shoot(QStringLiteral("refused"));
    }
    // The title belongs to the page and not to its content, so it is expected for refused users as
    // well.
    QCOMPARE(m_root->item(QStringLiteral("appBarTitle"))->property("text").toString(),
             QStringLiteral("Menu Bacaan & Prolog"));
}

void TestMenuBacaanPage::keyboardMoveThroughTheDialog_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("dark");

    QTest::newRow("wide-light") << QSize(1280, 800) << false;
    QTest::newRow("compact-dark") << QSize(420, 860) << true;
}

// Moves day 2 to day 3 with Ctrl+Down and accepts with Return, checking four stages in turn: the
// new order on screen, the request, the focus, and the order after the page is opened again.
void TestMenuBacaanPage::keyboardMoveThroughTheDialog()
{
    QFETCH(QSize, size);
    QFETCH(bool, dark);
    m_tag = QString::fromLatin1(QTest::currentDataTag());

    openAs(3, size, dark);
    QTRY_VERIFY(card(5));
    const QStringList before = menuTexts();
    shoot(QStringLiteral("list"));

    // A screen reader announces how the focused card moves.
    QAccessible::setActive(true);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(card(1));
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Description),
             QStringLiteral("Ctrl+Panah atas atau Ctrl+Panah bawah memindahkan bacaan; Enter atau Spasi membuka menu."));

    // Key events go to the item with the active focus, so a card must have it before the first
    // press. Down alone moves the focus from card to card; with Ctrl it moves the reading.
    card(0)->forceActiveFocus(Qt::TabFocusReason);
    press(Qt::Key_Down);
    QTRY_VERIFY(card(1)->hasActiveFocus());
    press(Qt::Key_Down, Qt::ControlModifier);

    QObject *dialog = popup(QStringLiteral("menuMoveDialog"));
    QTRY_VERIFY(dialog->property("opened").toBool());
    QCOMPARE(dialog->property("title").toString(), QStringLiteral("Konfirmasi Pindah"));
    QCOMPARE(dialog->property("question").toString(),
             QStringLiteral("Apakah Anda yakin mau memindahkan bacaan tersebut dari Hari ke-2 ke Hari ke-3?"));
    // Already moved on screen while the question stands.
    QStringList moved = before;
    // Indexes 1 and 2 are days 2 and 3: a move by one place is a swap of neighbours.
    moved.swapItemsAt(1, 2);
    QCOMPARE(menuTexts().mid(0, 3), moved.mid(0, 3));
    shoot(QStringLiteral("question"));
    // The new order is on screen only; the service hears of it after the answer.
    QVERIFY(m_sent.isEmpty());

    // "Ya, Pindahkan" has the focus.
    press(Qt::Key_Return);
    QTRY_COMPARE(m_sent.size(), 1);
    QCOMPARE(m_sent.at(0).first, QStringLiteral("POST /admin/menu-readings/reorder"));
    const QJsonArray readings = m_sent.at(0).second.value("readings").toArray();
    // The request carries the complete list and not just the two readings that changed places,
    // with days numbered from 1 without gaps in the order sent.
    QCOMPARE(readings.size(), m_root->item(QStringLiteral("menuBacaanList"))->property("count").toInt());
    for (int i = 0; i < readings.size(); ++i)
        QCOMPARE(readings.at(i).toObject().value("day").toInt(), i + 1);
    QTRY_COMPARE(m_root->snackBars()->text(), QStringLiteral("Berhasil menyimpan perubahan urutan ke database"));
    // The state reports "loading" while the order is stored, so the cards may be gone for a moment
    // and are waited for again.
    QTRY_VERIFY(card(2));
    QCOMPARE(menuTexts(), moved);
    // The moved card keeps the focus, at its new place.
    QTRY_VERIFY(card(2)->hasActiveFocus());

    // The service keeps the new order.
    m_root->scope->get<AppNavigator>()->replaceAll(
            AppNavigator::pageUrl(QStringLiteral("features/menu_bacaan/presentation/MenuBacaanPage.qml")));
    QVERIFY(m_root->waitForPage(QStringLiteral("menuBacaanPage")));
    QTRY_VERIFY(card(2));
    QCOMPARE(menuTexts(), moved);
}

// Drags the fifth card to the top with real mouse events, then cancels: the order on screen must
// go back and the service must not hear of it.
void TestMenuBacaanPage::mouseDragAskedAndDismissed()
{
    openAs(3, QSize(1280, 900));
    QTRY_VERIFY(card(5));
    const QStringList before = menuTexts();

    // Card 5's handle, pulled up over the first card's upper half.
    auto *handle = card(4)->findChild<QQuickItem *>(QStringLiteral("menuBacaanDragHandle"));
    QVERIFY(handle);
    // Mouse events take window coordinates, so the handle's centre is mapped from the item to the
    // scene.
    const QPoint start = handle->mapToScene(QPointF(handle->width() / 2, handle->height() / 2)).toPoint();
    auto *firstBox = card(0)->findChild<QQuickItem *>(QStringLiteral("menuBacaanCardBox"));
    // Two pixels below the top edge of the first card's box is within its upper half, which means
    // a drop before that card. The x stays that of the handle, so the drag is straight up.
    const QPoint target(start.x(), int(firstBox->mapToScene(QPointF(0, 2)).y()));
    QTest::mousePress(m_root->window.data(), Qt::LeftButton, Qt::NoModifier, start);
    // Moves in tenths of the way, as a hand would, instead of one jump; with a target 400 pixels
    // up, the pointer goes 40 pixels a step. Step 10 lands exactly on the target.
    for (int step = 1; step <= 10; ++step)
        QTest::mouseMove(m_root->window.data(), start + (target - start) * step / 10);
    // Has to be checked before the release, while the drag is still going on.
    QVERIFY(m_root->item(QStringLiteral("menuBacaanDropMark"))->isVisible());
    shoot(QStringLiteral("dragging"));
    QTest::mouseRelease(m_root->window.data(), Qt::LeftButton, Qt::NoModifier, target);

    QObject *dialog = popup(QStringLiteral("menuMoveDialog"));
    QTRY_VERIFY(dialog->property("opened").toBool());
    QCOMPARE(dialog->property("question").toString(),
             QStringLiteral("Apakah Anda yakin mau memindahkan bacaan tersebut dari Hari ke-5 ke Hari ke-1?"));
    QTRY_VERIFY(card(4));
    QCOMPARE(menuTexts().value(0), before.value(4));

    QVERIFY(m_root->click(QStringLiteral("menuMoveCancel")));
    QTRY_VERIFY(!dialog->property("visible").toBool());
    QTRY_VERIFY(card(4));
    QCOMPARE(menuTexts(), before);
    // Gives a request sent by mistake the time to reach the service before the list of requests is
    // found empty.
    QTest::qWait(50);
    QVERIFY(m_sent.isEmpty());
}

// A 202 counts as success in HTTP, but the page takes only 200 as stored. The order must return to
// what it was, and the focus to the card's old place.
void TestMenuBacaanPage::otherSuccessStatusRestores()
{
    // Answers the reorder request alone; for others the empty optional leaves the service to reply
    // itself, so the list still loads.
    m_server->setReplyOverride([](const ApiRequest &request) -> std::optional<ApiReply> {
        if (request.method == "POST" && request.path == QLatin1String("/admin/menu-readings/reorder"))
            return ApiReply::plain(QJsonObject { { "message", "Diterima" } }, 202);
        return std::nullopt;
    });
    openAs(4);
    QTRY_VERIFY(card(5));
    const QStringList before = menuTexts();
    card(3)->forceActiveFocus(Qt::TabFocusReason);
    press(Qt::Key_Up, Qt::ControlModifier);
    QObject *dialog = popup(QStringLiteral("menuMoveDialog"));
    QTRY_VERIFY(dialog->property("opened").toBool());
    QCOMPARE(dialog->property("question").toString(),
             QStringLiteral("Apakah Anda yakin mau memindahkan bacaan tersebut dari Hari ke-4 ke Hari ke-3?"));
    QVERIFY(m_root->click(QStringLiteral("menuMoveAccept")));
    QTRY_COMPARE(m_root->snackBars()->text(), QStringLiteral("Gagal menyimpan perubahan: 202"));
    QTRY_VERIFY(card(3));
    QCOMPARE(menuTexts(), before);
    QTRY_VERIFY(card(3)->hasActiveFocus());
}

// Space opens the focused card's menu, Escape closes it and hands the focus back to the card, and
// Tab goes on from there to the emoji.
void TestMenuBacaanPage::cardMenuFromTheKeyboard()
{
    openAs(3);
    QTRY_VERIFY(card(0));
    card(0)->forceActiveFocus(Qt::TabFocusReason);
    press(Qt::Key_Space);
    QObject *menu = popup(QStringLiteral("menuBacaanCardMenu"));
    QTRY_VERIFY(menu->property("opened").toBool());
    auto *edit = menu->findChild<QQuickItem *>(QStringLiteral("cardMenuEditReading"));
    auto *prologue = menu->findChild<QQuickItem *>(QStringLiteral("cardMenuEditPrologue"));
    QCOMPARE(edit->property("text").toString(), QStringLiteral("Ubah Menu Bacaan"));
    // Which of the two texts is right depends on whether day 1 has a prologue in the loaded data,
    // so both are accepted.
    QVERIFY(prologue->property("text").toString() == QLatin1String("Ubah Prolog")
            || prologue->property("text").toString() == QLatin1String("Tambah Prolog"));
    shoot(QStringLiteral("card-menu"));
    press(Qt::Key_Escape);
    QTRY_VERIFY(!menu->property("visible").toBool());
    QTRY_VERIFY(card(0)->hasActiveFocus());

    // Tab reaches the card's emoji; Enter there asks for the icon sheet.
    press(Qt::Key_Tab);
    auto *emoji = card(0)->findChild<QQuickItem *>(QStringLiteral("menuBacaanEmoji"));
    QTRY_VERIFY(emoji->hasActiveFocus());
}

// The prologue editor opened from a card's menu: closed with "Batalkan" it
// answers nothing and the list stays as loaded; saved, it answers true and
// the list loads again, showing the day's new prologue.
void TestMenuBacaanPage::openedEditorReloadsOnlyWhenItSaved()
{
    openAs(3);
    // Day 2 has no prologue yet.
    QTRY_VERIFY(card(1));
    QCOMPARE(m_loads, 1);
    // Looks the card up on each call, since a reload may replace it. A card that is not there
    // counts as one without a picture, so the wait at the end simply tries again.
    const auto prologuePicture = [this] {
        QQuickItem *second = card(1);
        QQuickItem *picture = second ? second->findChild<QQuickItem *>(QStringLiteral("menuBacaanCardPrologue")) : nullptr;
        return picture && picture->isVisible();
    };
    QVERIFY(!prologuePicture());

    // Cancel has to come first: it leaves day 2 without a prologue, so the entry still reads
    // "Tambah Prolog" in the second round. After a save it would not.
    for (const QString &leave : { QStringLiteral("prologCancel"), QStringLiteral("prologSave") }) {
        card(1)->forceActiveFocus(Qt::TabFocusReason);
        press(Qt::Key_Space);
        QObject *menu = popup(QStringLiteral("menuBacaanCardMenu"));
        QTRY_VERIFY(menu->property("opened").toBool());
        auto *prologue = menu->findChild<QQuickItem *>(QStringLiteral("cardMenuEditPrologue"));
        QCOMPARE(prologue->property("text").toString(), QStringLiteral("Tambah Prolog"));
        const QPointF centre = prologue->mapToScene(QPointF(prologue->width() / 2, prologue->height() / 2));
        QTest::mouseClick(m_root->window.data(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        QVERIFY(m_root->waitForPage(QStringLiteral("prologBacaanPage")));
        if (leave == QLatin1String("prologSave")) {
            m_root->item(QStringLiteral("prologEditor"))->forceActiveFocus();
            m_root->type(QStringLiteral("Damai"));
        }
        QVERIFY(m_root->click(leave));
        QVERIFY(m_root->waitForPage(QStringLiteral("menuBacaanPage")));
    }
    // Only the save loaded the list again: the picture shows once it has,
    // and by then a reload after "Batalkan" would have been counted too.
    QTRY_VERIFY(prologuePicture());
    QCOMPARE(m_loads, 2);
}

// Picks an icon with the arrow keys and Return, then goes back to the default. Both changes are
// checked in the request and on the card.
void TestMenuBacaanPage::iconFromTheKeyboard()
{
    openAs(3);
    QTRY_VERIFY(card(0));
    // Reads the emoji from the data the card was given, and an empty string while there is no
    // card, so that it can be used in retrying checks.
    auto shownEmoji = [this]() -> QString {
        QQuickItem *item = card(0);
        if (!item)
            return QString();
        const QVariantMap data = item->property("modelData").toMap();
        return data.value(QStringLiteral("emoji")).toString();
    };
    const QString before = shownEmoji();

    card(0)->findChild<QQuickItem *>(QStringLiteral("menuBacaanEmoji"))->forceActiveFocus(Qt::TabFocusReason);
    press(Qt::Key_Return);
    QObject *sheet = popup(QStringLiteral("iconPickerSheet"));
    QTRY_VERIFY(sheet->property("opened").toBool());
    shoot(QStringLiteral("icon-sheet"));
    // The strip starts at the current emoji; the next one is another.
    press(Qt::Key_Right);
    press(Qt::Key_Return);
    QTRY_COMPARE(m_sent.size(), 1);
    // The reading's id stands between these two parts and is left open, as it comes from the
    // loaded data.
    QVERIFY(m_sent.at(0).first.startsWith(QLatin1String("PUT /admin/menu-readings/")));
    QVERIFY(m_sent.at(0).first.endsWith(QLatin1String("/icon")));
    const QString chosen = m_sent.at(0).second.value("icon").toString();
    QVERIFY(!chosen.isEmpty());
    QVERIFY(chosen != before);
    QTRY_COMPARE(shownEmoji(), chosen);
    // The same sheet object is opened again below. Without waiting for it to close, the next check
    // of "opened" could pass on this first showing.
    QTRY_VERIFY(!sheet->property("visible").toBool());
    QTRY_VERIFY(card(0)->hasActiveFocus());

    // Now a custom icon: the way back to the day's default sends null.
    card(0)->findChild<QQuickItem *>(QStringLiteral("menuBacaanEmoji"))->forceActiveFocus(Qt::TabFocusReason);
    press(Qt::Key_Space);
    QTRY_VERIFY(sheet->property("opened").toBool());
    auto *reset = sheet->findChild<QQuickItem *>(QStringLiteral("iconPickerDefaultButton"));
    QVERIFY(reset && reset->isVisible());
    // Raises the button's clicked signal by name, so the button need not be scrolled into view or
    // hit with the pointer.
    QMetaObject::invokeMethod(reset, "clicked");
    QTRY_COMPARE(m_sent.size(), 2);
    // The key must be there with the value null; an empty object would not be equal.
    QCOMPARE(m_sent.at(1).second, QJsonObject({ { "icon", QJsonValue::Null } }));
    QTRY_COMPARE(shownEmoji(), reading_day_emoji::readingDayEmoji(1));
}

void TestMenuBacaanPage::cardSizeFollowsTheSetting()
{
    // Keeps this picture, list-besar.png, apart from the "list" pictures of the keyboard test.
    m_tag = QStringLiteral("besar");
    openAs(3, QSize(420, 860));
    QTRY_VERIFY(card(0));
    // Gives -1 while there is no card or text, a value no expected size has, so a retrying check
    // keeps waiting.
    auto textSize = [this] {
        QQuickItem *item = card(0);
        auto *text = item ? item->findChild<QQuickItem *>(QStringLiteral("menuBacaanCardText")) : nullptr;
        return text ? text->property("font").value<QFont>().pixelSize() : -1;
    };
    QCOMPARE(textSize(), 14);
    // Chosen on the display settings page: the cards change without a reload.
    m_root->scope->get<UkuranTampilanNotifier>()->setUkuran(UkuranTampilanNotifier::besar);
    QTRY_COMPARE(textSize(), 18);
    auto *box = card(0)->findChild<QQuickItem *>(QStringLiteral("menuBacaanCardBox"));
    auto *handle = card(0)->findChild<QQuickItem *>(QStringLiteral("menuBacaanDragHandle"));
    QCOMPARE(handle->property("size").toReal(), 28.0);
    // Compact window: the full 16 above and below the row.
    QVERIFY(box->height() >= handle->height() + 32);
    shoot(QStringLiteral("list"));
    m_root->scope->get<UkuranTampilanNotifier>()->setUkuran(UkuranTampilanNotifier::kecil);
}

// The class with Q_OBJECT is defined in this .cpp file, so the generated .moc has to be included
// after it for the test to link.
QTEST_MAIN(TestMenuBacaanPage)
#include "tst_menu_bacaan_page.moc"
