#include "AccountRoot.h"
#include "core/services/AppNavigator.h"
#include "features/group/presentation/GroupChatState.h"
#include "features/group/presentation/GroupDetailScreenState.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace {

constexpr int kMaria = 1;
// Grup Baca Matius: Maria is one of its members and has unread chat there.
const QString kGroup = QStringLiteral("1");
const QString kGroupPage = QStringLiteral("features/group/presentation/GroupDetailScreen.qml");

} // namespace

/// The chat page of a group's screen in the app's real root window against
/// the stand-in service: the screen closes without a warning from any of its
/// pages, and the composer grows with its text without ever cutting it.
class TestGroupChatPage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void closingTheScreenWarnsNothing_data();
    void closingTheScreenWarnsNothing();
    void composerGrowsWithItsText();
    void searchControlSwitches();

private:
    /// Signed in as Maria with the screen of `group` (group 1 unless said) pushed and loaded.
    GroupDetailScreenState *openGroup(const QSize &size, const QString &group = kGroup);
    /// Moves the screen to the chat page and waits until its lines show.
    bool showChat(GroupDetailScreenState *screen);
    /// The shown item named `objectName` on the current page, looked for
    /// through the visual tree (the pages of the screen's pager and their
    /// contents have no owner to find them by).
    QQuickItem *shown(const QString &objectName) const { return shownBelow(m_root->currentPage(), objectName); }
    static QQuickItem *shownBelow(QQuickItem *item, const QString &objectName)
    {
        if (!item || !item->isVisible())
            return nullptr;
        if (item->objectName() == objectName)
            return item;
        const QList<QQuickItem *> children = item->childItems();
        for (QQuickItem *child : children) {
            if (QQuickItem *found = shownBelow(child, objectName))
                return found;
        }
        return nullptr;
    }

    /// The item named `objectName` below `item` in the visual tree, shown or not.
    static QQuickItem *anyBelow(QQuickItem *item, const QString &objectName)
    {
        if (!item)
            return nullptr;
        if (item->objectName() == objectName)
            return item;
        const QList<QQuickItem *> children = item->childItems();
        for (QQuickItem *child : children) {
            if (QQuickItem *found = anyBelow(child, objectName))
                return found;
        }
        return nullptr;
    }

    std::unique_ptr<AccountRoot> m_root;
    /// The bodies the stand-in was sent to the chat endpoint.
    QList<QJsonObject> m_sent;
    int m_depthBelow = 0;
};

void TestGroupChatPage::init()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    m_sent.clear();
}

void TestGroupChatPage::cleanup()
{
    m_root.reset();
}

GroupDetailScreenState *TestGroupChatPage::openGroup(const QSize &size, const QString &group)
{
    m_root = std::make_unique<AccountRoot>();
    m_root->standIn->setRequestObserver([this](const ApiRequest &request, const ApiReply &) {
        if (request.method == "POST" && request.path.endsWith(QLatin1String("/histories/chat")))
            m_sent.append(QJsonDocument::fromJson(request.body).object());
    });
    if (!m_root->signInAs(kMaria, size))
        return nullptr;
    if (!QTest::qWaitFor([this] { return m_root->currentName() == QLatin1String("dashboardScreen")
                                         && !m_root->navigator()->property("busy").toBool(); },
                         AccountRoot::waitMs))
        return nullptr;
    m_depthBelow = m_root->depth();
    m_root->scope->get<AppNavigator>()->push(AppNavigator::pageUrl(kGroupPage), { { "item", group } });
    if (!m_root->waitForPage(QStringLiteral("groupDetailScreen"), AccountRoot::waitMs))
        return nullptr;
    auto *screen = m_root->state<GroupDetailScreenState>();
    if (!screen || !QTest::qWaitFor([screen] { return !screen->loading() && screen->group().has_value(); },
                                    AccountRoot::waitMs))
        return nullptr;
    return screen;
}

