#include "AccountRoot.h"
#include "ApiReply.h"
#include "ApiRequest.h"
#include "DemoGroups.h"

#include "core/services/AppNavigator.h"
#include "features/group/presentation/screens/GroupSettingsScreenState.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

namespace {

const QString kScreen = QStringLiteral("features/group/presentation/screens/GroupSettingsScreen.qml");

// Demo users: 2 Yohanes (owner of group 1), 5 Lukas (no member of group 3,
// member of groups 5 and 9), 1 Maria (owner of group 9, which starts tomorrow).
constexpr int kMaria = 1;
constexpr int kYohanes = 2;
constexpr int kLukas = 5;

/// A shown item of the window by name, also inside list delegates and
/// popups, which hang in the window's items but not under the page.
QQuickItem *visibleItem(QQuickItem *root, const QString &name)
{
    // isVisible() is false for a child of a hidden parent as well, so stopping here skips nothing
    // that is shown. A control that exists but is hidden gives null, the same as one that does not
    // exist.
    if (!root || !root->isVisible())
        return nullptr;
    if (root->objectName() == name)
        return root;
    const QList<QQuickItem *> children = root->childItems();
    // Depth first in child order: when several shown items share a name, the first one met is
    // returned. Use shownItems() where the names repeat, as in lists.
    for (QQuickItem *child : children) {
        if (QQuickItem *found = visibleItem(child, name))
            return found;
    }
    return nullptr;
}

} // namespace

/// The group settings page in the app's real root against the stand-in
/// service: its two layouts, the preview, the sections and leaving.
class TestGroupSettingsScreen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void columnsFromTheTwoColumnWidth_data();
    void columnsFromTheTwoColumnWidth();
    void previewOffersNothingToChange();
    void sectionsOpenFromTheKeyboardAndStayOpenOnReload();
    void leavingWithoutAHostReturnsToTheFirstPage();
    void removingAMemberFromTheKeyboard();
    void addMemberPageReloadsTheGroupWhenItCloses();
    void savingFromTheKeyboard();
    void leavingAsksFirst();
    void leavingBesideTheListEmptiesTheDetailPane();

private:
    // Searches from the window's root item on each call, so a popup opened since the last call is
    // found. The tests also read a null result as proof that a dialog or page has gone.
    QQuickItem *find(const QString &name) const { return visibleItem(m_root->window->contentItem(), name); }
    /// Presses a shown control from the keyboard: focus, then Space.
    bool pressKey(const QString &name)
    {
        QQuickItem *target = find(name);
        if (!target || !target->isEnabled())
            return false;
        // The key below is sent to the window, which passes it to whichever item has the focus.
        // Without the focus check, a control that refused the focus would let Space press
        // something else and the test would go on from a wrong step.
        target->forceActiveFocus(Qt::TabFocusReason);
        if (!target->hasActiveFocus())
            return false;
        QTest::keyClick(m_root->window.data(), Qt::Key_Space);
        return true;
    }
    GroupSettingsScreenState *openSettings(int userId, const QVariantMap &properties);

    // Built in init() and dropped in cleanup(), so sign-in, page stack and stored groups start
    // afresh for each test and each data row.
    std::unique_ptr<AccountRoot> m_root;
};

void TestGroupSettingsScreen::init()
{
    // The pattern matches any text, so a single warning, a QML binding error for example, fails
    // the test. Qt forgets the pattern when a test function ends, hence its place in init(), and
    // it is set before the root is built so that warnings from building count too.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    m_root = std::make_unique<AccountRoot>();
}

// Qt Test calls this after a failed check as well, so a window left open by a broken test does not
// live on into the next one.
void TestGroupSettingsScreen::cleanup()
{
    m_root.reset();
}

