#include "../signin/SignInRoot.h"

#include <DevServer.h>

#include <QDir>
#include <QRegularExpression>
#include <QtQuickTest/quicktest.h>

/// The introduction texts page and its editor in the app's real root window
/// against the stand-in service, used from the keyboard and the mouse: a
/// new text is written and listed, a card opens the editor, leaving it
/// without a save loads nothing, a deletion asks first and goes out only on
/// "Ya, Hapus", and a member sees the service's refusal. Each state is also
/// kept as a picture, in light and dark, compact and wide.
class TestKataPengantarPages : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void writeOpenAndDelete_data();
    void writeOpenAndDelete();
    void memberSeesTheRefusal();
    void longStoredTitleOpensWhole();

private:
    // Has to run before openList(), which uses the page stack and the signed-in session. A failed
    // QVERIFY inside a helper returns from that helper alone, so the calling test goes on to its
    // next line.
    void openAs(int userId, const QSize &size, bool dark);
    void openList();
    void shoot(const QString &name);
    QList<QQuickItem *> visible(const QString &objectName) const;
    QStringList cardTitles() const;
    QQuickItem *titleLabel(const QString &title) const;
    void clickItem(QQuickItem *item) const;
    // Matches the whole entry, status included: "GET /admin/kata-pengantars 200" counts neither a
    // 403 on the same path nor a path with an id behind it.
    int countOf(const QString &call) const { return int(m_calls.count(call)); }
    // Gives a null string before the first message, so a polling comparison can start early and
    // simply try again.
    QString lastMessage() const { return m_messages.isEmpty() ? QString() : m_messages.last(); }

    // Declared before the window, so even without cleanup() it would be destroyed after it.
    std::unique_ptr<DevServer> m_server;
    std::unique_ptr<SignInRoot> m_root;
    // Entries read "METHOD path status", in the order the server answered. m_bodies grows in step
    // with it, so one index fits both.
    QStringList m_calls;
    QList<QByteArray> m_bodies;
    QStringList m_messages;
    // Ends the file name of every picture; a test sets it before its first shoot().
    QString m_tag;
};

namespace {

// An upper limit in milliseconds, not a delay: the polling macros go on as soon as their condition
// holds.
constexpr int kWaitMs = 15000;
const QString kListPage = QStringLiteral("features/menu_bacaan/presentation/kata_pengantar/KataPengantarPage.qml");

// Items made by a repeater hang in the item tree only, not the object tree.
void collectVisible(QQuickItem *item, const QString &objectName, QList<QQuickItem *> *found)
{
    // isVisible() is already false for an item under a hidden parent, so leaving the whole branch
    // out loses nothing.
    if (!item->isVisible())
        return;
    // A trailing '*' asks for a prefix: "kataPengantarCard:*" would take "kataPengantarCard:0" and
    // "kataPengantarCard:12". Without it the name must be equal.
    if (item->objectName() == objectName || (objectName.endsWith(QLatin1Char('*'))
                                             && item->objectName().startsWith(objectName.chopped(1))))
        found->append(item);
    // A matching item is still searched below, so results come parent first and then in child
    // order. The card titles rely on this order.
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children)
        collectVisible(child, objectName, found);
}

} // namespace

void TestKataPengantarPages::init()
{
    // Qt Test uses one object for all tests and data rows, so records of the previous run would
    // otherwise spoil the counts.
    m_calls.clear();
    m_bodies.clear();
    m_messages.clear();
    // A server per run, with the data read again, keeps texts added or deleted by one run out of
    // the next.
    m_server = std::make_unique<DevServer>();
    m_server->setRequestLog([](const QString &) {});
    QString error;
    QVERIFY2(m_server->loadData(DevServer::defaultDataPath(), &error), qPrintable(error));
    // Zero counts as a failed start. Listening comes before baseUrl() is read below, since the app
    // needs the address actually in use.
    QVERIFY(m_server->listen() != 0);
    m_server->setRequestObserver([this](const ApiRequest &request, const ApiReply &reply) {
        // Requests for other paths are left out, so a test can compare the complete call list.
        // Paths with an id, as in a deletion, pass the filter too.
        if (!request.path.startsWith(QLatin1String("/admin/kata-pengantars")))
            return;
        m_calls.append(QString::fromLatin1(request.method) + QLatin1Char(' ') + request.path + QLatin1Char(' ')
                       + QString::number(reply.status));
        m_bodies.append(request.body);
    });
    m_root = std::make_unique<SignInRoot>(0);
    Clock::setSourceForTesting({});
    AppEnv::loadFromText(QStringLiteral("API_BASE_URL=") + m_server->baseUrl().toString());
}

