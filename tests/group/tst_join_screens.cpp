/*
 * Runs a complete application window against a local server, types and clicks like a user, and
 * then checks the page on top, the stack depth, the notices and the server's data. Each test goes
 * through open(), which signs in, waits for the dashboard and pushes the page under test;
 * openPreview() also waits until the preview has stopped loading. Before the push, open() starts
 * recording notices in m_messages and stores the dashboard's stack depth in m_depthBelow, and the
 * tests measure against both. A test that needs scripted replies puts its own AccountRoot in
 * m_root first, because open() makes one only when none is there. cleanup() destroys the root
 * after each test or data row.
 */
#include "AccountRoot.h"
#include "DemoGroups.h"

#include "core/services/AppNavigator.h"
#include "core/theme/AppTheme.h"
#include "features/group/presentation/JoinCodeDetailScreenState.h"
#include "features/group/presentation/JoinGroupScreenState.h"

#include <QAccessible>
#include <QJsonObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>

namespace {

// Account ids used to sign in. Maria is already a member of group 1, the group behind code
// MTS7K2QA, so she is the one who gets the "already a member" preview.
constexpr int kMaria = 1;
constexpr int kRuth = 3;

// Komsel Roma (group 6), owned by Yohanes: Ruth is no member of it.
const QString kRomaCode = QStringLiteral("ROMA9P2H");
// Taken from the screens' own constants, so a change of wording there does not have to be repeated
// here.
const QString kInvalidText = QString::fromUtf8(JoinGroupScreenState::invalidCodeText);
const QString kJoinedText = QString::fromUtf8(JoinCodeDetailScreenState::joinedText);

} // namespace

/// The join screen and the join code's preview in the app's real root
/// window: typed codes, what each kind of preview offers, joining, and
/// replies that arrive after the preview was closed.
class TestJoinScreens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void typedCode_data();
    void typedCode();
    void backFromThePreviewSkipsTheJoinScreen();
    void groupListReloadsWhenTheJoinScreenCloses();
    void previewStates_data();
    void previewStates();
    void previewDefaultsWhenTheReplyLeavesThemOut();
    void lookingAtTheGroupReturnsToThePreview();
    void acceptJoinsAndOpensTheGroupInPlaceOfThePreview();
    void refusedAcceptKeepsThePreview();
    void acceptReplyWithoutGroupId_data();
    void acceptReplyWithoutGroupId();
    void lateAcceptReplyAfterClosingDoesNothing();

private:
    /// Signed in as `userId` with `page` pushed over the first page.
    bool open(int userId, const QString &page, const QVariantMap &properties, const QString &objectName);
    /// The preview of `code`, loaded.
    JoinCodeDetailScreenState *openPreview(int userId, const QString &code);
    // An item that does not exist counts as not shown, so the caller need not tell "never created"
    // from "hidden".
    bool shown(const QString &objectName) const
    {
        QQuickItem *item = m_root->item(objectName);
        return item && item->isVisible();
    }
    QString text(const QString &objectName) const
    {
        QQuickItem *item = m_root->item(objectName);
        return item ? item->property("text").toString() : QStringLiteral("<none>");
    }
    /// Records the notices shown from now on, as "ok: ", "error: " or "plain: " and the text.
    void recordMessages();

    std::unique_ptr<AccountRoot> m_root;
    // Filled by recordMessages() in the order of appearance. Comparing the whole list therefore
    // also proves that no second notice was shown.
    QStringList m_messages;
    /// What the stand-in was asked: "METHOD /path".
    QStringList m_requests;
    // Stack depth with just the dashboard's level in place, taken right before the push. A page on
    // top of it gives m_depthBelow + 1. A page that replaces another stays at + 1, while one
    // pushed over it would give + 2.
    int m_depthBelow = 0;
};

void TestJoinScreens::init()
{
    // The pattern matches every warning, including those of the QML engine. Qt drops it when a
    // test function ends, which is why it is set in init() and not once for the whole class.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    m_messages.clear();
    m_requests.clear();
}

