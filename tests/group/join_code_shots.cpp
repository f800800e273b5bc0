// Pictures of the join-code sharing page and the invitation answer for
// looking at them by eye: a code for several people, a used single-use
// code, a long group name, a refused load, the regeneration question, the
// invitation with and without a description and its rejection dialog,
// light and dark, compact and wide, against the stand-in service. Not a
// test; built on request (`--target join_code_shots`) and run as
//     join_code_shots <folder>
#include "AccountRoot.h"

#include "core/services/AppNavigator.h"
#include "core/theme/ThemeModeNotifier.h"
#include "features/group/presentation/invitations/InvitationDetailBlankScreenState.h"
#include "features/group/presentation/invitations/JoinCodeShareScreenState.h"

#include <QDir>
#include <QGuiApplication>
#include <QQuickItem>
#include <QTest>

namespace {

using Step = std::function<bool(AccountRoot &)>;

// Page and object name are parameters because two different pages are photographed. The function
// waits for the page to appear but not for its data; a shot that depends on loading has to pass a
// step such as codeLoaded, and a step that returns false ends the shot before anything is saved.
bool shoot(const QString &folder, const QString &name, int userId, const QSize &size, bool dark, const QString &page,
           const QString &objectName, const QVariantMap &properties, const Step &before = {})
{
    AccountRoot root;
    root.scope->get<ThemeModeNotifier>()->set(dark ? ThemeModeNotifier::Dark : ThemeModeNotifier::Light);
    if (!root.signInAs(userId, size))
        return false;
    // Pushing a page during start-up would collide with the navigation already under way, so this
    // polls until the splash screen is gone and the navigator is idle, for at most 15 seconds.
    if (!QTest::qWaitFor([&root] { return root.depth() >= 1 && root.currentName() != QLatin1String("splashScreen")
                                          && !root.navigator()->property("busy").toBool(); }, 15000))
        return false;
    root.scope->get<AppNavigator>()->push(AppNavigator::pageUrl(page), properties);
    if (!root.waitForPage(objectName, 15000))
        return false;
    // An empty step counts as success: the first operand is false and the step isn't called, which
    // would otherwise throw std::bad_function_call.
    if (before && !before(root))
        return false;
    QTest::qWait(600); // let dialogs settle
    // With name "code-wide" and dark true the file is code-wide-dark.png. A failed write makes
    // save return false, which becomes the result of the shot.
    const QString file = QDir(folder).filePath(name + (dark ? QStringLiteral("-dark.png") : QStringLiteral("-light.png")));
    return root.window->grabWindow().save(file);
}

// These strings are built before main runs and so before QGuiApplication exists. That works for
// QString, but a type that needs the application object couldn't be a constant here.
const QString sharePage = QStringLiteral("features/group/presentation/invitations/JoinCodeShareScreen.qml");
const QString invitationPage = QStringLiteral("features/group/presentation/invitations/InvitationDetailBlankScreen.qml");

// Builds the step instead of performing it. The flag is captured by value because the returned
// function runs later, when the parameter no longer exists.
Step codeLoaded(bool askToRegenerate = false)
{
    return [askToRegenerate](AccountRoot &root) {
        auto *state = root.state<JoinCodeShareScreenState>();
        // This waits for loading to end, not for it to succeed, so a load that the service refuses
        // also passes and its message can be photographed.
        if (!state || !QTest::qWaitFor([state] { return !state->loading(); }, 15000))
            return false;
        // The question is asked only after loading has ended, so it is put over a page that
        // already has its code. The settling wait in shoot then gives the dialog time to open.
        if (askToRegenerate)
            state->requestRegeneration();
        return true;
    };
}

// Builds a step that opens the rejection dialog and fills in its reason. The capture copies the
// string, so the step doesn't depend on the caller's argument staying alive.
Step rejecting(const QString &reason)
{
    return [reason](AccountRoot &root) {
        auto *state = root.state<InvitationDetailBlankScreenState>();
        if (!state)
            return false;
        // The dialog is opened first and the text set afterwards. If the button can't be pressed
        // the shot fails here, rather than saving a picture without the dialog.
        if (!root.press(QStringLiteral("rejectButton")))
            return false;
        // The reason goes straight into the state instead of being typed, so the picture doesn't
        // depend on keyboard focus. The rejection itself is not sent.
        state->setReason(reason);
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
    const QVariantMap invitation { { "inviteId", "1-5" },
                                   { "groupId", "1" },
                                   { "invitedByName", "Yohanes Pardede" },
                                   { "groupName", "Grup Baca Matius" },
                                   { "description", "Membaca Injil Matius bersama, satu pasal setiap hari." } };
    // Changing this copy leaves the first map as it was. insert replaces the value of an existing
    // key, so inviteId and groupId stay the same while both names grow long and the description
    // becomes empty.
    QVariantMap longInvitation = invitation;
    longInvitation.insert("invitedByName", "Natanael Christian Hasiholan Simatupang");
    longInvitation.insert("groupName", "Persekutuan Jemaat Raya Bersama Membaca Seluruh Alkitab dalam Setahun");
    longInvitation.insert("description", "");
    bool ok = true;
    // Eight shots per theme give sixteen pictures when all succeed.
    for (const bool dark : { false, true }) {
        ok &= shoot(folder, QStringLiteral("code-compact"), 2, QSize(400, 860), dark, sharePage,
                    QStringLiteral("joinCodeShareScreen"), { { "groupId", "1" }, { "groupName", "Grup Baca Matius" } },
                    codeLoaded());
        ok &= shoot(folder, QStringLiteral("code-wide"), 2, QSize(1300, 900), dark, sharePage,
                    QStringLiteral("joinCodeShareScreen"), { { "groupId", "1" }, { "groupName", "Grup Baca Matius" } },
                    codeLoaded());
        ok &= shoot(folder, QStringLiteral("code-used-long-name"), 4, QSize(420, 1000), dark, sharePage,
                    QStringLiteral("joinCodeShareScreen"),
                    { { "groupId", "4" },
                      { "groupName", "Persekutuan Jemaat Raya Bersama Membaca Seluruh Alkitab dalam Setahun" } },
                    codeLoaded());
        // Same step as the shots above, although this load is refused: the step passes as soon as
        // the page stops loading.
        ok &= shoot(folder, QStringLiteral("code-refused"), 5, QSize(420, 860), dark, sharePage,
                    QStringLiteral("joinCodeShareScreen"), { { "groupId", "5" }, { "groupName", "Sahabat Injil Yohanes" } },
                    codeLoaded());
        ok &= shoot(folder, QStringLiteral("code-regenerate-question"), 2, QSize(820, 900), dark, sharePage,
                    QStringLiteral("joinCodeShareScreen"), { { "groupId", "1" }, { "groupName", "Grup Baca Matius" } },
                    codeLoaded(true));
        // No step is passed, so only the fixed 600 ms wait in shoot lies between the page
        // appearing and the grab.
        ok &= shoot(folder, QStringLiteral("invitation-compact"), 5, QSize(400, 860), dark, invitationPage,
                    QStringLiteral("invitationDetailScreen"), invitation);
        ok &= shoot(folder, QStringLiteral("invitation-wide-long-names"), 5, QSize(1300, 900), dark, invitationPage,
                    QStringLiteral("invitationDetailScreen"), longInvitation);
        ok &= shoot(folder, QStringLiteral("invitation-reject-dialog"), 5, QSize(420, 860), dark, invitationPage,
                    QStringLiteral("invitationDetailScreen"), invitation, rejecting(QStringLiteral("Sedang sibuk bulan ini")));
    }
    // The exit code is 1 if one or more pictures failed; the remaining ones have still been
    // attempted.
    return ok ? 0 : 1;
}