// Gives null as soon as one step fails or times out, so callers must verify the result before
// using it. The order matters: a user, a settled start page, the pushed page, then the loaded
// group.
GroupSettingsScreenState *TestGroupSettingsScreen::openSettings(int userId, const QVariantMap &properties)
{
    if (!m_root->signInAs(userId, QSize(1400, 900)))
        return nullptr;
    // The push has to wait until a page other than the splash screen is on the stack and the
    // navigator is no longer busy; otherwise it would compete with the app's own start navigation.
    if (!QTest::qWaitFor([this] { return m_root->depth() >= 1 && m_root->currentName() != QLatin1String("splashScreen")
                                         && !m_root->navigator()->property("busy").toBool(); },
                         AccountRoot::waitMs))
        return nullptr;
    m_root->scope->get<AppNavigator>()->push(AppNavigator::pageUrl(kScreen), properties);
    if (!m_root->waitForPage(QStringLiteral("groupSettingsScreen")))
        return nullptr;
    auto *state = m_root->state<GroupSettingsScreenState>();
    // Both conditions are needed: a state that is merely idle may hold no group, and the tests
    // read titles and fields straight after this call.
    if (!state || !QTest::qWaitFor([state] { return !state->loading() && state->hasRecord(); }, AccountRoot::waitMs))
        return nullptr;
    return state;
}

void TestGroupSettingsScreen::columnsFromTheTwoColumnWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("sideBySide");

    // The two rows sit directly on either side of the switch: 1000 already gives two columns, 999
    // still gives one, so a slip from "at least" to "more than" shows up.
    QTest::newRow("1000: two columns") << 1000 << true;
    QTest::newRow("999: one list") << 999 << false;
}

void TestGroupSettingsScreen::columnsFromTheTwoColumnWidth()
{
    QFETCH(int, width);
    QFETCH(bool, sideBySide);

    GroupSettingsScreenState *state = openSettings(
            kYohanes, { { "groupId", "1" }, { "standalone", true } });
    QVERIFY(state);
    QQuickItem *page = m_root->currentPage();
    // Only the page is resized while the window stays 1400 wide, so the layout has to follow the
    // page's own width. The flag is compared at once, without waiting, while the geometry below is
    // given time.
    page->setWidth(width);
    QCOMPARE(state->twoColumns(), sideBySide);
    QQuickItem *left = m_root->item(QStringLiteral("leftColumn"));
    QQuickItem *right = m_root->item(QStringLiteral("rightColumn"));
    QVERIFY(left && right);
    // Before the first layout both columns may still measure 0, and then a check such as 0 >= 0 +
    // 0 would pass without proving anything.
    QTRY_VERIFY(left->width() > 0 && right->width() > 0);
    if (sideBySide) {
        QTRY_VERIFY(right->x() >= left->x() + left->width());
        QCOMPARE(right->y(), left->y());
        QCOMPARE(right->width(), left->width());
    } else {
        // The people follow the settings in one list, at most 760 wide.
        QTRY_VERIFY(right->y() >= left->y() + left->height());
        QCOMPARE(right->x(), left->x());
        QVERIFY(left->width() <= 760);
    }
}

void TestGroupSettingsScreen::previewOffersNothingToChange()
{
    GroupSettingsScreenState *state = openSettings(
            kLukas, { { "groupId", "3" }, { "previewOnly", true }, { "standalone", true }, { "joinCode", "MZMR8C4D" } });
    QVERIFY(state);
    QCOMPARE(m_root->item(QStringLiteral("settingsTitle"))->property("text").toString(), QStringLiteral("Pemuda Mazmur"));
    // These controls have to exist and be hidden: the result of item() is used without a null
    // check. The extra argument prints the name, as the loop would otherwise not tell which
    // control failed.
    for (const char *hidden : { "saveButton", "addMemberButton", "leaveButton", "readOnlyNotice" })
        QVERIFY2(!m_root->item(QLatin1String(hidden))->isVisible(), hidden);
    // The fields are disabled rather than hidden, so a visitor can still read the values.
    // isEnabled() also turns false when a parent is disabled, so it does not matter at which level
    // the page switches them off.
    for (const char *disabled : { "nameField", "descriptionField", "startDateField", "maxMemberField", "joinWindowField",
                                  "invitePolicy" })
        QVERIFY2(!m_root->item(QLatin1String(disabled))->isEnabled(), disabled);
    // The user is not a member of group 3, yet the preview still has to list its people.
    QVERIFY(!state->activeMembers().isEmpty());

    QVERIFY(m_root->click(QStringLiteral("backButton")));
    QTRY_VERIFY(m_root->currentName() != QLatin1String("groupSettingsScreen"));
}