void TestJoinScreens::cleanup()
{
    // Some tests make Ruth a member of group 6 while others need her outside it, so no root may
    // live on into the next test.
    m_root.reset();
}

// The kind of a notice is read from its background colour, compared with the theme at the moment
// it appears. A notice in the success colour with the text "X" becomes "ok: X"; a colour that is
// neither success nor error gives "plain: X". The window is the context of the connection, so
// recording ends when the root goes.
void TestJoinScreens::recordMessages()
{
    SnackBarHost *host = m_root->snackBars();
    AppTheme *theme = m_root->scope->get<AppTheme>();
    QObject::connect(host, &SnackBarHost::currentChanged, m_root->window.data(), [this, host, theme] {
        // A change that leaves nothing showing is not a notice and must not add an entry.
        if (!host->showing())
            return;
        QString kind = QStringLiteral("plain: ");
        if (host->backgroundColor() == theme->successColor())
            kind = QStringLiteral("ok: ");
        else if (host->backgroundColor() == theme->colors().error)
            kind = QStringLiteral("error: ");
        m_messages.append(kind + host->text());
    });
}

bool TestJoinScreens::open(int userId, const QString &page, const QVariantMap &properties, const QString &objectName)
{
    // Keeps a root the test has prepared. Replacing it here would throw away the replies already
    // registered on its server.
    if (!m_root)
        m_root = std::make_unique<AccountRoot>();
    if (m_root->standIn) {
        // Set before signing in, so m_requests also holds the requests of the sign-in and of the
        // dashboard. Tests that count requests have to filter the list or clear it first.
        m_root->standIn->setRequestObserver([this](const ApiRequest &request, const ApiReply &) {
            const QString query = request.query.toString();
            m_requests.append(QString::fromLatin1(request.method) + QLatin1Char(' ') + request.path
                              + (query.isEmpty() ? QString() : QLatin1Char('?') + query));
        });
    }
    if (!m_root->signInAs(userId, QSize(900, 800)))
        return false;
    // Waiting for the dashboard alone is not enough: the stack must also have finished its
    // transition, so that the depth stored below is the settled one and the push does not run into
    // an animation.
    if (!QTest::qWaitFor([this] { return m_root->depth() >= 1 && m_root->currentName() == QLatin1String("dashboardScreen")
                                         && !m_root->navigator()->property("busy").toBool(); },
                         AccountRoot::waitMs))
        return false;
    recordMessages();
    m_depthBelow = m_root->depth();
    m_root->scope->get<AppNavigator>()->push(AppNavigator::pageUrl(page), properties);
    return m_root->waitForPage(objectName, AccountRoot::waitMs);
}

// Pushes the preview directly over the dashboard without the join screen in between. Loading also
// ends when the server refuses the code, so an unknown code still returns a state; null means that
// the page did not open or the wait timed out. The page owns the state, so the pointer must not be
// used once the page has been closed.
JoinCodeDetailScreenState *TestJoinScreens::openPreview(int userId, const QString &code)
{
    if (!open(userId, QStringLiteral("features/group/presentation/JoinCodeDetailScreen.qml"), { { "code", code } },
              QStringLiteral("joinCodeDetailScreen")))
        return nullptr;
    auto *state = m_root->state<JoinCodeDetailScreenState>();
    if (!state || !QTest::qWaitFor([state] { return !state->loading(); }, AccountRoot::waitMs))
        return nullptr;
    return state;
}