bool TestGroupChatPage::showChat(GroupDetailScreenState *screen)
{
    // As the header's chat tab does.
    QMetaObject::invokeMethod(m_root->currentPage(), "goToTab", Q_ARG(QVariant, QVariant(1)));
    return QTest::qWaitFor([this, screen] {
        QQuickItem *lines = shown(QStringLiteral("chatLines"));
        return screen->currentTab() == 1 && lines && lines->property("count").toInt() > 0;
    }, AccountRoot::waitMs);
}

void TestGroupChatPage::closingTheScreenWarnsNothing_data()
{
    QTest::addColumn<bool>("onChat");

    QTest::newRow("from the readings page") << false;
    QTest::newRow("from the chat page") << true;
}

void TestGroupChatPage::closingTheScreenWarnsNothing()
{
    QFETCH(bool, onChat);

    GroupDetailScreenState *screen = openGroup(QSize(900, 800));
    QVERIFY(screen);
    if (onChat)
        QVERIFY(showChat(screen));
    QPointer<QQuickItem> page(m_root->currentPage());
    QPointer<GroupDetailScreenState> watched(screen);

    // Back to the dashboard: the pages of the screen go with it, and none of
    // them reads the size of a list that is already gone.
    QVERIFY(m_root->click(QStringLiteral("groupDetailBack")));
    QVERIFY(m_root->waitForPage(QStringLiteral("dashboardScreen"), AccountRoot::waitMs));
    QCOMPARE(m_root->depth(), m_depthBelow);
    QTRY_VERIFY_WITH_TIMEOUT(page.isNull(), AccountRoot::waitMs);
    QTRY_VERIFY_WITH_TIMEOUT(watched.isNull(), AccountRoot::waitMs);
}