void TestGroupSettingsScreen::sectionsOpenFromTheKeyboardAndStayOpenOnReload()
{
    GroupSettingsScreenState *state = openSettings(kYohanes, { { "groupId", "1" }, { "standalone", true } });
    QVERIFY(state);
    // The owner of group 1 sees everyone: left, removed, blocked and invited.
    QCOMPARE(state->activeTitle(), QStringLiteral("Anggota (3)"));
    // These counts are the starting point for removingAMemberFromTheKeyboard() too, which expects
    // 3 members to become 2 and 2 former members to become 3.
    QCOMPARE(state->exitedTitle(), QStringLiteral("Anggota Keluar (2)"));
    QCOMPARE(state->blockedTitle(), QStringLiteral("Anggota Diblokir (1)"));
    QCOMPARE(state->pendingTitle(), QStringLiteral("Calon Member (1)"));
    QVERIFY(m_root->item(QStringLiteral("saveButton"))->isVisible());
    // The owner is offered saving but not leaving; the tests about leaving therefore sign in as an
    // ordinary member.
    QVERIFY(!m_root->item(QStringLiteral("leaveButton"))->isVisible());

    QQuickItem *section = m_root->item(QStringLiteral("section_settings"));
    // The header, body and chevron are looked up below this one section, not in the whole page, so
    // that a part of the same name in another section is not picked.
    QQuickItem *header = section->findChild<QQuickItem *>(QStringLiteral("sectionHeader"));
    QQuickItem *body = section->findChild<QQuickItem *>(QStringLiteral("sectionBody"));
    QVERIFY(!body->isVisible());
    header->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(m_root->window.data(), Qt::Key_Space);
    QTRY_VERIFY(body->isVisible());
    QVERIFY(state->isExpanded(QStringLiteral("settings")));

    // A reload must not fold the section again. The body was looked up before the reload and is
    // read after it, so the page also has to keep the item instead of building a new one.
    state->loadGroupSettings();
    QTRY_VERIFY_WITH_TIMEOUT(!state->loading(), AccountRoot::waitMs);
    QVERIFY(body->isVisible());
    // The arrow is half turned when the section is open. It is waited for because the rotation may
    // still be on its way to 180.
    QTRY_COMPARE(section->findChild<QQuickItem *>(QStringLiteral("sectionChevron"))->rotation(), 180.0);
}

void TestGroupSettingsScreen::leavingWithoutAHostReturnsToTheFirstPage()
{
    GroupSettingsScreenState *state = openSettings(kLukas, { { "groupId", "5" }, { "standalone", true } });
    QVERIFY(state);
    // Makes the final check meaningful: with a depth of 1 from the start, the wait for 1 would
    // succeed even if finishLeaving() did nothing.
    QVERIFY(m_root->depth() >= 2);
    // Called directly, without the question or the request to the service, so only the navigation
    // after leaving is tested here; leavingAsksFirst() covers the whole path.
    state->finishLeaving();
    QTRY_COMPARE(m_root->depth(), 1);
}

