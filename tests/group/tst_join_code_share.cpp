#include "AccountRoot.h"
#include "ApiReply.h"
#include "ApiRequest.h"
#include "CapturingShareService.h"
#include "MemberTestScope.h"
#include "QrReader.h"

#include "core/network/ApiClientProvider.h"
#include "core/theme/ThemeModeNotifier.h"
#include "features/group/data/JoinCodeApi.h"
#include "features/group/data/JoinCodeException.h"
#include "features/group/presentation/invitations/JoinCodeShareScreenState.h"
#include "features/group/presentation/invitations/QrCodeView.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

#include <memory>

namespace {

// Upper limit in milliseconds for each wait on the service; a wait ends as soon as its condition
// holds.
constexpr int kWaitMs = 15000;
// Demo users: 1 Maria (member of group 1, whose members may invite), 2
// Yohanes (owner of group 1), 3 Ruth (admin), 4 Daniel (owner of group 4,
// whose single-use code Ruth used), 5 Lukas (plain member of group 5).
constexpr int kMaria = 1;
constexpr int kYohanes = 2;
constexpr int kRuth = 3;
constexpr int kDaniel = 4;
constexpr int kLukas = 5;

// A regenerated code can't be known beforehand, so only its shape is checked: four capitals or
// digits, a dash, four more, and nothing around them.
const QRegularExpression kDisplayForm(QStringLiteral("^[A-Z0-9]{4}-[A-Z0-9]{4}$"));

/// The outcome of a preview of `code` (as typed) through the app's client: the group
/// id, or "error: " and the message.
QString previewOutcome(const QString &code)
{
    const JoinCodeApi api(ApiClientProvider::shared());
    // Text that parse() can't read is sent as it stands, so the service's own answer becomes the
    // outcome.
    const QString parsed = JoinCodeApi::parse(code).value_or(code);
    QString outcome;
    bool done = false;
    // The lambda is kept in a named variable because its captures live in the closure, not in the
    // coroutine frame. A temporary closure would be gone by the time the coroutine resumes.
    auto run = [&]() -> QCoro::Task<> {
        try {
            auto previewing = api.preview(parsed);
            const JoinCodePreview preview = co_await previewing;
            outcome = preview.groupId;
        } catch (const JoinCodeException &error) {
            outcome = QStringLiteral("error: ") + error.message();
        }
        // Set after both the normal and the failed path, so an empty group id still counts as an
        // answer.
        done = true;
    };
    auto task = run();
    // Waiting this way keeps the event loop running, which the reply needs in order to arrive. A
    // timeout has its own text and can't pass for a service error.
    if (!QTest::qWaitFor([&done] { return done; }, kWaitMs))
        return QStringLiteral("no answer");
    return outcome;
}

/// A shown item of the window by name, popups included.
QQuickItem *shownItem(QQuickItem *root, const QString &name)
{
    // An item that isn't visible ends the search of its whole branch, so a closed sheet's contents
    // are not found. A null root is accepted and gives null.
    if (!root || !root->isVisible())
        return nullptr;
    if (root->objectName() == name)
        return root;
    // Follows the visual children, not the QObject children, because popup contents are placed in
    // the window's visual tree. The search goes depth first and returns the first match.
    const QList<QQuickItem *> children = root->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = shownItem(child, name))
            return found;
    }
    return nullptr;
}

/// What the window shows of `item`.
QImage pictureOf(QQuickWindow *window, QQuickItem *item)
{
    // The grab is in device pixels while item geometry is in logical ones. At a ratio of 2, an
    // item at (100, 50) with side 230 is cut out at (200, 100) with side 460; rounding goes
    // outwards so that no edge is lost.
    const QImage screen = window->grabWindow();
    const QRectF area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    const qreal ratio = screen.devicePixelRatio();
    return screen.copy(QRectF(area.topLeft() * ratio, area.size() * ratio).toAlignedRect());
}

} // namespace

/// Showing and sharing a group's join code: the QR picture scans back to
/// the service's value, who may see the code, its notes, the share text,
/// and a new code that retires the old one at the service.
class TestJoinCodeShare : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void qrPicturesScanBack_data();
    void qrPicturesScanBack();
    void codeShownToWhoeverMayInvite_data();
    void codeShownToWhoeverMayInvite();
    void usageNotes_data();
    void usageNotes();
    void sharedTextIsExact();
    void usedCodeIsCopiedButNotShared();
    void newCodeRetiresTheOldOne();
    void failedRegenerationLeavesOnlyItsMessage();
    void settingsSheetOpensTheCodeAndANewOneAfterConfirming_data();
    void settingsSheetOpensTheCodeAndANewOneAfterConfirming();