void TestJoinScreens::typedCode_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("withEnter");
    // The code the preview opens with; empty: refused as invalid.
    QTest::addColumn<QString>("code");

    // The accepted rows differ in case and separator but lead to the same code: hyphen, space and
    // dot are dropped and letters are raised. "roma.9p2h" becomes "ROMA9P2H".
    QTest::newRow("display form") << "ROMA-9P2H" << false << kRomaCode;
    QTest::newRow("lower case, Enter") << "roma-9p2h" << true << kRomaCode;
    QTest::newRow("lower case without hyphen") << "roma9p2h" << false << kRomaCode;
    QTest::newRow("space in the middle") << "ROMA 9P2H" << true << kRomaCode;
    QTest::newRow("dot between the halves") << "roma.9p2h" << false << kRomaCode;
    QTest::newRow("seven characters") << "ROMA9P2" << false << QString();
    // Nine characters fill the field exactly and nothing is cut off, so this row is refused for
    // its length of nine letters and digits, not because of the field's limit.
    QTest::newRow("nine letters and digits") << "ROMA9P2HX" << true << QString();
    QTest::newRow("only punctuation") << "----.----" << false << QString();
    QTest::newRow("nothing") << "" << true << QString();
    // The field stops at nine characters: a pasted link keeps "ovl://joi".
    QTest::newRow("link cut to nine characters") << "ovl://join/ROMA-9P2H" << false << QString();
    // The field keeps "ROMA-9P2H", and without the hyphen eight characters are left. The surplus
    // "-X" never reaches the check, so the code is accepted.
    QTest::newRow("code and more, cut to nine") << "ROMA-9P2H-X" << true << kRomaCode;
}

void TestJoinScreens::typedCode()
{
    QFETCH(QString, typed);
    QFETCH(bool, withEnter);
    QFETCH(QString, code);

    QVERIFY(open(kRuth, QStringLiteral("features/group/presentation/JoinGroupScreen.qml"), {},
                 QStringLiteral("joinGroupScreen")));
    QQuickItem *field = m_root->item(QStringLiteral("codeField"));
    QVERIFY(field);
    // The field is not clicked: the page has to give it the focus by itself. Typing earlier would
    // send the keys elsewhere.
    QTRY_VERIFY(field->hasActiveFocus());
    m_root->type(typed);
    // The field shows what was typed, cut to nine characters but otherwise unchanged; case and
    // separators are still as entered.
    QCOMPARE(field->property("text").toString(), typed.left(9));
    if (withEnter)
        QTest::keyClick(m_root->window.data(), Qt::Key_Return);
    else
        QVERIFY(m_root->click(QStringLiteral("continueButton")));

    // The refused rows wait for the notice first. Checked straight away, the page would still be
    // the join screen even if a navigation were about to start.
    if (code.isEmpty()) {
        QTRY_COMPARE_WITH_TIMEOUT(m_messages, QStringList { "error: " + kInvalidText }, AccountRoot::waitMs);
        QCOMPARE(m_root->currentName(), QStringLiteral("joinGroupScreen"));
        QCOMPARE(field->property("text").toString(), typed.left(9));
        return;
    }
    QVERIFY(m_root->waitForPage(QStringLiteral("joinCodeDetailScreen"), AccountRoot::waitMs));
    // The preview receives the cleaned code and not the text of the field.
    QCOMPARE(m_root->currentPage()->property("code").toString(), code);
    QVERIFY(m_messages.isEmpty());
}

void TestJoinScreens::backFromThePreviewSkipsTheJoinScreen()
{
    QVERIFY(open(kRuth, QStringLiteral("features/group/presentation/JoinGroupScreen.qml"), {},
                 QStringLiteral("joinGroupScreen")));
    m_root->type(QStringLiteral("ROMA-9P2H"));
    QTest::keyClick(m_root->window.data(), Qt::Key_Return);
    QVERIFY(m_root->waitForPage(QStringLiteral("joinCodeDetailScreen"), AccountRoot::waitMs));
    // The preview has taken the place of the join screen. Had it been pushed on top, the depth
    // would be m_depthBelow + 2 and the back button below would lead to the join screen.
    QCOMPARE(m_root->depth(), m_depthBelow + 1);

    QVERIFY(m_root->click(QStringLiteral("backButton")));
    QVERIFY(m_root->waitForPage(QStringLiteral("dashboardScreen"), AccountRoot::waitMs));
    QCOMPARE(m_root->depth(), m_depthBelow);
}