namespace {

/// Every shown item below `root` in the visual tree named `objectName`
/// (rows made by a repeater and the content of popups included).
QList<QQuickItem *> shownItems(QQuickItem *root, const QString &objectName)
{
    // Unlike visibleItem(), the walk goes on below a match and through its siblings, and the
    // result keeps the tree's order, parents before children. A hidden or null root gives an empty
    // list.
    QList<QQuickItem *> found;
    if (!root || !root->isVisible())
        return found;
    if (root->objectName() == objectName)
        found.append(root);
    for (QQuickItem *child : root->childItems())
        found += shownItems(child, objectName);
    return found;
}

/// The shown row of the person `userId` on `page`.
QQuickItem *personRow(QQuickItem *page, const QString &userId)
{
    // The rows share one object name, so the person is told apart by the id in the row's "person"
    // map. It is compared as text, which works for a number and a string alike. A row inside a
    // closed section is not shown and so not found.
    for (QQuickItem *row : shownItems(page, QStringLiteral("personRow"))) {
        if (row->property("person").toMap().value(QStringLiteral("userId")).toString() == userId)
            return row;
    }
    return nullptr;
}

/// An item of the window (popups included) named `objectName` and shown.
QQuickItem *shownInWindow(QQuickWindow *window, const QString &objectName)
{
    const QList<QQuickItem *> found = shownItems(window->contentItem(), objectName);
    return found.isEmpty() ? nullptr : found.first();
}

// The counterpart of pressKey() for an item that is already at hand. Null counts as a failed
// press, so a lookup can be passed in directly and a missing item fails the caller's QVERIFY.
bool pressKeyOn(QQuickWindow *window, QQuickItem *item)
{
    if (!item)
        return false;
    item->forceActiveFocus(Qt::TabFocusReason);
    if (!item->hasActiveFocus())
        return false;
    QTest::keyClick(window, Qt::Key_Space);
    return true;
}

} // namespace

void TestGroupSettingsScreen::removingAMemberFromTheKeyboard()
{
    GroupSettingsScreenState *state = openSettings(kYohanes, { { "groupId", "1" }, { "standalone", true } });
    QVERIFY(state);
    QQuickWindow *window = m_root->window.data();
    QVERIFY(pressKeyOn(window, personRow(m_root->currentPage(), QStringLiteral("1"))));

    QQuickItem *title = nullptr;
    // The assignment sits inside the condition because the macro evaluates it again and again
    // until the sheet is shown; the pointer then holds the item from the last, successful round.
    QTRY_VERIFY((title = shownInWindow(window, QStringLiteral("memberSheetTitle"))));
    QCOMPARE(title->property("text").toString(), QStringLiteral("Maria Simanjuntak"));
    for (const char *offered : { "memberAction_statistics", "memberAction_makeModerator", "memberAction_block" })
        QVERIFY2(shownInWindow(window, QLatin1String(offered)), offered);
    // An active member can be blocked but not unblocked, so the opposite action must be absent
    // from the sheet.
    QVERIFY(!shownInWindow(window, QStringLiteral("memberAction_unblock")));
    QVERIFY(pressKeyOn(window, shownInWindow(window, QStringLiteral("memberAction_remove"))));

    QQuickItem *question = nullptr;
    QTRY_VERIFY((question = shownInWindow(window, QStringLiteral("memberConfirmText"))));
    QCOMPARE(shownInWindow(window, QStringLiteral("memberConfirmTitle"))->property("text").toString(),
             QStringLiteral("Keluarkan Maria Simanjuntak?"));
    // The sheet has to be gone before the answer is given, so that the key press does not fall
    // into the moment when two popups are open and may both claim the focus.
    QTRY_VERIFY(!shownInWindow(window, QStringLiteral("memberSheetTitle")));
    QVERIFY(pressKeyOn(window, shownInWindow(window, QStringLiteral("memberConfirmAccept"))));

    // Waiting for the former members to go from 2 to 3 shows that the changed group has arrived;
    // the active members, 3 before, can then be compared without another wait.
    QTRY_COMPARE_WITH_TIMEOUT(state->exitedTitle(), QStringLiteral("Anggota Keluar (3)"), AccountRoot::waitMs);
    QCOMPARE(state->activeTitle(), QStringLiteral("Anggota (2)"));
    // The stored exit type tells a removal by the owner from a member leaving on their own, which
    // the title's count alone cannot show.
    QCOMPARE(m_root->standIn->store().groups().group(1)->person(1)->exitType, QStringLiteral("removed"));
}