private:
    // Builds a fresh scope and state for the user and waits for the first load. Returns null if
    // loading never starts or doesn't end in time, so callers check the result first. The pointer
    // stays owned by m_state.
    JoinCodeShareScreenState *open(int userId, const QString &groupId, const QString &groupName = {});

    // Declared before m_state so that, on destruction, the state goes before the services it was
    // built on.
    std::unique_ptr<MemberTestScope> m_scope;
    std::unique_ptr<JoinCodeShareScreenState> m_state;
    // Set by open() and handed to the scope; this class never deletes it and clears it together
    // with the scope.
    CapturingShareService *m_share = nullptr;
};

void TestJoinCodeShare::init()
{
    // Makes every warning fail the running test. Qt Test drops the pattern after each test
    // function, so it is set again here.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}

void TestJoinCodeShare::cleanup()
{
    // The state goes first because it was created on top of the scope's services. In tests that
    // never call open(), these resets do nothing.
    m_state.reset();
    m_scope.reset();
    m_share = nullptr;
}

JoinCodeShareScreenState *TestJoinCodeShare::open(int userId, const QString &groupId, const QString &groupName)
{
    m_scope = std::make_unique<MemberTestScope>(userId);
    m_share = new CapturingShareService;
    // The capturing service must be in place before the state is created, otherwise a share could
    // reach the real one.
    m_scope->api->scope->replace<ShareService>(m_share);
    m_state = std::make_unique<JoinCodeShareScreenState>();
    m_state->setGroupId(groupId);
    m_state->setGroupName(groupName);
    // No QML engine creates this object, so the test calls the completion hook itself, after the
    // properties are set. Loading must have begun when it returns; without that check, a state
    // that never loaded would look like a finished one.
    m_state->componentComplete();
    if (!m_state->loading() || !QTest::qWaitFor([this] { return !m_state->loading(); }, kWaitMs))
        return nullptr;
    return m_state.get();
}

void TestJoinCodeShare::qrPicturesScanBack_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("margin");

    const QString link = QStringLiteral("ovl://join/MTS7-K2QA");
    QTest::newRow("join link, 230 with 10") << link << 230 << 10;
    // 345 and 15 are 230 and 10 times 1.5, and the next row's 690 and 30 are the same sizes times
    // 3.
    QTest::newRow("join link on a 1.5x screen") << link << 345 << 15;
    QTest::newRow("join link on a 3x screen") << link << 690 << 30;
    // The 160 extra characters need a QR version with more modules, which must still fit in the
    // same 230 - 2 * 10 = 210 pixels.
    QTest::newRow("long link, larger version")
            << QStringLiteral("https://orvelia.example/join/ABCD-1234?ref=") + QString(160, QLatin1Char('x')) << 230 << 10;
    // The alphanumeric mode of QR codes has no lower case letters, so this text only survives if
    // it is encoded as bytes.
    QTest::newRow("lower case and punctuation") << QStringLiteral("Gabung: ovl://join/abcd-1234?x=1&y=%20#z") << 230 << 10;
}

void TestJoinCodeShare::qrPicturesScanBack()
{
    QFETCH(QString, value);
    QFETCH(int, side);
    QFETCH(int, margin);

    const QrMatrix matrix = QrMatrix::encode(value);
    QVERIFY(!matrix.isEmpty());
    QImage picture(side, side, QImage::Format_RGB32);
    // Red is neither of the two drawn colours, so a pixel the drawing leaves untouched fails the
    // check below.
    picture.fill(Qt::red);
    {
        // The inner block ends the painter before the picture's pixels are read.
        QPainter painter(&picture);
        QrCodeView::draw(painter, matrix, side, margin, Qt::black, Qt::white);
    }
    // Sharp: every pixel is a whole module or background, nothing blended,
    // and the quiet margin is left empty.
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // Drops the alpha byte, so opaque white 0xFFFFFFFF compares as 0xFFFFFF. With side 230
            // and margin 10, the margin is columns and rows 0 to 9 and 220 to 229.
            const QRgb pixel = picture.pixel(x, y) & 0xFFFFFF;
            QVERIFY2(pixel == 0 || pixel == 0xFFFFFF, qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
            if (x < margin || y < margin || x >= side - margin || y >= side - margin)
                QVERIFY2(pixel == 0xFFFFFF, qPrintable(QStringLiteral("margin (%1, %2)").arg(x).arg(y)));
        }
    }
    QCOMPARE(readQrCode(picture), value);
}