void TestJoinScreens::groupListReloadsWhenTheJoinScreenCloses()
{
    // The group list's own loads; the dashboard below asks for "/groups" without a scope.
    const auto listLoads = [this] {
        // Counts over the whole recording, from the sign-in on. The "?scope=" in the prefix
        // separates the list's requests from the dashboard's plain "/groups".
        return int(std::count_if(m_requests.cbegin(), m_requests.cend(), [](const QString &request) {
            return request.startsWith(QLatin1String("GET /groups?scope="));
        }));
    };
    QVERIFY(open(kRuth, QStringLiteral("features/group/presentation/GroupListScreen.qml"), {},
                 QStringLiteral("groupListScreen")));
    // The first load has to be recorded before going on, so that the second one can be put down to
    // the join screen's end.
    QTRY_COMPARE_WITH_TIMEOUT(listLoads(), 1, AccountRoot::waitMs);
    QVERIFY(m_root->click(QStringLiteral("joinActionButton")));
    QVERIFY(m_root->waitForPage(QStringLiteral("joinGroupScreen"), AccountRoot::waitMs));
    m_root->type(QStringLiteral("roma9p2h"));
    QVERIFY(m_root->click(QStringLiteral("continueButton")));
    // The join screen has ended as soon as the preview took its place.
    QVERIFY(m_root->waitForPage(QStringLiteral("joinCodeDetailScreen"), AccountRoot::waitMs));
    // The list reloads while it is still covered by the preview; it does not wait until it is
    // visible again.
    QTRY_COMPARE_WITH_TIMEOUT(listLoads(), 2, AccountRoot::waitMs);
}

void TestJoinScreens::previewStates_data()
{
    // Each row signs in as the user whose relation to the group produces the state. An empty
    // notice means that no notice box is shown, and an empty buttons column that none of the
    // buttons is.
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("groupName");
    QTest::addColumn<QString>("notice");
    // Which of "Lihat Grup", "Buka Grup" and "Tolak"/"Terima" show.
    QTest::addColumn<QString>("buttons");

    QTest::newRow("valid") << kRuth << kRomaCode << "Komsel Roma" << QString() << "view answer";
    QTest::newRow("closed") << kMaria << "MZMR8C4D" << "Pemuda Mazmur"
                            << "Grup ini sedang tidak menerima anggota baru." << "view";
    QTest::newRow("already a member") << kMaria << "MTS7K2QA" << "Grup Baca Matius"
                                      << "Anda sudah menjadi anggota grup ini." << "open";
    QTest::newRow("used single-use code") << kMaria << "AMSL5T6E" << "Keluarga Amsal" << "Kode ini sudah dipakai."
                                          << "";
}

