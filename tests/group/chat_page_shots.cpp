// Pictures of a group's chat page for looking at it by eye: the app's real
// root against the stand-in service, light and dark, compact and wide, the
// long history of the big demo group, the member suggestions with the
// mention navigator beside them, the search bar and a chat after leaving.
// Not a test; built on request (`--target chat_page_shots`) and run as
//     chat_page_shots <folder>
#include "AccountRoot.h"

#include "core/services/AppNavigator.h"
#include "core/theme/ThemeModeNotifier.h"
#include "features/group/presentation/GroupChatState.h"
#include "features/group/presentation/GroupDetailScreenState.h"

#include <QDir>
#include <QGuiApplication>
#include <QQuickItem>
#include <QTest>

#include <functional>

namespace {

/// A shown item named `name` anywhere under `item`, through the visual
/// tree: the chat page lives in a pager delegate, outside the page's own
/// object tree.
QQuickItem *findShown(QQuickItem *item, const QString &name)
{
    if (!item || !item->isVisible())
        return nullptr;
    if (item->objectName() == name)
        return item;
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = findShown(child, name))
            return found;
    }
    return nullptr;
}

bool shoot(const QString &folder, const QString &name, int userId, int groupId, const QSize &size, bool dark,
           const std::function<bool(AccountRoot &, GroupDetailScreenState *)> &before = {})
{
    AccountRoot root;
    root.scope->get<ThemeModeNotifier>()->set(dark ? ThemeModeNotifier::Dark : ThemeModeNotifier::Light);
    if (!root.signInAs(userId, size))
        return false;
    if (!QTest::qWaitFor([&root] { return root.depth() >= 1 && root.currentName() != QLatin1String("splashScreen")
                                          && !root.navigator()->property("busy").toBool(); }, 15000))
        return false;
    root.scope->get<AppNavigator>()->push(
            AppNavigator::pageUrl(QStringLiteral("features/group/presentation/GroupDetailScreen.qml")),
            { { "item", QString::number(groupId) } });
    if (!root.waitForPage(QStringLiteral("groupDetailScreen"), 15000))
        return false;
    auto *state = root.state<GroupDetailScreenState>();
    if (!state || !QTest::qWaitFor([state] { return !state->loading(); }, 15000))
        return false;
    if (!root.press(QStringLiteral("chatTab")) || !QTest::qWaitFor([state] { return state->chatActive(); }, 5000))
        return false;
    QTest::qWait(600); // let the pager settle
    if (before && !before(root, state))
        return false;
    QTest::qWait(500);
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
    // Text put into a field as if typed, the cursor at its end.
    const auto put = [](AccountRoot &root, const QString &field, const QString &text) {
        QQuickItem *item = findShown(root.window->contentItem(), field);
        if (!item)
            return false;
        item->forceActiveFocus();
        item->setProperty("text", text);
        item->setProperty("cursorPosition", int(text.size()));
        return true;
    };
    const auto typeMention = [&put](AccountRoot &root, GroupDetailScreenState *state) {
        return put(root, QStringLiteral("chatComposerField"), QStringLiteral("hai @"))
                && QTest::qWaitFor([state] { return state->chat()->suggestionsShown(); }, 5000);
    };
    const auto search = [&put](AccountRoot &root, GroupDetailScreenState *state) {
        state->chat()->openSearch();
        if (!QTest::qWaitFor([&root] { return findShown(root.window->contentItem(), QStringLiteral("chatSearchField")) != nullptr; }, 5000)
            || !put(root, QStringLiteral("chatSearchField"), QStringLiteral("doa")))
            return false;
        state->chat()->searchTextChanged(QStringLiteral("doa"));
        return QTest::qWaitFor([state] { return !state->chat()->searching() && state->chat()->searchResultCount() > 0; }, 10000);
    };
    bool ok = true;
    for (const bool dark : { false, true }) {
        // Group 10: 400 lines, 150 of them unread for Maria, a very long name.
        ok &= shoot(folder, QStringLiteral("big-wide"), 1, 10, QSize(1280, 800), dark);
        ok &= shoot(folder, QStringLiteral("big-compact"), 1, 10, QSize(420, 800), dark);
        ok &= shoot(folder, QStringLiteral("mention-compact"), 1, 10, QSize(420, 800), dark, typeMention);
        ok &= shoot(folder, QStringLiteral("mention-wide"), 1, 10, QSize(1280, 800), dark, typeMention);
        ok &= shoot(folder, QStringLiteral("search-compact"), 1, 10, QSize(420, 800), dark, search);
        // Group 1: a short chat of two people.
        ok &= shoot(folder, QStringLiteral("small-wide"), 1, 1, QSize(1000, 700), dark);
    }
    return ok ? 0 : 1;
}