void TestJoinCodeShare::codeShownToWhoeverMayInvite_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("groupId");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("error");

    // A refused user and an unknown group get different texts, so the rows also show that the two
    // cases are not merged.
    const QString refused = QStringLiteral("Anda tidak dapat mengundang anggota ke grup ini.");
    QTest::newRow("owner") << kYohanes << "1" << "MTS7-K2QA" << "";
    QTest::newRow("member where members invite") << kMaria << "1" << "MTS7-K2QA" << "";
    QTest::newRow("member where only moderators invite") << kLukas << "5" << "" << refused;
    QTest::newRow("admin outside the group") << kRuth << "6" << "ROMA-9P2H" << "";
    QTest::newRow("no such group") << kYohanes << "999" << "" << "Grup tidak ditemukan.";
}

void TestJoinCodeShare::codeShownToWhoeverMayInvite()
{
    QFETCH(int, user);
    QFETCH(QString, groupId);
    QFETCH(QString, code);
    QFETCH(QString, error);

    JoinCodeShareScreenState *state = open(user, groupId);
    QVERIFY(state);
    // Holds in the refused rows as well: the screen asks the service exactly once and does not
    // decide on its own who may invite.
    QCOMPARE(m_scope->requests, QStringList { QStringLiteral("GET /groups/%1/join-code").arg(groupId) });
    QCOMPARE(state->errorMessage(), error);
    // Code and error exclude each other: a load ends with one of them, never both.
    QCOMPARE(state->hasCode(), error.isEmpty());
    QCOMPARE(state->displayCode(), code);
    if (!code.isEmpty())
        QCOMPARE(state->qrValue(), QStringLiteral("ovl://join/") + code);
}

void TestJoinCodeShare::usageNotes_data()
{
    QTest::addColumn<bool>("singleUse");
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("uses");
    QTest::addColumn<QString>("usedBy");
    QTest::addColumn<QString>("note");

    QTest::newRow("single use, unused") << true << "active" << 0 << QString()
                                        << "Kode ini hanya untuk 1 orang. Setelah dipakai, buat kode baru.";
    QTest::newRow("single use, used by someone named")
            << true << "used" << 1 << "Ruth Wijaya"
            << "Kode ini sudah dipakai oleh Ruth Wijaya. Tekan \"Buat kode baru\" untuk mengundang orang lain.";
    QTest::newRow("single use, used, no name")
            << true << "used" << 1 << QString()
            << "Kode ini sudah dipakai. Tekan \"Buat kode baru\" untuk mengundang orang lain.";
    QTest::newRow("several people, never used") << false << "active" << 0 << QString() << "Kode bisa dipakai beberapa orang.";
    QTest::newRow("several people, used three times") << false << "active" << 3 << QString() << "Sudah dipakai 3 orang.";
}

void TestJoinCodeShare::usageNotes()
{
    QFETCH(bool, singleUse);
    QFETCH(QString, status);
    QFETCH(int, uses);
    QFETCH(QString, usedBy);
    QFETCH(QString, note);

    JoinCodeInfo info;
    info.singleUse = singleUse;
    info.status = status;
    info.usesCount = uses;
    // A null string in the row stands for "no name known" and leaves the optional unset, which
    // selects the note without a name.
    if (!usedBy.isNull())
        info.usedByName = usedBy;
    QCOMPARE(JoinCodeShareScreenState::usageNoteFor(info), note);
}

void TestJoinCodeShare::sharedTextIsExact()
{
    JoinCodeShareScreenState *state = open(kYohanes, QStringLiteral("1"), QStringLiteral("Grup Baca Matius"));
    QVERIFY(state && state->hasCode());
    QVERIFY(!state->used());
    state->share();
    // Comparing the whole list proves both the exact wording and that a single share took place.
    // The text carries the link and the code to type.
    QCOMPARE(m_share->shared, QStringList { QStringLiteral("Ayo bergabung ke grup baca \"Grup Baca Matius\" di aplikasi "
                                                           "Orvelia.\n\nBuka link ini: ovl://join/MTS7-K2QA\natau di "
                                                           "aplikasi pilih Gabung lalu masukkan kode: MTS7-K2QA") });
}