void TestJoinScreens::previewStates()
{
    QFETCH(int, user);
    QFETCH(QString, code);
    QFETCH(QString, groupName);
    QFETCH(QString, notice);
    QFETCH(QString, buttons);

    QVERIFY(openPreview(user, code));
    QVERIFY(shown(QStringLiteral("previewBody")));
    QVERIFY(!shown(QStringLiteral("messageView")));
    QCOMPARE(text(QStringLiteral("screenTitle")), QStringLiteral("Detail Undangan"));
    QCOMPARE(text(QStringLiteral("groupName")), groupName);
    QVERIFY(!text(QStringLiteral("inviterName")).isEmpty());
    QCOMPARE(shown(QStringLiteral("statusNotice")), !notice.isEmpty());
    if (!notice.isEmpty())
        QCOMPARE(text(QStringLiteral("statusText")), notice);
    // The column holds words separated by spaces: "view answer" expects the view button and both
    // answer buttons, and an empty text gives an empty list. Accept and decline share one word
    // because they appear together.
    const QStringList offered = buttons.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QCOMPARE(shown(QStringLiteral("viewGroupButton")), offered.contains(QLatin1String("view")));
    QCOMPARE(shown(QStringLiteral("openGroupButton")), offered.contains(QLatin1String("open")));
    QCOMPARE(shown(QStringLiteral("acceptButton")), offered.contains(QLatin1String("answer")));
    QCOMPARE(shown(QStringLiteral("declineButton")), offered.contains(QLatin1String("answer")));

    if (offered.contains(QLatin1String("open"))) {
        // "Buka Grup" puts the group in place of the preview.
        QVERIFY(m_root->click(QStringLiteral("openGroupButton")));
        QVERIFY(m_root->waitForPage(QStringLiteral("groupDetailScreen"), AccountRoot::waitMs));
        QCOMPARE(m_root->currentPage()->property("groupId").toString(), QStringLiteral("1"));
        // A screen reader names the page after its group.
        QAccessible::setActive(true);
        // The page is on top before its group has necessarily been loaded, so the name is polled.
        QTRY_COMPARE_WITH_TIMEOUT(QAccessible::queryAccessibleInterface(m_root->currentPage())->text(QAccessible::Name),
                                  groupName, AccountRoot::waitMs);
        QCOMPARE(m_root->depth(), m_depthBelow + 1);
    }
    if (offered.contains(QLatin1String("answer"))) {
        // "Tolak" closes the preview and tells the server nothing.
        m_requests.clear();
        // The list was cleared just before, because loading the preview has already asked for a
        // "/join-codes/" path and would fail the check below.
        QVERIFY(m_root->click(QStringLiteral("declineButton")));
        QVERIFY(m_root->waitForPage(QStringLiteral("dashboardScreen"), AccountRoot::waitMs));
        QVERIFY2(!m_requests.join(QLatin1Char(' ')).contains(QLatin1String("/join-codes/")),
                 qPrintable(m_requests.join(", ")));
        // Group 6 can be written out because the "valid" row is the only one with "answer", and
        // its code belongs to that group.
        QVERIFY(!m_root->standIn->store().groups().isMember(6, user));
    }
}

void TestJoinScreens::previewDefaultsWhenTheReplyLeavesThemOut()
{
    // An unknown code: the server's refusal instead of a preview.
    {
        QVERIFY(openPreview(kRuth, QStringLiteral("ZZZZ2222")));
        QVERIFY(shown(QStringLiteral("messageView")));
        QVERIFY(!shown(QStringLiteral("previewBody")));
        QCOMPARE(text(QStringLiteral("messageText")), QStringLiteral("Kode gabung tidak ditemukan."));
        QVERIFY(m_root->click(QStringLiteral("messageBackButton")));
        QVERIFY(m_root->waitForPage(QStringLiteral("dashboardScreen"), AccountRoot::waitMs));
    }
    // Destroys the first root before the next is built. Assigning alone would construct the new
    // one while the old window and its services still exist.
    m_root.reset();

    // A closed code without a message, inviter or real description.
    m_root = std::make_unique<AccountRoot>(AccountRoot::Service::Scripted);
    // The reply must be registered before openPreview() asks for it. The description consists of
    // spaces only and counts as none, while the missing inviter and message are replaced by "-"
    // and a general text.
    m_root->server->on("GET", QStringLiteral("/join-codes/QQQQ1111"), 200,
                       envelope(200, QStringLiteral("OK"),
                                QJsonObject { { "code", "QQQQ1111" }, { "status", "closed" }, { "group_id", 9 },
                                              { "group_name", "Grup Tanpa Nama Pengundang" },
                                              { "description", "   " } }));
    QVERIFY(openPreview(kMaria, QStringLiteral("QQQQ1111")));
    QCOMPARE(text(QStringLiteral("inviterName")), QStringLiteral("-"));
    QVERIFY(!shown(QStringLiteral("descriptionBox")));
    QCOMPARE(text(QStringLiteral("statusText")), QStringLiteral("Kode ini tidak bisa digunakan."));
    QVERIFY(shown(QStringLiteral("viewGroupButton")));
    QVERIFY(!shown(QStringLiteral("acceptButton")));
}

