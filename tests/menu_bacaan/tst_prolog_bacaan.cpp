#include "MenuEditorRoot.h"

#include "../support/ScriptedApiScope.h"
#include "core/theme/AppTheme.h"
#include "core/widgets/SnackBarHost.h"
#include "features/menu_bacaan/data/MenuAdminRequest.h"
#include "features/menu_bacaan/presentation/prologue/PrologBacaanPageState.h"

#include <QRegularExpression>

/// The prologue editor: what it starts from, the body it sends and how it
/// reads the service's answer; in the app's real window against the
/// stand-in service, and against a scripted server for answers the
/// stand-in never gives.
class TestPrologBacaan : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();

    void sendsWhatItStartedFrom_data();
    void sendsWhatItStartedFrom();
    void memberSeesTheRefusal();
    void otherSuccessStatusesAreFailures_data();
    void otherSuccessStatusesAreFailures();
    void closedPageShowsNothing();

private:
    bool openPage(MenuEditorRoot &root, const QVariantMap &reading, bool hasPrologue);
};

void TestPrologBacaan::init()
{
    // The pattern matches every message, so a single QML or Qt warning fails the running test. Qt
    // Test forgets such patterns after each test function, which is why this sits in init() and
    // not in initTestCase().
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}

bool TestPrologBacaan::openPage(MenuEditorRoot &root, const QVariantMap &reading, bool hasPrologue)
{
    return root.open(QStringLiteral("features/menu_bacaan/presentation/prologue/PrologBacaanPage.qml"),
                     { { QStringLiteral("reading"), reading }, { QStringLiteral("hasPrologue"), hasPrologue } },
                     QStringLiteral("prologBacaanPage"));
}

// editorText is what the user sees, with the tags taken out; sentProlog is the JSON literal
// expected in the body, quotes and escapes included, because it is pasted into the logged request
// as it stands.
void TestPrologBacaan::sendsWhatItStartedFrom_data()
{
    QTest::addColumn<QVariant>("prologueText");
    QTest::addColumn<bool>("hasPrologue");
    QTest::addColumn<QString>("editorText");
    QTest::addColumn<QString>("sentProlog");

    // Saving untouched text must not trim or restyle it: the leading spaces and the final line
    // break come back, and the bold is written again. In the raw string, \n is the two-character
    // JSON escape.
    QTest::newRow("stored prologue, untrimmed")
            << QVariant(QStringLiteral("  <b>Selamat</b> pagi\n")) << true << "  Selamat pagi\n"
            << R"("  <b>Selamat</b> pagi\n")";
    // The flag wins over the text: with hasPrologue false the old "<i>lama</i>" is neither shown
    // nor sent, and the body carries an empty string.
    QTest::newRow("stale text of a day without prologue") << QVariant(QStringLiteral("<i>lama</i>")) << false << ""
                                                          << R"("")";
    QTest::newRow("prologue flag without a text") << QVariant() << true << "" << R"("")";
}

