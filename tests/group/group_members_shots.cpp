// Pictures of a group's people for looking at them by eye: the member rows,
// a person's action sheet and question, the add-member page in each of its
// outcomes and the share dialog, light and dark, compact and wide, against
// the stand-in service. Not a test; built on request
// (`--target group_members_shots`) and run as
//     group_members_shots <folder>
#include "AccountRoot.h"

#include "core/services/AppNavigator.h"
#include "core/services/ShareService.h"
#include "core/theme/ThemeModeNotifier.h"
#include "features/group/presentation/screens/AddMemberScreenState.h"
#include "features/group/presentation/screens/GroupSettingsScreenState.h"

#include <QDir>
#include <QGuiApplication>
#include <QQuickItem>
#include <QTest>

namespace {

using Step = std::function<bool(AccountRoot &)>;

// Signs in on a fresh root, opens `page` with `properties` and saves what the window shows after
// `before` has run. `objectName` is the name the opened page must carry, which is how its arrival
// is noticed. Any step that fails or times out returns false without writing a file.
bool shoot(const QString &folder, const QString &name, int userId, const QSize &size, bool dark, const QString &page,
           const QString &objectName, const QVariantMap &properties, const Step &before = {})
{
    AccountRoot root;
    root.scope->get<ThemeModeNotifier>()->set(dark ? ThemeModeNotifier::Dark : ThemeModeNotifier::Light);
    if (!root.signInAs(userId, size))
        return false;
    // Signing in passes through the splash screen and a page transition. The page is pushed only
    // once both are over, so it lands on a settled stack.
    if (!QTest::qWaitFor([&root] { return root.depth() >= 1 && root.currentName() != QLatin1String("splashScreen")
                                          && !root.navigator()->property("busy").toBool(); }, 15000))
        return false;
    root.scope->get<AppNavigator>()->push(AppNavigator::pageUrl(page), properties);
    if (!root.waitForPage(objectName, 15000))
        return false;
    // An empty step is skipped, and the page is then shown just as it opened.
    if (before && !before(root))
        return false;
    QTest::qWait(600); // let sheets, dialogs and chevrons settle
    const QString file = QDir(folder).filePath(name + (dark ? QStringLiteral("-dark.png") : QStringLiteral("-light.png")));
    return root.window->grabWindow().save(file);
}

const QString settingsPage = QStringLiteral("features/group/presentation/screens/GroupSettingsScreen.qml");
const QString addMemberPage = QStringLiteral("features/group/presentation/screens/AddMemberScreen.qml");

// Waits for the group's record, then toggles three sections of the list. It is a step by itself
// and also the first part of tapPerson(), so a shot should use one or the other: running it twice
// would toggle the sections twice.
bool loaded(AccountRoot &root)
{
    auto *state = root.state<GroupSettingsScreenState>();
    // The end of loading isn't enough, as there may be no record to show. Without one this waits
    // the full 15 seconds and fails.
    if (!state || !QTest::qWaitFor([state] { return !state->loading() && state->hasRecord(); }, 15000))
        return false;
    for (const char *key : { "invited", "keluar", "diblokir" })
        state->toggleSection(QLatin1String(key));
    return true;
}

// Makes a step that acts on one person's row. Without an action the person is tapped, as for the
// sheet pictures. With one, such as "block", the action is chosen directly, as for the pictures of
// the question.
Step tapPerson(const QString &userId, const QString &action = {})
{
    // Captured by value, because the step runs inside shoot(), long after this function has
    // returned.
    return [userId, action](AccountRoot &root) {
        if (!loaded(root))
            return false;
        auto *state = root.state<GroupSettingsScreenState>();
        QVariantMap row;
        // Blocked people are searched as well as active ones, since the unblock picture needs
        // someone from outside the active list. Ids are compared as text, so a numeric id of 1
        // also matches "1".
        for (const QVariantList &rows : { state->activeMembers(), state->blockedMembers() }) {
            for (const QVariant &candidate : rows) {
                if (candidate.toMap().value(QStringLiteral("userId")).toString() == userId)
                    row = candidate.toMap();
            }
        }
        if (action.isEmpty())
            state->memberActions()->tap(row);
        else
            state->memberActions()->choose(row, action);
        // Doesn't wait for the sheet or question to appear; the pause in shoot() before the grab
        // covers that.
        return true;
    };
}

// Makes a step that looks up a phone number on the add-member page and, with `share`, goes on to
// send the invitation.
Step check(const QString &number, bool share = false)
{
    return [number, share](AccountRoot &root) {
        auto *state = root.state<AddMemberScreenState>();
        if (!state)
            return false;
        state->setPhoneText(number);
        state->checkPhoneNumber();
        // Both conditions are needed: the check must be over and must have left an outcome. Any
        // outcome will do, so the same step serves registered and unregistered numbers.
        if (!QTest::qWaitFor([state] { return !state->checking() && state->outcome() != QLatin1String("none"); }, 15000))
            return false;
        // Only after the outcome is in, as the invitation follows from the number just checked.
        if (share)
            state->sendInvitation();
        return true;
    };
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(folder);
    // Shared by the pictures of group 1. Ids are passed as text, like the user ids in tapPerson().
    const QVariantMap group1 { { "groupId", "1" }, { "standalone", true } };
    // Each picture is tried even after a failure, since `&=` doesn't short-circuit. Eleven
    // pictures in two modes give 22 files.
    bool ok = true;
    for (const bool dark : { false, true }) {
        ok &= shoot(folder, QStringLiteral("members-owner-wide"), 2, QSize(1400, 900), dark, settingsPage,
                    QStringLiteral("groupSettingsScreen"), group1, loaded);
        ok &= shoot(folder, QStringLiteral("members-owner-compact"), 2, QSize(420, 900), dark, settingsPage,
                    QStringLiteral("groupSettingsScreen"), group1, loaded);
        ok &= shoot(folder, QStringLiteral("members-long-names"), 4, QSize(820, 900), dark, settingsPage,
                    QStringLiteral("groupSettingsScreen"), { { "groupId", "10" }, { "standalone", true } }, loaded);
        ok &= shoot(folder, QStringLiteral("sheet-member"), 2, QSize(820, 900), dark, settingsPage,
                    QStringLiteral("groupSettingsScreen"), group1, tapPerson(QStringLiteral("1")));
        ok &= shoot(folder, QStringLiteral("sheet-admin"), 2, QSize(1400, 900), dark, settingsPage,
                    QStringLiteral("groupSettingsScreen"), group1, tapPerson(QStringLiteral("3")));
        ok &= shoot(folder, QStringLiteral("confirm-block"), 2, QSize(820, 900), dark, settingsPage,
                    QStringLiteral("groupSettingsScreen"), group1, tapPerson(QStringLiteral("1"), QStringLiteral("block")));
        ok &= shoot(folder, QStringLiteral("confirm-unblock"), 2, QSize(420, 900), dark, settingsPage,
                    QStringLiteral("groupSettingsScreen"), group1, tapPerson(QStringLiteral("8"), QStringLiteral("unblock")));
        ok &= shoot(folder, QStringLiteral("add-empty-compact"), 2, QSize(420, 900), dark, addMemberPage,
                    QStringLiteral("addMemberScreen"), { { "groupId", "6" } });
        ok &= shoot(folder, QStringLiteral("add-registered-wide"), 2, QSize(1400, 900), dark, addMemberPage,
                    QStringLiteral("addMemberScreen"), { { "groupId", "6" } }, check(QStringLiteral("081200000005")));
        ok &= shoot(folder, QStringLiteral("add-unregistered-compact"), 2, QSize(420, 900), dark, addMemberPage,
                    QStringLiteral("addMemberScreen"), { { "groupId", "6" } }, check(QStringLiteral("081299998888")));
        // The same number as in the picture before, but the step goes on to the share dialog.
        ok &= shoot(folder, QStringLiteral("share-dialog"), 2, QSize(820, 900), dark, addMemberPage,
                    QStringLiteral("addMemberScreen"), { { "groupId", "6" } },
                    check(QStringLiteral("081299998888"), true));
    }
    // Nonzero if even one picture failed; the files of the others are still in the folder.
    return ok ? 0 : 1;
}