void TestJoinScreens::lookingAtTheGroupReturnsToThePreview()
{
    QVERIFY(openPreview(kRuth, kRomaCode));
    QVERIFY(m_root->click(QStringLiteral("viewGroupButton")));
    QVERIFY(m_root->waitForPage(QStringLiteral("groupSettingsScreen"), AccountRoot::waitMs));
    QQuickItem *settings = m_root->currentPage();
    QCOMPARE(settings->property("groupId").toString(), QStringLiteral("6"));
    // The settings page is opened for looking only, and it is handed the join code along with the
    // group's id.
    QCOMPARE(settings->property("previewOnly").toBool(), true);
    QCOMPARE(settings->property("standalone").toBool(), true);
    QCOMPARE(settings->property("joinCode").toString(), kRomaCode);
    // The stand-in shows a stranger the group only through its code.
    QTRY_COMPARE_WITH_TIMEOUT(text(QStringLiteral("settingsTitle")), QStringLiteral("Komsel Roma"), AccountRoot::waitMs);

    // Here the page was pushed over the preview and not put in its place, so going back finds the
    // preview still loaded and ready to be answered.
    QVERIFY(m_root->click(QStringLiteral("backButton")));
    QVERIFY(m_root->waitForPage(QStringLiteral("joinCodeDetailScreen"), AccountRoot::waitMs));
    QVERIFY(shown(QStringLiteral("acceptButton")));
}

void TestJoinScreens::acceptJoinsAndOpensTheGroupInPlaceOfThePreview()
{
    QVERIFY(openPreview(kRuth, kRomaCode));
    // From the keyboard, as a user without a mouse would.
    QQuickItem *accept = m_root->item(QStringLiteral("acceptButton"));
    // Space goes to the item with the focus, so the button has to hold it before the key is sent.
    accept->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(m_root->window.data(), Qt::Key_Space);

    QVERIFY(m_root->waitForPage(QStringLiteral("groupDetailScreen"), AccountRoot::waitMs));
    QCOMPARE(m_root->currentPage()->property("groupId").toString(), QStringLiteral("6"));
    QCOMPARE(m_root->depth(), m_depthBelow + 1);
    // Compared without waiting: by the time the group page is on top the notice must already have
    // been shown, and exactly once.
    QCOMPARE(m_messages, QStringList { "ok: " + kJoinedText });
    QVERIFY(m_root->standIn->store().groups().isMember(6, kRuth));
}

void TestJoinScreens::refusedAcceptKeepsThePreview()
{
    JoinCodeDetailScreenState *state = openPreview(kRuth, kRomaCode);
    QVERIFY(state);
    // The owner closes the group to newcomers while the preview is shown.
    m_root->standIn->store().groups().editableGroup(6)->joinOpen = false;

    QVERIFY(m_root->click(QStringLiteral("acceptButton")));
    QTRY_COMPARE_WITH_TIMEOUT(m_messages, QStringList { "error: Grup ini sedang tidak menerima anggota baru." },
                              AccountRoot::waitMs);
    // The notice may come before the state has finished its work. The buttons are checked only
    // after accepting() is false again, since the user must be able to retry or decline.
    QTRY_VERIFY(!state->accepting());
    QCOMPARE(m_root->currentName(), QStringLiteral("joinCodeDetailScreen"));
    QVERIFY(m_root->item(QStringLiteral("acceptButton"))->isEnabled());
    QVERIFY(m_root->item(QStringLiteral("declineButton"))->isEnabled());
    QCOMPARE(text(QStringLiteral("acceptButton")), QStringLiteral("Terima"));
    QVERIFY(!m_root->standIn->store().groups().isMember(6, kRuth));
}

void TestJoinScreens::acceptReplyWithoutGroupId_data()
{
    // A null value stands for a preview without "group_id"; the test then leaves the key out of
    // the reply altogether.
    QTest::addColumn<QJsonValue>("previewGroupId");
    // The group opened after joining; empty: the preview closes.
    QTest::addColumn<QString>("opened");

    QTest::newRow("the preview's group") << QJsonValue(6) << "6";
    QTest::newRow("no group anywhere: the preview closes") << QJsonValue() << QString();
}

