// Pictures of the group settings page for looking at it by eye: the app's
// real root against the stand-in service, light and dark, compact and
// wide, as an owner, in a preview and with empty lists. Not a test; built
// on request (`--target group_settings_shots`) and run as
//     group_settings_shots <folder>
#include "AccountRoot.h"

#include "core/services/AppNavigator.h"
#include "core/theme/ThemeModeNotifier.h"
#include "features/group/presentation/screens/GroupSettingsScreenState.h"

#include <QGuiApplication>
#include <QDir>
#include <QQuickItem>
#include <QTest>

namespace {

// Takes one picture from start to finish. Each call builds its own root, so the user, theme and
// page stack set up for one picture don't carry over to the next. A failed sign-in or a wait that
// times out before the extra step returns false and leaves no new file behind.
bool shoot(const QString &folder, const QString &name, int userId, const QSize &size, bool dark,
           const QVariantMap &properties, const std::function<void(AccountRoot &)> &before = {})
{
    AccountRoot root;
    root.scope->get<ThemeModeNotifier>()->set(dark ? ThemeModeNotifier::Dark : ThemeModeNotifier::Light);
    if (!root.signInAs(userId, size))
        return false;
    // The push below must not start while start-up navigation is still running. The lambda is
    // polled for up to 15 seconds until a page is on the stack, the splash screen is no longer
    // current and the navigator has stopped being busy.
    if (!QTest::qWaitFor([&root] { return root.depth() >= 1 && root.currentName() != QLatin1String("splashScreen")
                                          && !root.navigator()->property("busy").toBool(); }, 15000))
        return false;
    root.scope->get<AppNavigator>()->push(
            AppNavigator::pageUrl(QStringLiteral("features/group/presentation/screens/GroupSettingsScreen.qml")),
            properties);
    if (!root.waitForPage(QStringLiteral("groupSettingsScreen"), 15000))
        return false;
    auto *state = root.state<GroupSettingsScreenState>();
    // The null check comes first, so the lambda only dereferences a state that exists.
    if (!state || !QTest::qWaitFor([state] { return !state->loading(); }, 15000))
        return false;
    // The extra step runs after loading has ended, because it opens sections, edits fields and
    // reads members that the loaded group provides. It returns nothing, so shoot goes on to the
    // grab whatever the step achieved.
    if (before)
        before(root);
    QTest::qWait(400); // let the chevrons finish turning
    // The theme becomes part of the name, so "owner-wide" gives owner-wide-light.png and
    // owner-wide-dark.png and the two passes of the loop don't overwrite each other.
    const QString file = QDir(folder).filePath(name + (dark ? QStringLiteral("-dark.png") : QStringLiteral("-light.png")));
    return root.window->grabWindow().save(file);
}

} // namespace

int main(int argc, char **argv)
{
    // The platform plugin is chosen while QGuiApplication is constructed, so this has to come
    // first. It also replaces a value set in the environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(folder);
    // This toggles the sections rather than setting them open, so it relies on all four being
    // closed when the page has loaded, and it should run only once per root.
    const auto openAll = [](AccountRoot &root) {
        auto *state = root.state<GroupSettingsScreenState>();
        for (const char *key : { "settings", "invited", "keluar", "diblokir" })
            state->toggleSection(QLatin1String(key));
    };
    bool ok = true;
    for (const bool dark : { false, true }) {
        // The &= on bool has no short circuit: shoot runs even when ok is already false, so one
        // failed picture doesn't stop the rest.
        ok &= shoot(folder, QStringLiteral("owner-wide"), 2, QSize(1400, 900), dark,
                    { { "groupId", "1" }, { "standalone", true } }, openAll);
        ok &= shoot(folder, QStringLiteral("owner-compact"), 2, QSize(820, 1000), dark,
                    { { "groupId", "1" }, { "standalone", true } }, openAll);
        // No step is passed here, so the default empty function is skipped inside shoot and the
        // sections stay as the page first shows them.
        ok &= shoot(folder, QStringLiteral("preview-compact"), 5, QSize(820, 900), dark,
                    { { "groupId", "3" }, { "standalone", true }, { "previewOnly", true }, { "joinCode", "MZMR8C4D" } });
        ok &= shoot(folder, QStringLiteral("archived-wide"), 1, QSize(1400, 900), dark,
                    { { "groupId", "7" }, { "standalone", true } }, openAll);
        ok &= shoot(folder, QStringLiteral("pending-long-names"), 1, QSize(1400, 900), dark,
                    { { "groupId", "5" }, { "standalone", true } }, openAll);
        // The one shot without the "standalone" property; the page falls back to its own default
        // for it.
        ok &= shoot(folder, QStringLiteral("embedded"), 3, QSize(1000, 800), dark, { { "groupId", "4" } });
        ok &= shoot(folder, QStringLiteral("member-leave-dialog"), 5, QSize(820, 900), dark,
                    { { "groupId", "5" }, { "standalone", true } }, [](AccountRoot &root) {
                        // The picture is of the dialog, so the step waits up to 5 seconds for it
                        // to appear after the press. The result is dropped on purpose, as the step
                        // has nothing to return it through.
                        root.press(QStringLiteral("leaveButton"));
                        (void)QTest::qWaitFor([&root] { return root.shown(QStringLiteral("confirmDelete")) != nullptr; }, 5000);
                    });
        ok &= shoot(folder, QStringLiteral("owner-start-picker"), 1, QSize(1400, 900), dark,
                    { { "groupId", "9" }, { "standalone", true } }, [&openAll](AccountRoot &root) {
                        // Capturing openAll by reference works because shoot calls the step before
                        // it returns, while main's local is still alive.
                        openAll(root);
                        root.state<GroupSettingsScreenState>()->openStartDatePicker();
                        (void)QTest::qWaitFor([&root] { return root.shown(QStringLiteral("startDatePicker")) != nullptr; }, 5000);
                    });
        ok &= shoot(folder, QStringLiteral("owner-save-refused"), 1, QSize(820, 1000), dark,
                    { { "groupId", "9" }, { "standalone", true } }, [&openAll](AccountRoot &root) {
                        openAll(root);
                        // The edit must come before the press, since the press is what sends the
                        // value. The step then waits for the snack bar, which carries the message
                        // this picture is meant to show.
                        root.edit(QStringLiteral("maxMemberField"), QStringLiteral("1"));
                        root.press(QStringLiteral("saveButton"));
                        (void)QTest::qWaitFor([&root] { return root.snackBars()->showing(); }, 5000);
                    });
        ok &= shoot(folder, QStringLiteral("large-avatar"), 2, QSize(1400, 900), dark,
                    { { "groupId", "10" }, { "standalone", true } }, [](AccountRoot &root) {
                        auto *state = root.state<GroupSettingsScreenState>();
                        QObject *dialog = root.currentPage()->findChild<QObject *>(QStringLiteral("largeAvatar"));
                        // value(0) gives an invalid QVariant for an empty list, where indexing
                        // with [0] would be out of range.
                        QVariant person = state->activeMembers().value(0);
                        // The call goes by name because the dialog is known here only as a
                        // QObject. Untyped parameters of a QML function are QVariants, so the
                        // argument has to be passed as exactly that type.
                        QMetaObject::invokeMethod(dialog, "show", Q_ARG(QVariant, person));
                        QTest::qWait(300);
                    });
    }
    return ok ? 0 : 1;
}