void TestKataPengantarPages::cleanup()
{
    // The window goes first, so the app is gone before the server it talks to.
    m_root.reset();
    m_server.reset();
}

void TestKataPengantarPages::openAs(int userId, const QSize &size, bool dark)
{
    // The result is dereferenced at once, so userId has to exist in the loaded data.
    const DemoUser user = *m_server->store().userById(userId);
    // The session is made straight in the store and handed to the dashboard, so no sign-in screen
    // is passed through.
    QVERIFY(m_root->openDashboard(m_server->store().createSession(userId), user.name, user.phone, user.role, size,
                                  dark));
    SnackBarHost *host = m_root->snackBars();
    // The signal alone does not mean that a message is up, so the text is taken only while the
    // host is showing one. Messages from before this connection are not recorded.
    connect(host, &SnackBarHost::currentChanged, this, [this, host] {
        if (host->showing())
            m_messages.append(host->text());
    });
}

void TestKataPengantarPages::openList()
{
    m_root->scope->get<AppNavigator>()->push(AppNavigator::pageUrl(kListPage));
    QVERIFY(m_root->waitForPage(QStringLiteral("kataPengantarPage")));
    // Any of the three outcomes ends the wait, an error included. The caller still has to check
    // which one it got.
    QTRY_VERIFY_WITH_TIMEOUT(!visible(QStringLiteral("kataPengantarList")).isEmpty()
                                     || !visible(QStringLiteral("kataPengantarEmpty")).isEmpty()
                                     || !visible(QStringLiteral("kataPengantarError")).isEmpty(),
                             kWaitMs);
}

void TestKataPengantarPages::shoot(const QString &name)
{
    // With m_tag "wide-light", shoot("list") writes kata_pengantar/list-wide-light.png. mkpath()
    // also succeeds when the folder is already there.
    const QString folder = QStringLiteral(ARTEFACTS_DIR) + QStringLiteral("/kata_pengantar");
    QVERIFY(QDir().mkpath(folder));
    const QImage image = m_root->window->grabWindow();
    QVERIFY(image.save(folder + QStringLiteral("/%1-%2.png").arg(name, m_tag)));
}

QList<QQuickItem *> TestKataPengantarPages::visible(const QString &objectName) const
{
    QList<QQuickItem *> found;
    if (m_root->currentPage())
        collectVisible(m_root->currentPage(), objectName, &found);
    // The second walk adds what the window shows outside the current page.
    if (m_root->window)
        collectVisible(m_root->window->contentItem(), objectName, &found);
    // The page lies inside the window's content too: each item once.
    QList<QQuickItem *> unique;
    // Keeps the first find of each item, so the order of the walk survives and at(1) or first()
    // mean what they say.
    for (QQuickItem *item : std::as_const(found)) {
        if (!unique.contains(item))
            unique.append(item);
    }
    return unique;
}

QStringList TestKataPengantarPages::cardTitles() const
{
    QStringList titles;
    const QList<QQuickItem *> labels = visible(QStringLiteral("kataPengantarTitle"));
    for (QQuickItem *label : labels)
        titles.append(label->property("text").toString());
    return titles;
}

// Returns the first label with exactly this text, or null while there is none, which lets a caller
// poll it.
QQuickItem *TestKataPengantarPages::titleLabel(const QString &title) const
{
    const QList<QQuickItem *> labels = visible(QStringLiteral("kataPengantarTitle"));
    for (QQuickItem *label : labels) {
        if (label->property("text").toString() == title)
            return label;
    }
    return nullptr;
}