void TestGroupSettingsScreen::addMemberPageReloadsTheGroupWhenItCloses()
{
    GroupSettingsScreenState *state = openSettings(kYohanes, { { "groupId", "1" }, { "standalone", true } });
    QVERIFY(state);
    // The group's own record: the dashboard underneath may still be asking
    // for its readings.
    QStringList requests;
    // Set only after openSettings(), so the first load of the group is not recorded and the list
    // starts empty.
    m_root->standIn->setRequestObserver([&requests](const ApiRequest &request, const ApiReply &) {
        if (request.path == QLatin1String("/groups/1"))
            requests.append(QString::fromLatin1(request.method) + QLatin1Char(' ') + request.path);
    });
    QQuickWindow *window = m_root->window.data();
    QVERIFY(m_root->press(QStringLiteral("addMemberButton")));
    QQuickItem *entry = nullptr;
    QTRY_VERIFY((entry = shownInWindow(window, QStringLiteral("addByWhatsApp"))));
    QVERIFY(pressKeyOn(window, entry));
    QVERIFY(m_root->waitForPage(QStringLiteral("addMemberScreen")));
    // Opening the add page asks nothing for the group, so the request seen below can only come
    // from closing it.
    QVERIFY(requests.isEmpty());

    QVERIFY(m_root->click(QStringLiteral("backButton")));
    QVERIFY(m_root->waitForPage(QStringLiteral("groupSettingsScreen")));
    // The whole list is compared: it only grows, so a save, or a second load already recorded,
    // would keep it from matching.
    QTRY_COMPARE_WITH_TIMEOUT(requests, QStringList { "GET /groups/1" }, AccountRoot::waitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!state->loading(), AccountRoot::waitMs);
    // The observer writes to a local list by reference, while the root lives on until cleanup(),
    // so it is taken off before the list goes out of scope.
    m_root->standIn->setRequestObserver({});
}

void TestGroupSettingsScreen::savingFromTheKeyboard()
{
    GroupSettingsScreenState *state = openSettings(kMaria, { { "groupId", "9" }, { "standalone", true } });
    QVERIFY(state);
    // The section is opened through the state, as its keyboard handling is tested elsewhere; the
    // number fields have to be shown before they can be edited.
    state->toggleSection(QStringLiteral("settings"));
    QVERIFY(m_root->edit(QStringLiteral("maxMemberField"), QStringLiteral("12")));
    // Digits only: letters typed into a number field do not arrive.
    m_root->type(QStringLiteral("ab"));
    // The letters go to the field that edit() left focused. The text stays "12" and does not
    // become "12ab".
    QCOMPARE(state->maxMemberText(), QStringLiteral("12"));
    QVERIFY(m_root->edit(QStringLiteral("joinWindowField"), QStringLiteral("3")));
    QVERIFY(m_root->press(QStringLiteral("saveButton")));

    QTRY_COMPARE_WITH_TIMEOUT(m_root->snackBars()->text(), QStringLiteral("Data grup berhasil diperbarui!"),
                              AccountRoot::waitMs);
    // This is a snapshot taken after the success message, when the service has already stored the
    // values. Later changes do not show in it, which is why the end of the test asks the store
    // again.
    const std::optional<DemoGroups::Group> group = m_root->standIn->store().groups().group(9);
    QCOMPARE(group->maxMember, std::optional<int>(12));
    QCOMPARE(group->joinWindowDays, std::optional<int>(3));
    // The reload shows the service's values.
    QTRY_VERIFY_WITH_TIMEOUT(!state->loading() && !state->saving(), AccountRoot::waitMs);
    QCOMPARE(state->maxMemberText(), QStringLiteral("12"));

    // A limit below the members' number: the service's own words.
    QVERIFY(m_root->edit(QStringLiteral("maxMemberField"), QStringLiteral("1")));
    QVERIFY(m_root->press(QStringLiteral("saveButton")));
    QTRY_VERIFY_WITH_TIMEOUT(m_root->snackBars()->text().startsWith(QStringLiteral("Maksimal anggota tidak boleh")),
                             AccountRoot::waitMs);
    // The refused save leaves the stored limit at 12; the 1 typed above stays on the page only.
    QCOMPARE(m_root->standIn->store().groups().group(9)->maxMember, std::optional<int>(12));
}