void TestPrologBacaan::sendsWhatItStartedFrom()
{
    QFETCH(QVariant, prologueText);
    QFETCH(bool, hasPrologue);
    QFETCH(QString, editorText);
    QFETCH(QString, sentProlog);

    MenuEditorRoot root;
    QVERIFY(root.start());
    QVERIFY(root.signIn(3));
    // Day 2 of menu 1, its values as the service gives them: the page sends them back as received.
    QVariantMap reading { { "id", 2 }, { "day", 2 }, { "menu_id", 1 }, { "menu_text", "<b>Kejadian</b> 1:1" },
                          { "has_prologue", hasPrologue } };
    // An invalid QVariant leaves the key out of the map altogether, which is the case the third
    // row is about.
    if (prologueText.isValid())
        reading.insert(QStringLiteral("prologue_text"), prologueText);
    QVERIFY(openPage(root, reading, hasPrologue));
    auto *form = root.root->currentPage()->findChild<PrologBacaanPageState *>();
    QCOMPARE(form->editor()->text(), editorText);
    QCOMPARE(root.item(QStringLiteral("prologEditor"))->property("text").toString(), editorText);
    QCOMPARE(root.item(QStringLiteral("prologMenuText"))->property("text").toString(),
             QStringLiteral("<b>Kejadian</b> 1:1"));

    root.shoot(QStringLiteral("prologue-") + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-').replace(',', ""));

    // The text keeps clear of the box's border.
    QQuickItem *editor = root.item(QStringLiteral("prologEditor"));
    QQuickItem *box = root.item(QStringLiteral("prologEditorBox"));
    QVERIFY(editor && box);
    QRectF line;
    // Position 0 gives the cursor rectangle before the first character, in the editor's own
    // coordinates. It has to be mapped into the box before its distance to the border can be
    // measured.
    QMetaObject::invokeMethod(editor, "positionToRectangle", Q_RETURN_ARG(QRectF, line), Q_ARG(int, 0));
    const QRectF inBox = editor->mapRectToItem(box, line);
    const double frameTop = box->childItems().first()->y(); // the outline, below its label
    QVERIFY2(inBox.left() >= 12 && inBox.top() - frameTop >= 12,
             qPrintable(QStringLiteral("first line at %1,%2 below a border at %3").arg(inBox.left()).arg(inBox.top()).arg(frameTop)));

    // The covering layer takes the second tap on "Simpan".
    QQuickItem *save = root.item(QStringLiteral("prologSave"));
    // The first click starts the save, and the request is still open when the second click and the
    // space key follow. Both must come to nothing; the proof is the exact list of POST lines
    // below, where a second save would add an entry.
    QVERIFY(root.click(save));
    QVERIFY(form->saving());
    QVERIFY(root.item(QStringLiteral("prologSavingLayer"))->isVisible());
    root.shoot(QStringLiteral("prologue-saving-") + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-'));
    QVERIFY(root.click(save));
    QTest::keyClick(root.root->window.data(), Qt::Key_Space);
    QTRY_VERIFY(root.answered());
    QCOMPARE(root.answer(), QVariant(true));
    // For the first row the expected line holds {"menu_id":1,"day":2,"prolog":"  <b>Selamat</b>
    // pagi\n"}. Comparing the whole list checks number, key order, values and status at once.
    QCOMPARE(root.seenStartingWith(QStringLiteral("POST /admin")),
             QStringList({ QStringLiteral(R"(POST /admin/menu-readings/prologue {"menu_id":1,"day":2,"prolog":%1} -> 200)")
                                   .arg(sentProlog) }));
    QCOMPARE(root.snackText(), QStringLiteral("Prolog berhasil disimpan"));
}

void TestPrologBacaan::memberSeesTheRefusal()
{
    MenuEditorRoot root;
    QVERIFY(root.start());
    // Signed in with 1 instead of 3, the same save is answered with 403. The window is also
    // narrower and the theme dark, so the screenshot covers that layout too.
    QVERIFY(root.signIn(1, QSize(420, 860), true));
    const QVariantMap reading { { "id", 2 }, { "day", 2 }, { "menu_id", 1 }, { "menu_text", "Kejadian 2" },
                                { "has_prologue", true }, { "prologue_text", "Doa pagi" } };
    QVERIFY(openPage(root, reading, true));
    QVERIFY(root.click(QStringLiteral("prologSave")));
    auto *form = root.root->currentPage()->findChild<PrologBacaanPageState *>();
    // A refused save does not close the page, so waiting for answered() would time out; the end of
    // saving() is the event to wait for.
    QTRY_VERIFY(!form->saving());
    const QStringList saves = root.seenStartingWith(QStringLiteral("POST /admin"));
    QCOMPARE(saves.size(), 1);
    QVERIFY(saves.first().endsWith(QStringLiteral("-> 403")));
    const QString text = root.snackText();
    QVERIFY2(text.startsWith(QStringLiteral("Terjadi kesalahan saat menyimpan: ")) && text.contains(QStringLiteral("403")),
             qPrintable(text));
    QCOMPARE(root.root->snackBars()->backgroundColor(), root.root->scope->get<AppTheme>()->colors().error);
    // The page stays with its text, and takes input again.
    QVERIFY(!root.answered());
    QCOMPARE(form->editor()->text(), QStringLiteral("Doa pagi"));
    root.shoot(QStringLiteral("prologue-compact-dark-refused"));
    QVERIFY(!root.item(QStringLiteral("prologSavingLayer"))->isVisible());
}

void TestPrologBacaan::otherSuccessStatusesAreFailures_data()
{
    QTest::addColumn<int>("status");
    QTest::newRow("201") << 201;
    QTest::newRow("204") << 204;
}

void TestPrologBacaan::otherSuccessStatusesAreFailures()
{
    QFETCH(int, status);
    ScriptedApiScope api;
    // There is no window here. A bare QObject is attached as the view so that the host has
    // somewhere to show its message, which is then read back with text().
    QObject view;
    api.scope->get<SnackBarHost>()->attachView(&view);
    // A 204 reply has no body by the HTTP standard, so that row sends none, while 201 carries a
    // JSON message. Neither may be taken for success.
    api.server->on("POST", QStringLiteral("/api/v1/admin/menu-readings/prologue"), status,
                   status == 204 ? QByteArray() : QByteArrayLiteral(R"({"message":"dibuat"})"));

    PrologBacaanPageState form;
    // Values as received: a text day is sent as text.
    form.setReading({ { "menu_id", 7 }, { "day", QStringLiteral("3") }, { "prologue_text", "<u>Doa</u>" } });
    form.setHasPrologue(true);
    // QML calls this itself once a component's properties are set. A form built in C++ needs the
    // call by hand, after both setters and before save().
    form.componentComplete();
    form.save();
    QTRY_VERIFY(!form.saving());
    QCOMPARE(api.scope->get<SnackBarHost>()->text(), QStringLiteral("Gagal menyimpan prolog: %1").arg(status));
    const QList<RecordedRequest> sent = api.server->requests();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().jsonKeys(), QStringList({ "menu_id", "day", "prolog" }));
    // menu_id 7 stays a number and day "3" stays quoted, so no type is converted on the way. The
    // <u> around "Doa" is rebuilt from the style, as the editor holds only the bare word.
    QCOMPARE(sent.first().body, QByteArrayLiteral(R"({"menu_id":7,"day":"3","prolog":"<u>Doa</u>"})"));
    QCOMPARE(sent.first().header("Authorization"), QByteArrayLiteral("Bearer tok"));
    QCOMPARE(sent.first().header("Accept"), QByteArrayLiteral("application/json"));
    QCOMPARE(form.editor()->text(), QStringLiteral("Doa"));
}

void TestPrologBacaan::closedPageShowsNothing()
{
    ScriptedApiScope api;
    QObject view;
    api.scope->get<SnackBarHost>()->attachView(&view);
    api.server->on("POST", QStringLiteral("/api/v1/admin/menu-readings/prologue"), 200, QJsonObject(), {}, 150);
    // Answered after the prologue's reply: once it is in, so is the other.
    api.server->on("GET", QStringLiteral("/api/v1/probe"), 200, QJsonObject(), {}, 600);

    auto form = std::make_unique<PrologBacaanPageState>();
    form->setReading({ { "menu_id", 1 }, { "day", 1 } });
    form->componentComplete();
    form->save();
    // The request must have reached the server before the form is destroyed; otherwise the test
    // could pass merely because nothing was sent.
    QTRY_COMPARE(api.server->requests().size(), 1);
    form.reset();
    auto probing = menu_admin::send("GET", QStringLiteral("/probe"));
    // Waiting here keeps the event loop running, so the prologue's earlier reply is delivered
    // while its form no longer exists. It must neither crash nor bring up a snack bar.
    const HttpResult probe = QCoro::waitFor(std::move(probing));
    QVERIFY(!probe.isError());
    QVERIFY(!api.scope->get<SnackBarHost>()->showing());
}

QTEST_MAIN(TestPrologBacaan)
#include "tst_prolog_bacaan.moc"