void TestJoinCodeShare::usedCodeIsCopiedButNotShared()
{
    JoinCodeShareScreenState *state = open(kDaniel, QStringLiteral("4"), QStringLiteral("Keluarga Amsal"));
    QVERIFY(state && state->hasCode());
    QVERIFY(state->used());
    QVERIFY(state->singleUse());
    QCOMPARE(state->usageNote(),
             QStringLiteral("Kode ini sudah dipakai oleh Ruth Wijaya. Tekan \"Buat kode baru\" untuk mengundang orang lain."));
    // Sharing a used code must do nothing at all, since nobody else could join with it. Copying it
    // below still works.
    state->share();
    QVERIFY(m_share->shared.isEmpty());

    state->copyCode();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("AMSL-5T6E"));
    QTRY_COMPARE_WITH_TIMEOUT(m_scope->messages, QStringList { "plain: Kode disalin" }, kWaitMs);
}

void TestJoinCodeShare::newCodeRetiresTheOldOne()
{
    JoinCodeShareScreenState *state = open(kYohanes, QStringLiteral("1"));
    QVERIFY(state);
    const QString old = state->displayCode();
    // Shows that the old code works beforehand; otherwise its failure at the end would prove
    // nothing.
    QCOMPARE(previewOutcome(old), QStringLiteral("1"));

    // Removes the requests of the first load and of the preview, so that the list compared below
    // holds the regeneration alone.
    m_scope->requests.clear();
    auto regenerating = state->regenerate();
    // Loading must be true as soon as the call returns, before the event loop has run.
    QVERIFY(state->loading());
    QVERIFY(QTest::qWaitFor([&regenerating] { return regenerating.isReady(); }, kWaitMs));
    QCOMPARE(m_scope->requests, QStringList { "POST /groups/1/join-code/regenerate" });
    QVERIFY(!state->loading());
    QVERIFY(state->errorMessage().isEmpty());
    QVERIFY(state->displayCode() != old);
    QVERIFY2(kDisplayForm.match(state->displayCode()).hasMatch(), qPrintable(state->displayCode()));
    QCOMPARE(state->qrValue(), QStringLiteral("ovl://join/") + state->displayCode());
    // The new code starts with no uses, so the note is the one for a code nobody has used.
    QCOMPARE(state->usageNote(), QStringLiteral("Kode bisa dipakai beberapa orang."));

    // The service knows only the new code now.
    QCOMPARE(previewOutcome(old), QStringLiteral("error: Kode gabung tidak ditemukan."));
    QCOMPARE(previewOutcome(state->displayCode()), QStringLiteral("1"));
}

void TestJoinCodeShare::failedRegenerationLeavesOnlyItsMessage()
{
    // Maria may invite when the screen loads, so a code is shown first. The policy then changes
    // behind the screen's back, and only the regeneration meets the refusal.
    JoinCodeShareScreenState *state = open(kMaria, QStringLiteral("1"));
    QVERIFY(state && state->hasCode());
    // The owner lets only moderators invite from now on.
    m_scope->standIn->store().groups().editableGroup(1)->invitePolicy = QStringLiteral("moderators");
    auto regenerating = state->regenerate();
    QVERIFY(QTest::qWaitFor([&regenerating] { return regenerating.isReady(); }, kWaitMs));
    QCOMPARE(state->errorMessage(), QStringLiteral("Anda tidak dapat mengundang anggota ke grup ini."));
    // The old code disappears from the screen although the service still holds it unchanged,
    // stored without the dash.
    QVERIFY(!state->hasCode());
    QCOMPARE(state->displayCode(), QString());
    QCOMPARE(m_scope->standIn->store().groups().group(1)->joinCode.code, QStringLiteral("MTS7K2QA"));
}

void TestJoinCodeShare::settingsSheetOpensTheCodeAndANewOneAfterConfirming_data()
{
    QTest::addColumn<bool>("dark");

    QTest::newRow("light theme") << false;
    // The picture must still scan on a dark page.
    QTest::newRow("dark theme") << true;
}

