// Pictures of the join screen and the join code's preview for looking at
// them by eye: the app's real root against the stand-in service, light and
// dark, compact and wide, with long group and inviter names. Not a test;
// built on request (`--target join_screens_shots`) and run as
//     join_screens_shots <folder>
#include "AccountRoot.h"
#include "DemoGroups.h"

#include "core/services/AppNavigator.h"
#include "core/theme/ThemeModeNotifier.h"
#include "features/group/presentation/JoinCodeDetailScreenState.h"

#include <QDir>
#include <QGuiApplication>
#include <QQuickItem>
#include <QTest>

#include <functional>

namespace {

using Step = std::function<void(AccountRoot &)>;

bool shoot(const QString &folder, const QString &name, int userId, const QSize &size, bool dark, const QString &page,
           const QVariantMap &properties, const QString &objectName, const Step &setup = {}, const Step &before = {})
{
    AccountRoot root;
    root.scope->get<ThemeModeNotifier>()->set(dark ? ThemeModeNotifier::Dark : ThemeModeNotifier::Light);
    // The data has to be changed before sign-in, so that whatever the app fetches from then on
    // already contains the change.
    if (setup)
        setup(root);
    if (!root.signInAs(userId, size))
        return false;
    // A push is only made once start-up has finished: a page on the stack, no splash screen and an
    // idle navigator.
    if (!QTest::qWaitFor([&root] { return root.depth() >= 1 && root.currentName() != QLatin1String("splashScreen")
                                          && !root.navigator()->property("busy").toBool(); }, 15000))
        return false;
    root.scope->get<AppNavigator>()->push(AppNavigator::pageUrl(page), properties);
    if (!root.waitForPage(objectName, 15000))
        return false;
    // Only the preview has this state. A null pointer therefore means there is nothing to wait for
    // and isn't treated as a failure, which lets the join page use the same function.
    if (auto *state = root.state<JoinCodeDetailScreenState>()) {
        if (!QTest::qWaitFor([state] { return !state->loading(); }, 15000))
            return false;
    }
    if (before)
        before(root);
    QTest::qWait(300); // let the snack bar finish sliding in
    const QString file = QDir(folder).filePath(name + (dark ? QStringLiteral("-dark.png") : QStringLiteral("-light.png")));
    return root.window->grabWindow().save(file);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(folder);
    const QString joinPage = QStringLiteral("features/group/presentation/JoinGroupScreen.qml");
    const QString previewPage = QStringLiteral("features/group/presentation/JoinCodeDetailScreen.qml");
    // Komsel Roma with the longest group name and the longest inviter name.
    const Step longNames = [](AccountRoot &root) {
        DemoGroups::Group *group = root.standIn->store().groups().editableGroup(6);
        group->name = root.standIn->store().groups().group(10)->name;
        group->ownerId = 9;
        group->description = QStringLiteral("Kita membaca seluruh Alkitab bersama dalam satu tahun, satu bagian setiap "
                                            "hari, dan saling menguatkan lewat obrolan grup.");
    };
    bool ok = true;
    for (const bool dark : { false, true }) {
        // Six shots for each of the two sizes and one more after the loop make thirteen per theme,
        // or twenty-six pictures in all. The label ends up in the name, as in
        // join-compact-light.png.
        for (const auto &[label, size] : { std::pair { QStringLiteral("compact"), QSize(420, 860) },
                                           std::pair { QStringLiteral("wide"), QSize(1280, 800) } }) {
            ok &= shoot(folder, QStringLiteral("join-") + label, 3, size, dark, joinPage, {},
                        QStringLiteral("joinGroupScreen"));
            // The empty braces fill the setup parameter, so that the lambda lands in before and
            // runs on the finished page.
            ok &= shoot(folder, QStringLiteral("join-invalid-") + label, 3, size, dark, joinPage, {},
                        QStringLiteral("joinGroupScreen"), {}, [](AccountRoot &root) {
                            root.type(QStringLiteral("roma-9p2"));
                            // Return submits the typed code from the keyboard. The wait that
                            // follows gives the snack bar up to 5 seconds to appear before shoot
                            // takes the picture.
                            QTest::keyClick(root.window.data(), Qt::Key_Return);
                            (void)QTest::qWaitFor([&root] { return root.snackBars()->showing(); }, 5000);
                        });
            // longNames is passed as setup rather than before: once the preview had loaded, a
            // change in the store would come too late to be seen.
            ok &= shoot(folder, QStringLiteral("preview-valid-long-") + label, 3, size, dark, previewPage,
                        { { "code", "ROMA9P2H" } }, QStringLiteral("joinCodeDetailScreen"), longNames);
            ok &= shoot(folder, QStringLiteral("preview-closed-") + label, 1, size, dark, previewPage,
                        { { "code", "MZMR8C4D" } }, QStringLiteral("joinCodeDetailScreen"));
            ok &= shoot(folder, QStringLiteral("preview-member-") + label, 1, size, dark, previewPage,
                        { { "code", "MTS7K2QA" } }, QStringLiteral("joinCodeDetailScreen"));
            // An unknown code still makes a picture, because shoot waits for loading to end and
            // doesn't ask whether a group was found.
            ok &= shoot(folder, QStringLiteral("preview-unknown-") + label, 3, size, dark, previewPage,
                        { { "code", "ZZZZ2222" } }, QStringLiteral("joinCodeDetailScreen"));
        }
        ok &= shoot(folder, QStringLiteral("preview-accept-focus"), 3, QSize(420, 860), dark, previewPage,
                    { { "code", "ROMA9P2H" } }, QStringLiteral("joinCodeDetailScreen"), {}, [](AccountRoot &root) {
                        // The focus reason matters: Qt Quick Controls mark focus visibly when it
                        // came by keyboard, and the Tab reason counts as that. With the default
                        // reason the button would have focus without showing it.
                        root.item(QStringLiteral("acceptButton"))->forceActiveFocus(Qt::TabFocusReason);
                    });
    }
    return ok ? 0 : 1;
}