void TestGroupSettingsScreen::leavingAsksFirst()
{
    GroupSettingsScreenState *state = openSettings(kLukas, { { "groupId", "5" }, { "standalone", true } });
    QVERIFY(state);
    const int depth = m_root->depth();
    QVERIFY(pressKey(QStringLiteral("leaveButton")));
    // The dialog is first answered with cancel and then, in a second round, with confirm, so both
    // ways out are tested on the same page.
    QTRY_VERIFY(find(QStringLiteral("confirmCancel")));
    QVERIFY(pressKey(QStringLiteral("confirmCancel")));
    // The first dialog must have closed before the button is pressed again; otherwise the second
    // round could find the old dialog.
    QTRY_VERIFY(!find(QStringLiteral("confirmCancel")));
    QVERIFY(!state->leaving());
    QVERIFY(m_root->standIn->store().groups().isMember(5, kLukas));

    QVERIFY(pressKey(QStringLiteral("leaveButton")));
    QTRY_VERIFY(find(QStringLiteral("confirmDelete")));
    // The button is named for deleting, but here it has to carry the word for leaving.
    QCOMPARE(find(QStringLiteral("confirmDelete"))->property("text").toString(), QStringLiteral("Keluar"));
    QVERIFY(pressKey(QStringLiteral("confirmDelete")));
    // Without a host the app goes back to its first page.
    QTRY_COMPARE_WITH_TIMEOUT(m_root->depth(), 1, AccountRoot::waitMs);
    // The stack was deeper before, so reaching 1 was a real return and not the state the test
    // began with.
    QVERIFY(depth > 1);
    QVERIFY(!m_root->standIn->store().groups().isMember(5, kLukas));
}

void TestGroupSettingsScreen::leavingBesideTheListEmptiesTheDetailPane()
{
    // openSettings() is not used here: the page must be reached through the list, so that the list
    // is its host and takes over after leaving.
    QVERIFY(m_root->signInAs(kLukas, QSize(1400, 900)));
    QVERIFY(QTest::qWaitFor([this] { return m_root->depth() >= 1 && m_root->currentName() != QLatin1String("splashScreen")
                                            && !m_root->navigator()->property("busy").toBool(); },
                            AccountRoot::waitMs));
    int listLoads = 0;
    // Only the list's exact path counts; a request for one group, such as "/groups/5", leaves the
    // number alone.
    m_root->standIn->setRequestObserver([&listLoads](const ApiRequest &request, const ApiReply &) {
        if (request.method == "GET" && request.path == QLatin1String("/groups"))
            ++listLoads;
    });
    m_root->scope->get<AppNavigator>()->push(
            AppNavigator::pageUrl(QStringLiteral("features/group/presentation/GroupListScreen.qml")), {});
    QVERIFY(m_root->waitForPage(QStringLiteral("groupListScreen")));
    QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("groupCard:5")), AccountRoot::waitMs);
    QVERIFY(pressKey(QStringLiteral("groupCard:5")));
    QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("groupDetailTitle")), AccountRoot::waitMs);
    QVERIFY(pressKey(QStringLiteral("groupDetailTitle")));
    QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("leaveButton")), AccountRoot::waitMs);
    // Taken when the settings are already open, because the number of loads up to here is not
    // fixed. Only an increase after leaving is required.
    const int loadsBefore = listLoads;

    QVERIFY(pressKey(QStringLiteral("leaveButton")));
    QTRY_VERIFY(find(QStringLiteral("confirmDelete")));
    QVERIFY(pressKey(QStringLiteral("confirmDelete")));
    // The list takes over: the pane empties, the list reloads, the page stays.
    QTRY_VERIFY_WITH_TIMEOUT(!find(QStringLiteral("groupDetailScreen")), AccountRoot::waitMs);
    QTRY_VERIFY_WITH_TIMEOUT(listLoads > loadsBefore, AccountRoot::waitMs);
    // This is the difference from leavingAsksFirst(): with the list as host the stack does not
    // fall back to the first page.
    QCOMPARE(m_root->currentName(), QStringLiteral("groupListScreen"));
    QVERIFY(!m_root->standIn->store().groups().isMember(5, kLukas));
}

// Supplies main() with a GUI application. The moc file is included below because the test class is
// declared in this source file and not in a header.
QTEST_MAIN(TestGroupSettingsScreen)
#include "tst_group_settings_screen.moc"