void TestKataPengantarPages::clickItem(QQuickItem *item) const
{
    // Where the user clicks is where the last frame showed the item: new cards
    // stand on each other until their column is laid out.
    QVERIFY(QQuickTest::qWaitForPolish(m_root->window.data()));
    // Scene coordinates are the window's own, which mouseClick() expects. An item of 200 by 80 at
    // (10, 300) is clicked at (110, 340). The item must not be null.
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(m_root->window.data(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

void TestKataPengantarPages::writeOpenAndDelete_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("dark");

    // The row name becomes m_tag, so each row writes its own set of pictures.
    QTest::newRow("wide-light") << QSize(1400, 900) << false;
    QTest::newRow("compact-dark") << QSize(420, 860) << true;
}

// One continuous story in which each step builds on the one before. Successful list loads total 1
// after opening, 2 after the save and 3 after the deletion; the steps between must leave the total
// alone.
void TestKataPengantarPages::writeOpenAndDelete()
{
    QFETCH(QSize, size);
    QFETCH(bool, dark);
    m_tag = QString::fromLatin1(QTest::currentDataTag());

    // A text whose title and content run long: two lines of title and four
    // of preview at most.
    DemoMenu::Introduction longText;
    longText.title = QStringLiteral("Tata Tertib Komunitas OVL untuk semua anggota kelompok baca yang baru "
                                    "bergabung dan yang sudah lama membaca bersama setiap hari");
    longText.daysBefore = 30;
    longText.content = QStringLiteral("<b>Selamat datang</b> di komunitas. ").repeated(12);
    m_server->store().menu().addIntroduction(longText);

    // Ruth, admin.
    openAs(3, size, dark);
    openList();
    QCOMPARE(countOf(QStringLiteral("GET /admin/kata-pengantars 200")), 1);
    // Kept for the end, where the deletion must bring back exactly these titles in this order.
    const QStringList before = cardTitles();
    shoot(QStringLiteral("list"));

    // "+" opens an empty editor.
    QVERIFY(m_root->click(QStringLiteral("kataPengantarAdd")));
    QVERIFY(m_root->waitForPage(QStringLiteral("tambahKataPengantarPage")));
    QCOMPARE(m_root->item(QStringLiteral("kataPengantarIcon"))->property("text").toString(),
             QString::fromUtf8("\U0001F4D6"));
    QVERIFY(m_root->item(QStringLiteral("kataPengantarDelete"))->isVisible() == false);

    // type() sends keys to whatever has the focus, so each field is clicked first.
    QVERIFY(m_root->click(QStringLiteral("kataPengantarTitleField")));
    m_root->type(QStringLiteral("Salam Pembuka"));
    // "31" cannot be typed: the field keeps "3".
    QVERIFY(m_root->click(QStringLiteral("kataPengantarScheduleField")));
    m_root->type(QStringLiteral("31"));
    QCOMPARE(m_root->item(QStringLiteral("kataPengantarScheduleField"))->property("text").toString(),
             QStringLiteral("3"));
    // Without content nothing is sent.
    QVERIFY(m_root->click(QStringLiteral("kataPengantarSave")));
    QTRY_COMPARE_WITH_TIMEOUT(lastMessage(), QStringLiteral("Judul, jadwal kirim, dan isi tidak boleh kosong"), kWaitMs);
    QVERIFY(m_root->click(QStringLiteral("kataPengantarContentField")));
    m_root->type(QStringLiteral("Selamat datang"));
    // The icon sheet: the second recommended emoji.
    QVERIFY(m_root->click(QStringLiteral("kataPengantarIconRow")));
    // At least two cells are needed, because at(1) is read below.
    QTRY_VERIFY_WITH_TIMEOUT(visible(QStringLiteral("iconPickerCell")).size() > 1, kWaitMs);
    // The button for the default icon is absent while the default is still chosen; it is expected
    // further down, once another icon is stored.
    QVERIFY(visible(QStringLiteral("iconPickerDefaultButton")).isEmpty());
    shoot(QStringLiteral("icon-sheet"));
    clickItem(visible(QStringLiteral("iconPickerCell")).at(1));
    // Waits until the sheet is gone, so that it neither covers the next picture nor takes the next
    // click.
    QTRY_VERIFY_WITH_TIMEOUT(visible(QStringLiteral("iconPickerCell")).isEmpty(), kWaitMs);
    QCOMPARE(m_root->item(QStringLiteral("kataPengantarIcon"))->property("text").toString(),
             QString::fromUtf8("\u2728"));
    shoot(QStringLiteral("editor-new"));
    QVERIFY(m_root->click(QStringLiteral("kataPengantarSave")));
    QVERIFY(m_root->waitForPage(QStringLiteral("kataPengantarPage"), kWaitMs));
    QTRY_COMPARE_WITH_TIMEOUT(lastMessage(), QStringLiteral("Berhasil menyimpan kata pengantar"), kWaitMs);
    QCOMPARE(countOf(QStringLiteral("POST /admin/kata-pengantars 201")), 1);
    // The count checked above guarantees that indexOf() finds an entry. Bytes are compared, so key
    // order, the number 3 without quotes and the emoji as plain UTF-8 all matter.
    QCOMPARE(m_bodies.at(m_calls.indexOf(QStringLiteral("POST /admin/kata-pengantars 201"))),
             QByteArray(R"({"menu_id":1,"title":"Salam Pembuka","days_before":3,"content":"Selamat datang","icon":"✨"})"));
    // The list loads again and shows the new text.
    QTRY_COMPARE_WITH_TIMEOUT(countOf(QStringLiteral("GET /admin/kata-pengantars 200")), 2, kWaitMs);
    // The server notes its reply before the app has rebuilt the cards, so the cards need a wait of
    // their own.
    QTRY_COMPARE_WITH_TIMEOUT(cardTitles().size(), before.size() + 1, kWaitMs);
    // The place among the titles serves as the number in the card's object name: the third title
    // belongs to "kataPengantarCard:2".
    const int index = int(cardTitles().indexOf(QStringLiteral("Salam Pembuka")));
    QVERIFY(index >= 0);

    // A card is reached with Tab and opened with Enter; leaving the editor
    // with the back arrow loads nothing.
    QQuickItem *card = nullptr;
    // Other controls may come first in the Tab order, so it is walked until the card has the
    // focus. The limit of 40 turns an unreachable card into a failure instead of an endless loop.
    for (int i = 0; i < 40 && !card; ++i) {
        QTest::keyClick(m_root->window.data(), Qt::Key_Tab);
        QQuickItem *focused = m_root->window->activeFocusItem();
        if (focused && focused->objectName() == QStringLiteral("kataPengantarCard:%1").arg(index))
            card = focused;
    }
    QVERIFY2(card, "no card takes the keyboard focus");
    QTest::keyClick(m_root->window.data(), Qt::Key_Return);
    QVERIFY(m_root->waitForPage(QStringLiteral("tambahKataPengantarPage")));
    QCOMPARE(m_root->item(QStringLiteral("kataPengantarTitleField"))->property("text").toString(),
             QStringLiteral("Salam Pembuka"));
    QCOMPARE(m_root->item(QStringLiteral("kataPengantarScheduleField"))->property("text").toString(),
             QStringLiteral("3"));
    shoot(QStringLiteral("editor-existing"));
    QVERIFY(m_root->click(QStringLiteral("kataPengantarEditorBack")));
    QVERIFY(m_root->waitForPage(QStringLiteral("kataPengantarPage")));
    // Opened again with Space, left with "Batalkan".
    card->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(m_root->window.data(), Qt::Key_Space);
    QVERIFY(m_root->waitForPage(QStringLiteral("tambahKataPengantarPage")));
    // Back to the default icon, then left without saving.
    QCOMPARE(m_root->item(QStringLiteral("kataPengantarIcon"))->property("text").toString(),
             QString::fromUtf8("\u2728"));
    QVERIFY(m_root->click(QStringLiteral("kataPengantarIconRow")));
    QTRY_VERIFY_WITH_TIMEOUT(!visible(QStringLiteral("iconPickerDefaultButton")).isEmpty(), kWaitMs);
    clickItem(visible(QStringLiteral("iconPickerDefaultButton")).first());
    QTRY_VERIFY_WITH_TIMEOUT(visible(QStringLiteral("iconPickerCell")).isEmpty(), kWaitMs);
    QCOMPARE(m_root->item(QStringLiteral("kataPengantarIcon"))->property("text").toString(),
             QString::fromUtf8("\U0001F4D6"));
    QVERIFY(m_root->click(QStringLiteral("kataPengantarCancel")));
    QVERIFY(m_root->waitForPage(QStringLiteral("kataPengantarPage")));
    QCOMPARE(countOf(QStringLiteral("GET /admin/kata-pengantars 200")), 2);

    // "Hapus" asks first; "Batal" and Escape send nothing.
    clickItem(card);
    QVERIFY(m_root->waitForPage(QStringLiteral("tambahKataPengantarPage")));
    // Looked up once the editor has come, as the dialog belongs to that page. Its state is then
    // read through properties.
    QObject *dialog = m_root->currentPage()->findChild<QObject *>(QStringLiteral("kataPengantarDeleteDialog"));
    QVERIFY(dialog);
    QVERIFY(m_root->click(QStringLiteral("kataPengantarDelete")));
    QTRY_VERIFY(dialog->property("opened").toBool());
    shoot(QStringLiteral("delete-question"));
    QVERIFY(m_root->click(QStringLiteral("confirmCancel")));
    // Closing is awaited before "Hapus" is clicked again, since an open dialog would be in the
    // way.
    QTRY_VERIFY(!dialog->property("visible").toBool());
    QVERIFY(m_root->click(QStringLiteral("kataPengantarDelete")));
    QTRY_VERIFY(dialog->property("opened").toBool());
    QTest::keyClick(m_root->window.data(), Qt::Key_Escape);
    QTRY_VERIFY(!dialog->property("visible").toBool());
    // Looks for the method alone, so a deletion the server had refused would count too.
    QCOMPARE(m_calls.filter(QStringLiteral("DELETE")).size(), 0);
    // Escape has to close the question and leave the editor itself open.
    QCOMPARE(m_root->currentName(), QStringLiteral("tambahKataPengantarPage"));

    // Neither leaving the editor above loaded the list again.
    QCOMPARE(countOf(QStringLiteral("GET /admin/kata-pengantars 200")), 2);

    QVERIFY(m_root->click(QStringLiteral("kataPengantarDelete")));
    QTRY_VERIFY(dialog->property("opened").toBool());
    QVERIFY(m_root->click(QStringLiteral("confirmDelete")));
    QVERIFY(m_root->waitForPage(QStringLiteral("kataPengantarPage"), kWaitMs));
    QTRY_COMPARE_WITH_TIMEOUT(lastMessage(), QStringLiteral("Berhasil menghapus kata pengantar"), kWaitMs);
    // The server chose the id, so a pattern stands in for it. The anchors demand the whole entry,
    // with status 200.
    QCOMPARE(m_calls.filter(QRegularExpression(QStringLiteral("^DELETE /admin/kata-pengantars/\\d+ 200$"))).size(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(countOf(QStringLiteral("GET /admin/kata-pengantars 200")), 3, kWaitMs);
    // Comparing the full list shows that the new text went and the others stayed, which a count
    // could not tell.
    QTRY_COMPARE_WITH_TIMEOUT(cardTitles(), before, kWaitMs);
}

void TestKataPengantarPages::memberSeesTheRefusal()
{
    m_tag = QStringLiteral("wide-light");
    // Maria, member.
    openAs(1, QSize(1000, 700), false);
    openList();
    QTRY_VERIFY_WITH_TIMEOUT(!visible(QStringLiteral("kataPengantarError")).isEmpty(), kWaitMs);
    // The expected text is built from baseUrl(), since the address belongs to this run's server.
    QCOMPARE(visible(QStringLiteral("kataPengantarError")).first()->property("text").toString(),
             QStringLiteral("Tidak dapat terhubung ke server.\nAPI: ") + m_server->baseUrl().toString()
                     + QStringLiteral("\nError: server menjawab dengan status 403"));
    // The whole list is compared, so a second attempt after the refusal would fail here.
    QCOMPARE(m_calls, QStringList { QStringLiteral("GET /admin/kata-pengantars 403") });
    shoot(QStringLiteral("refused"));
}

void TestKataPengantarPages::longStoredTitleOpensWhole()
{
    m_tag = QStringLiteral("long-title");
    // 160 units, an emoji across the 150th and 151st.
    DemoMenu::Introduction text;
    // 149 + 2 + 9 = 160 units, as the emoji is a surrogate pair. A cut after 150 units would leave
    // half of it, and the comparison with the full title would show that.
    text.title = QString(149, QLatin1Char('j')) + QString::fromUtf8("🙏") + QString(9, QLatin1Char('k'));
    text.daysBefore = 3;
    text.content = QStringLiteral("Isi");
    m_server->store().menu().addIntroduction(text);

    openAs(3, QSize(1400, 900), false);
    openList();
    // A click on the card that shows this title.
    QQuickItem *label = nullptr;
    // The assignment inside the condition is intended: each try looks the label up again until one
    // is found.
    QTRY_VERIFY_WITH_TIMEOUT(label = titleLabel(text.title), kWaitMs);
    clickItem(label);
    QVERIFY(m_root->waitForPage(QStringLiteral("tambahKataPengantarPage")));
    QQuickItem *field = m_root->item(QStringLiteral("kataPengantarTitleField"));
    QTRY_COMPARE_WITH_TIMEOUT(field->property("text").toString(), text.title, kWaitMs);

    // Typing at its end adds nothing; a deleted character goes.
    QVERIFY(m_root->click(QStringLiteral("kataPengantarTitleField")));
    // Puts the cursor at the end, so that Backspace takes the last "k" and leaves 159 units.
    QTest::keyClick(m_root->window.data(), Qt::Key_End);
    m_root->type(QStringLiteral("x"));
    QCOMPARE(field->property("text").toString(), text.title);
    QTest::keyClick(m_root->window.data(), Qt::Key_Backspace);
    QTRY_COMPARE_WITH_TIMEOUT(field->property("text").toString(), text.title.chopped(1), kWaitMs);
}

// Supplies main() and runs the tests. The moc output is included below because the Q_OBJECT class
// is defined in this source file and not in a header.
QTEST_MAIN(TestKataPengantarPages)
#include "tst_kata_pengantar_pages.moc"
