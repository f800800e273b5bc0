// Pictures of a group's recap page for looking at it by eye: the app's real
// root against the stand-in service, the group detail screen turned to its
// recap, light and dark, at three widths, with and without a search. Not a
// test; built on request (`--target recap_shots`) and run as
//     recap_shots <folder>
#include "AccountRoot.h"

#include "core/services/AppNavigator.h"
#include "core/theme/ThemeModeNotifier.h"
#include "features/group/presentation/GroupRecapScreenState.h"

#include <QDir>
#include <QGuiApplication>
#include <QQuickItem>
#include <QTest>

#include <functional>

namespace {

bool shoot(const QString &folder, const QString &name, const QSize &size, bool dark, const QString &query)
{
    AccountRoot root;
    root.scope->get<ThemeModeNotifier>()->set(dark ? ThemeModeNotifier::Dark : ThemeModeNotifier::Light);
    // Maria, a member of group 10 with its owner and two moderators.
    if (!root.signInAs(1, size))
        return false;
    if (!QTest::qWaitFor([&root] { return root.depth() >= 1 && root.currentName() != QLatin1String("splashScreen")
                                          && !root.navigator()->property("busy").toBool(); }, 15000))
        return false;
    root.scope->get<AppNavigator>()->push(
            AppNavigator::pageUrl(QStringLiteral("features/group/presentation/GroupDetailScreen.qml")),
            { { "groupId", "10" } });
    if (!root.waitForPage(QStringLiteral("groupDetailScreen"), 15000))
        return false;
    QQuickItem *page = root.currentPage();
    if (!QTest::qWaitFor([page] { return !page->property("screenState").value<QObject *>()->property("loading").toBool(); },
                         15000))
        return false;
    QMetaObject::invokeMethod(page, "goToTab", Q_ARG(QVariant, 3));
    // The detail's pages are delegates of its pager: look through the item tree.
    GroupRecapScreenState *recap = nullptr;
    const std::function<void(QQuickItem *)> find = [&](QQuickItem *item) {
        if (item->objectName() == QLatin1String("groupRecapScreen") && item->isVisible()) {
            auto *state = item->findChild<GroupRecapScreenState *>();
            if (state && !state->busy())
                recap = state;
        }
        for (QQuickItem *child : item->childItems())
            find(child);
    };
    if (!QTest::qWaitFor([&] {
            find(page);
            return recap != nullptr;
        }, 15000))
        return false;
    recap->setQuery(query);
    QTest::qWait(600); // let the page turn settle
    const QString file = QDir(folder).filePath(name + (dark ? QStringLiteral("-dark.png") : QStringLiteral("-light.png")));
    return root.window->grabWindow().save(file);
}

} // namespace

int main(int argc, char **argv)
{
    // Offscreen unless a display is asked for (under Xvfb: QT_QPA_PLATFORM=xcb).
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(folder);
    bool ok = true;
    for (const bool dark : { false, true }) {
        for (const int width : { 480, 900, 1280 })
            ok &= shoot(folder, QStringLiteral("recap-%1").arg(width), QSize(width, 800), dark, QString());
        ok &= shoot(folder, QStringLiteral("recap-search-900"), QSize(900, 800), dark, QStringLiteral("RUTH"));
        ok &= shoot(folder, QStringLiteral("recap-nomatch-480"), QSize(480, 800), dark, QStringLiteral("zzz"));
    }
    return ok ? 0 : 1;
}