void TestJoinCodeShare::settingsSheetOpensTheCodeAndANewOneAfterConfirming()
{
    QFETCH(bool, dark);

    AccountRoot root;
    // The theme is chosen before signing in, so the pages are created with it already in force.
    root.scope->get<ThemeModeNotifier>()->set(dark ? ThemeModeNotifier::Dark : ThemeModeNotifier::Light);
    QVERIFY(root.signInAs(kYohanes, QSize(1000, 900)));
    // Pushing a page has to wait until the splash screen has gone and the navigator has finished
    // its own transition.
    QVERIFY(QTest::qWaitFor([&root] { return root.depth() >= 1 && root.currentName() != QLatin1String("splashScreen")
                                             && !root.navigator()->property("busy").toBool(); },
                            AccountRoot::waitMs));
    root.scope->get<AppNavigator>()->push(
            AppNavigator::pageUrl(QStringLiteral("features/group/presentation/screens/GroupSettingsScreen.qml")),
            { { "groupId", "1" }, { "standalone", true } });
    QVERIFY(root.waitForPage(QStringLiteral("groupSettingsScreen")));
    QQuickWindow *window = root.window.data();
    // Presses an item that may sit in a sheet or dialog, so the search starts at the window's
    // content. It uses keyboard focus and Space, and fails for an item that is hidden, disabled or
    // unable to take focus.
    auto pressInWindow = [window](const QString &name) {
        QQuickItem *target = shownItem(window->contentItem(), name);
        if (!target || !target->isEnabled())
            return false;
        target->forceActiveFocus(Qt::TabFocusReason);
        if (!target->hasActiveFocus())
            return false;
        QTest::keyClick(window, Qt::Key_Space);
        return true;
    };
    QTRY_VERIFY_WITH_TIMEOUT(root.press(QStringLiteral("addMemberButton")), AccountRoot::waitMs);
    QTRY_VERIFY(shownItem(window->contentItem(), QStringLiteral("joinCodeShareEntry")));
    QVERIFY(pressInWindow(QStringLiteral("joinCodeShareEntry")));
    QVERIFY(root.waitForPage(QStringLiteral("joinCodeShareScreen")));
    auto *state = root.state<JoinCodeShareScreenState>();
    QVERIFY(state);
    QTRY_VERIFY_WITH_TIMEOUT(state->hasCode() && !state->loading(), AccountRoot::waitMs);
    QCOMPARE(state->groupName(), QStringLiteral("Grup Baca Matius"));

    QStringList requests;
    // Installed only after the first load, so the list starts empty and records just what the
    // buttons below cause.
    root.standIn->setRequestObserver([&requests](const ApiRequest &request, const ApiReply &) {
        requests.append(QString::fromLatin1(request.method) + QLatin1Char(' ') + request.path);
    });
    QQuickItem *code = root.shown(QStringLiteral("displayCode"));
    QVERIFY(code);
    QCOMPARE(code->property("text").toString(), QStringLiteral("MTS7-K2QA"));
    QCOMPARE(code->property("font").value<QFont>().family(), QStringLiteral("Roboto Mono"));
    // Each attempt grabs the window again, as the page may still be moving or not yet painted when
    // the state is ready.
    QTRY_COMPARE_WITH_TIMEOUT(readQrCode(pictureOf(window, root.shown(QStringLiteral("qrCode")))),
                              QStringLiteral("ovl://join/MTS7-K2QA"), AccountRoot::waitMs);

    // Cancelling the question sends nothing.
    QVERIFY(root.press(QStringLiteral("regenerateButton")));
    QTRY_VERIFY(shownItem(window->contentItem(), QStringLiteral("confirmCancel")));
    QVERIFY(pressInWindow(QStringLiteral("confirmCancel")));
    // The dialog must be gone before the request list is checked, so that the answer to the
    // question has been handled.
    QTRY_VERIFY(!shownItem(window->contentItem(), QStringLiteral("regenerateDialog")));
    QVERIFY(requests.isEmpty());
    QVERIFY(state->hasCode());

    QVERIFY(root.press(QStringLiteral("regenerateButton")));
    QTRY_VERIFY(shownItem(window->contentItem(), QStringLiteral("confirmDelete")));
    QVERIFY(pressInWindow(QStringLiteral("confirmDelete")));
    // A code is present and loading is false even before the request goes out, so the wait also
    // needs a recorded request. Without it, the old state could pass as the result.
    QTRY_VERIFY_WITH_TIMEOUT(!requests.isEmpty() && state->hasCode() && !state->loading(), AccountRoot::waitMs);
    QCOMPARE(requests, QStringList { "POST /groups/1/join-code/regenerate" });
    const QString fresh = state->displayCode();
    QVERIFY(fresh != QLatin1String("MTS7-K2QA"));
    QTRY_COMPARE(root.shown(QStringLiteral("displayCode"))->property("text").toString(), fresh);
    // Scans the repainted picture, which shows that the QR code follows the new value and not just
    // the text beside it.
    QTRY_COMPARE_WITH_TIMEOUT(readQrCode(pictureOf(window, root.shown(QStringLiteral("qrCode")))),
                              QStringLiteral("ovl://join/") + fresh, AccountRoot::waitMs);
    // The observer writes to a local list that is destroyed before root, so it is removed while
    // both still exist.
    root.standIn->setRequestObserver({});
}

QTEST_MAIN(TestJoinCodeShare)
#include "tst_join_code_share.moc"