void TestGroupChatPage::composerGrowsWithItsText()
{
    GroupDetailScreenState *screen = openGroup(QSize(900, 600));
    QVERIFY(screen);
    QVERIFY(showChat(screen));
    QQuickItem *field = shown(QStringLiteral("chatComposerField"));
    QQuickItem *box = shown(QStringLiteral("chatComposerBox"));
    QQuickItem *lines = shown(QStringLiteral("chatLines"));
    QQuickItem *page = shown(QStringLiteral("groupChatPage"));
    QVERIFY(field && box && lines && page);
    const double oneLine = box->height();
    QVERIFY(oneLine > 0);

    // Shift+Enter starts a new line; each line makes the field taller.
    field->forceActiveFocus();
    QTest::keyClick(m_root->window.data(), Qt::Key_A);
    QTest::keyClick(m_root->window.data(), Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClick(m_root->window.data(), Qt::Key_B);
    QTRY_VERIFY(box->height() > oneLine);
    const double twoLines = box->height();
    QTest::keyClick(m_root->window.data(), Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClick(m_root->window.data(), Qt::Key_C);
    QCOMPARE(field->property("text").toString(), QStringLiteral("a\nb\nc"));
    QCOMPARE(field->property("lineCount").toInt(), 3);
    QTRY_VERIFY(box->height() > twoLines);
    QVERIFY(m_sent.isEmpty());

    // Far more lines than the page has room for: the field stops at the
    // room the page leaves it and scrolls; every line is still there.
    QStringList many;
    for (int i = 1; i <= 80; ++i)
        many.append(QStringLiteral("baris %1").arg(i));
    const QString longText = many.join(QLatin1Char('\n'));
    field->setProperty("text", longText);
    field->setProperty("cursorPosition", longText.size());
    QTRY_COMPARE(field->property("lineCount").toInt(), 80);
    QTRY_VERIFY(box->height() < field->height());
    const QPointF boxBottom = box->mapToItem(page, QPointF(0, box->height()));
    const QPointF boxTop = box->mapToItem(page, QPointF(0, 0));
    QVERIFY2(boxTop.y() >= 0 && boxBottom.y() <= page->height() + 0.5,
             qPrintable(QStringLiteral("composer from %1 to %2 on a page %3 high")
                                .arg(boxTop.y()).arg(boxBottom.y()).arg(page->height())));
    // The lines keep a strip of their own above it.
    QVERIFY(lines->height() >= 100);
    // The end of the text, where the cursor is, is scrolled into view.
    QQuickItem *flickable = shown(QStringLiteral("chatComposerFlickable"));
    QVERIFY(flickable);
    QTRY_VERIFY(flickable->property("contentY").toDouble() > 0);
    QCOMPARE(screen->chat()->composerText(), longText);

    // Enter sends the whole text once; the field is one line again.
    QTest::keyClick(m_root->window.data(), Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(m_sent.size(), 1, AccountRoot::waitMs);
    QCOMPARE(m_sent.first().value(QStringLiteral("content")).toString(), longText);
    QTRY_COMPARE_WITH_TIMEOUT(field->property("text").toString(), QString(), AccountRoot::waitMs);
    QTRY_COMPARE(box->height(), oneLine);
    QTRY_VERIFY_WITH_TIMEOUT(!screen->chat()->sending(), AccountRoot::waitMs);
    QCOMPARE(m_sent.size(), 1);
}

void TestGroupChatPage::searchControlSwitches()
{
    // Group 10 holds the long demo history: the search button floats over the lines.
    GroupDetailScreenState *screen = openGroup(QSize(900, 800), QStringLiteral("10"));
    QVERIFY(screen);
    QVERIFY(showChat(screen));
    QVERIFY(screen->chat()->searchAvailable());
    // The pager has come to rest on the chat page.
    QQuickItem *pager = anyBelow(m_root->currentPage(), QStringLiteral("groupDetailPager"));
    QVERIFY(pager);
    QTRY_VERIFY(pager->property("currentItem").value<QQuickItem *>()
                && qAbs(pager->property("contentX").toDouble()
                        - pager->property("currentItem").value<QQuickItem *>()->x()) < 0.5);
    QTRY_VERIFY(shown(QStringLiteral("chatSearchButton")));
    QQuickItem *button = shown(QStringLiteral("chatSearchButton"));
    QTRY_COMPARE(button->opacity(), 1.0);
    QVERIFY(!shown(QStringLiteral("chatSearchBar")));

    // The button gives way to the bar; the bar comes in step by step, not at once.
    QQuickItem *bar = anyBelow(m_root->currentPage(), QStringLiteral("chatSearchBar"));
    QVERIFY(bar);
    QSignalSpy barOpacity(bar, &QQuickItem::opacityChanged);
    QTest::mouseClick(m_root->window.data(), Qt::LeftButton, {},
                      button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
    QVERIFY(screen->chat()->searchOpen());
    QVERIFY(!button->isEnabled());
    QTRY_COMPARE(bar->opacity(), 1.0);
    QVERIFY2(barOpacity.size() > 2, "the bar fades in");
    QTRY_VERIFY(!shown(QStringLiteral("chatSearchButton")));
    QQuickItem *field = shown(QStringLiteral("chatSearchField"));
    QVERIFY(field);
    QTRY_VERIFY(field->hasActiveFocus());

    // Closing takes the bar out and brings the button back.
    QQuickItem *close = shown(QStringLiteral("chatSearchClose"));
    QVERIFY(close);
    QTest::mouseClick(m_root->window.data(), Qt::LeftButton, {},
                      close->mapToScene(QPointF(close->width() / 2, close->height() / 2)).toPoint());
    QVERIFY(!screen->chat()->searchOpen());
    QTRY_VERIFY(!shown(QStringLiteral("chatSearchBar")));
    QTRY_VERIFY(shown(QStringLiteral("chatSearchButton")));
    QTRY_COMPARE(button->opacity(), 1.0);
}

QTEST_MAIN(TestGroupChatPage)
#include "tst_group_chat_page.moc"