void TestJoinScreens::acceptReplyWithoutGroupId()
{
    QFETCH(QJsonValue, previewGroupId);
    QFETCH(QString, opened);

    m_root = std::make_unique<AccountRoot>(AccountRoot::Service::Scripted);
    QJsonObject preview { { "code", "QQQQ1111" }, { "status", "valid" }, { "group_name", "Komsel Roma" },
                          { "inviter_name", "Yohanes Pardede" } };
    if (!previewGroupId.isNull())
        preview.insert(QStringLiteral("group_id"), previewGroupId);
    m_root->server->on("GET", QStringLiteral("/join-codes/QQQQ1111"), 200, envelope(200, QStringLiteral("OK"), preview));
    // The reply reports success but carries an empty object, so the group to open can only come
    // from the preview.
    m_root->server->on("POST", QStringLiteral("/join-codes/QQQQ1111/accept"), 200,
                       envelope(200, QStringLiteral("Berhasil bergabung ke grup."), QJsonObject {}));
    QList<QVariantMap> groupPages;
    QObject listening;
    // Listens to the navigator's request instead of waiting for the group page, as no reply for a
    // group is registered on this server. The context object is declared after the list and so
    // destroyed before it, which ends the connection while the list is still valid.
    QObject::connect(m_root->scope->get<AppNavigator>(), &AppNavigator::replaceRequested, &listening,
                     [&groupPages](const QString &page, const QVariantMap &properties) {
                         if (page.endsWith(QLatin1String("GroupDetailScreen.qml")))
                             groupPages.append(properties);
                     });
    JoinCodeDetailScreenState *state = openPreview(kMaria, QStringLiteral("QQQQ1111"));
    QVERIFY(state);
    QVERIFY(state->canAnswer());
    QVERIFY(m_root->click(QStringLiteral("acceptButton")));

    // With no group id from either reply there is nothing to open. The preview closes and the
    // dashboard is on top again, yet the success notice checked at the end is still shown.
    if (opened.isEmpty()) {
        QVERIFY(m_root->waitForPage(QStringLiteral("dashboardScreen"), AccountRoot::waitMs));
        QCOMPARE(m_root->depth(), m_depthBelow);
        QVERIFY(groupPages.isEmpty());
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(groupPages.size(), 1, AccountRoot::waitMs);
        QCOMPARE(groupPages.first().value(QStringLiteral("groupId")).toString(), opened);
    }
    QCOMPARE(m_messages, QStringList { "ok: " + kJoinedText });
}

void TestJoinScreens::lateAcceptReplyAfterClosingDoesNothing()
{
    JoinCodeDetailScreenState *state = openPreview(kRuth, kRomaCode);
    QVERIFY(state);
    QPointer<JoinCodeDetailScreenState> watched(state);
    // A QCoro task runs at once up to its first suspension, so accepting is under way before the
    // click below closes the page. The task is kept in a local variable so that its end can be
    // waited for.
    QCoro::Task<> accepting = state->accept();
    // Closed before the reply is in; the page may outlive its removal
    // while the closing transition runs.
    QVERIFY(m_root->click(QStringLiteral("backButton")));
    QVERIFY(QTest::qWaitFor([&accepting] { return accepting.isReady(); }, AccountRoot::waitMs));
    QVERIFY2(m_root->waitForPage(QStringLiteral("dashboardScreen"), AccountRoot::waitMs),
             qPrintable(m_root->currentName() + QLatin1String(" | ") + m_messages.join(", ")));
    // The state must really be destroyed, which shows that neither the finished task nor the
    // closing transition keeps the page alive.
    QTRY_VERIFY(watched.isNull());

    // The server took the request; the closed screen shows nothing of it.
    QVERIFY(m_root->standIn->store().groups().isMember(6, kRuth));
    QCOMPARE(m_root->depth(), m_depthBelow);
    QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(", ")));
}

QTEST_MAIN(TestJoinScreens)
#include "tst_join_screens.moc"
