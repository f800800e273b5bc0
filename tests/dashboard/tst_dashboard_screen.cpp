#include "../signin/SignInRoot.h"

#include "QuickItems.h"
#include "core/services/AppNavigator.h"
#include "core/theme/ThemeModeNotifier.h"
#include "features/daily_reading/presentation/DashboardScreenState.h"

#include <DevServer.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <algorithm>
#include <memory>

namespace {

constexpr int kWaitMs = 15000;
constexpr int kMaria = 1;

} // namespace

/// The dashboard page over the stand-in: the phone and tablet
/// arrangements, the group cards as drawn, the empty state, and a group
/// opened and left again.
class TestDashboardScreen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void arrangementByWidth_data();
    void arrangementByWidth();
    void opensAtItsTop();
    void threeColumnsFromAGridOf1000();
    void cardsAsDrawn();
    void noGroupsShowTheEmptyState_data();
    void noGroupsShowTheEmptyState();
    void comingBackFromAGroupReloads();
    void thousandsOfGroupsMakeTheCardsInView();
    void helpButtonLeavesRoomUnderTheLastCard_data();
    void helpButtonLeavesRoomUnderTheLastCard();
    void pictures_data();
    void pictures();

private:
    void openDashboard(const QSize &size, bool dark = false);
    QQuickItem *find(const QString &name) const
    {
        return findQuickItem(m_root->currentPage(), name, true);
    }
    DashboardScreenState *screenState() const
    {
        return m_root->currentPage()->property("screenState").value<DashboardScreenState *>();
    }
    bool resizeTo(int width, int height = 800);

    std::unique_ptr<DevServer> m_server;
    std::unique_ptr<SignInRoot> m_root;
    QStringList m_paths;
    bool m_noGroups = false;
    /// When set, the user has this many groups.
    int m_manyGroups = 0;
};

void TestDashboardScreen::init()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    m_paths.clear();
    m_noGroups = false;
    m_manyGroups = 0;
    m_server = std::make_unique<DevServer>();
    m_server->setRequestLog([](const QString &) {});
    QString error;
    QVERIFY2(m_server->loadData(DevServer::defaultDataPath(), &error), qPrintable(error));
    QVERIFY(m_server->listen() != 0);
    m_server->setRequestObserver([this](const ApiRequest &request, const ApiReply &) {
        m_paths.append(QString::fromLatin1(request.method) + QLatin1Char(' ') + request.path);
    });
    m_server->setReplyOverride([this](const ApiRequest &request) -> std::optional<ApiReply> {
        if (m_noGroups && request.path == QLatin1String("/groups"))
            return ApiReply::ok(QJsonArray());
        if (m_manyGroups && request.path == QLatin1String("/groups")) {
            QJsonArray groups;
            for (int id = 1; id <= m_manyGroups; ++id)
                groups.append(QJsonObject { { "id", id },
                                            { "name", QStringLiteral("Grup %1").arg(id) },
                                            { "description", QStringLiteral("Deskripsi %1").arg(id) },
                                            { "member_count", id % 97 } });
            return ApiReply::ok(groups);
        }
        if (m_manyGroups && request.path == QLatin1String("/readings"))
            return ApiReply::plain(QJsonObject { { "data", QJsonArray() } });
        return std::nullopt;
    });
    m_root = std::make_unique<SignInRoot>(0);
    AppEnv::loadFromText(QStringLiteral("API_BASE_URL=") + m_server->baseUrl().toString());
    Clock::setSourceForTesting({});
}

void TestDashboardScreen::cleanup()
{
    m_root.reset();
    m_server.reset();
}

void TestDashboardScreen::openDashboard(const QSize &size, bool dark)
{
    const DemoUser user = *m_server->store().userById(kMaria);
    QVERIFY(m_root->openDashboard(m_server->store().createSession(kMaria), user.name, user.phone, user.role, size, dark));
    QTRY_VERIFY_WITH_TIMEOUT(screenState() && !screenState()->isLoading(), kWaitMs);
    if (!m_noGroups)
        QTRY_VERIFY_WITH_TIMEOUT(screenState()->groupCount() > 0, kWaitMs);
}

bool TestDashboardScreen::resizeTo(int width, int height)
{
    m_root->window->resize(width, height);
    return QTest::qWaitFor([&] { return m_root->window->width() == width; }, kWaitMs);
}

void TestDashboardScreen::arrangementByWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("tablet");
    QTest::newRow("599: phone") << 599 << false;
    QTest::newRow("600: tablet") << 600 << true;
    QTest::newRow("420: phone") << 420 << false;
    QTest::newRow("1280: tablet") << 1280 << true;
}

void TestDashboardScreen::arrangementByWidth()
{
    QFETCH(int, width);
    QFETCH(bool, tablet);
    openDashboard(QSize(width, 800));
    QTRY_VERIFY_WITH_TIMEOUT(find(tablet ? "dashboardTabletBody" : "dashboardPhoneBody"), kWaitMs);
    QVERIFY(!find(tablet ? "dashboardPhoneBody" : "dashboardTabletBody"));
    QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("dashboardGroupCard:2")), kWaitMs);
    QCOMPARE(find(QStringLiteral("dashboardUserName"))->property("text").toString(), QStringLiteral("Maria Simanjuntak"));
    QCOMPARE(find(QStringLiteral("dashboardUserPhone"))->property("text").toString(), QStringLiteral("6281200000001"));
    QVERIFY(find(QStringLiteral("dashboardGroupsHeading")));
    QVERIFY(find(QStringLiteral("helpButton")));
    QVERIFY(find(QStringLiteral("joinActionButton")));

    // The arrangement follows the window across the threshold, data kept.
    const int groups = screenState()->groupCount();
    QVERIFY(resizeTo(tablet ? 599 : 600));
    QTRY_VERIFY_WITH_TIMEOUT(find(tablet ? "dashboardPhoneBody" : "dashboardTabletBody"), kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("dashboardGroupCard:2")), kWaitMs);
    QCOMPARE(screenState()->groupCount(), groups);
    QCOMPARE(m_paths.count(QStringLiteral("GET /groups")), 1);
}

// The invitations come in above the grid after the groups: the page still
// shows its top, the welcome panel, until the reader scrolls.
void TestDashboardScreen::opensAtItsTop()
{
    openDashboard(QSize(800, 600));
    QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("pendingInvitationCard")), kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("dashboardGroupCard:2")), kWaitMs);
    QQuickItem *body = find(QStringLiteral("dashboardTabletBody"));
    QQuickItem *welcome = find(QStringLiteral("dashboardWelcome"));
    QVERIFY(body && welcome);
    const auto top = [body] { return body->property("originY").toDouble() - body->property("topMargin").toDouble(); };
    QTRY_COMPARE(body->property("contentY").toDouble(), top());
    QVERIFY(welcome->mapToItem(body, QPointF(0, 0)).y() >= 0);
    // Far enough down the grid to need scrolling at this size.
    QVERIFY(body->property("contentHeight").toDouble() > body->height());
}

void TestDashboardScreen::helpButtonLeavesRoomUnderTheLastCard_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("scroller");
    QTest::newRow("800x600") << QSize(800, 600) << "dashboardTabletBody";
    QTest::newRow("1600x1000") << QSize(1600, 1000) << "dashboardTabletBody";
    QTest::newRow("420x800") << QSize(420, 800) << "dashboardGroupList";
}

// Scrolled to its end, the page shows every card whole beside the round help
// button: the button covers no card, nor any of its badges.
void TestDashboardScreen::helpButtonLeavesRoomUnderTheLastCard()
{
    QFETCH(QSize, size);
    QFETCH(QString, scroller);
    openDashboard(size);
    QQuickItem *view = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((view = find(scroller)) && view->height() > 0, kWaitMs);
    const QString lastCard = QStringLiteral("dashboardGroupCard:")
            + screenState()->groups()->card(screenState()->groups()->rowCount() - 1).value("groupId").toString();
    const auto atEnd = [view] {
        const double end = view->property("originY").toDouble() + view->property("contentHeight").toDouble()
                + view->property("bottomMargin").toDouble() - view->height();
        view->setProperty("contentY", std::max(end, view->property("originY").toDouble() - view->property("topMargin").toDouble()));
        return qAbs(view->property("contentY").toDouble() - end) < 1 || end < 0;
    };
    QTRY_VERIFY_WITH_TIMEOUT(atEnd() && find(lastCard), kWaitMs);
    QTRY_VERIFY(atEnd());
    QQuickItem *help = find(QStringLiteral("helpButton"));
    QVERIFY(help && help->isVisible());
    const QRectF button = help->mapRectToScene(QRectF(0, 0, help->width(), help->height()));
    const QRectF shown = view->mapRectToScene(QRectF(0, 0, view->width(), view->height()));
    int cards = 0;
    for (int row = 0; row < screenState()->groups()->rowCount(); ++row) {
        QQuickItem *card = find(QStringLiteral("dashboardGroupCard:")
                                + screenState()->groups()->card(row).value("groupId").toString());
        if (!card || !card->isVisible())
            continue;
        const QRectF place = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
        if (!place.intersects(shown))
            continue;
        ++cards;
        for (const QString &badgeName : { QStringLiteral("dashboardChatBadge"), QStringLiteral("dashboardReadingBadge"),
                                           QStringLiteral("dashboardDayChip") }) {
            QQuickItem *badge = findQuickItem(card, badgeName);
            if (badge && badge->isVisible())
                QVERIFY2(!badge->mapRectToScene(QRectF(0, 0, badge->width(), badge->height())).intersects(button),
                         qPrintable(card->objectName() + QLatin1Char(' ') + badgeName));
        }
        QVERIFY2(!place.intersects(button),
                 qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 under the button at %6,%7")
                                    .arg(card->objectName()).arg(place.x()).arg(place.y()).arg(place.width())
                                    .arg(place.height()).arg(button.x()).arg(button.y())));
    }
    QVERIFY(cards > 0);
    // For a look by eye.
    QVERIFY(QDir().mkpath(QStringLiteral(ARTEFACTS_DIR)));
    QVERIFY(m_root->window->grabWindow().save(QStringLiteral(ARTEFACTS_DIR) + QStringLiteral("/dashboard-end-%1.png")
                                                      .arg(QString::fromLatin1(QTest::currentDataTag()))));
}

void TestDashboardScreen::threeColumnsFromAGridOf1000()
{
    openDashboard(QSize(1000, 800));
    QQuickItem *page = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((page = find(QStringLiteral("dashboardTabletBody")))
                                     && page->property("bodyWidth").toDouble() > 0,
                             kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("dashboardGroupCard:2")), kWaitMs);
    // Windows around a grid of 1000: three columns from 1000, two below.
    const int base = m_root->window->width() - int(page->property("bodyWidth").toDouble());
    QVERIFY(resizeTo(base + 1000));
    QTRY_VERIFY_WITH_TIMEOUT(page->property("bodyWidth").toDouble() >= 1000 && page->property("columns").toInt() == 3,
                             kWaitMs);
    QVERIFY(resizeTo(base + 999));
    QTRY_VERIFY_WITH_TIMEOUT(page->property("bodyWidth").toDouble() < 1000 && page->property("columns").toInt() == 2,
                             kWaitMs);
    // The cards are made again in two columns, each half the grid.
    QQuickItem *card = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((card = find(QStringLiteral("dashboardGroupCard:2"))), kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(card->width(), (page->property("bodyWidth").toDouble() - 12) / 2, kWaitMs);
}

void TestDashboardScreen::cardsAsDrawn()
{
    openDashboard(QSize(1280, 800));
    // Group 2 is Maria's own; group 1 is not. Group 6 has 12 unread lines.
    QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("dashboardGroupCard:6")), kWaitMs);
    QQuickItem *own = find(QStringLiteral("dashboardGroupCard:2"));
    QQuickItem *other = find(QStringLiteral("dashboardGroupCard:1"));
    QVERIFY(own && other);
    QVERIFY(findQuickItem(own, QStringLiteral("dashboardOwnerTag"), true));
    QVERIFY(!findQuickItem(other, QStringLiteral("dashboardOwnerTag"), true));
    QVERIFY(findQuickItem(own, QStringLiteral("dashboardGroupCardFrame"))->property("border").value<QObject *>()
                    ->property("width").toReal() > 0);
    QCOMPARE(findQuickItem(other, QStringLiteral("dashboardGroupCardFrame"))->property("border").value<QObject *>()
                     ->property("width").toReal(), 0.0);

    QQuickItem *busy = find(QStringLiteral("dashboardGroupCard:6"));
    QQuickItem *chat = findQuickItem(busy, QStringLiteral("dashboardChatBadge"));
    QVERIFY(findQuickItem(chat, QStringLiteral("badgeCircle"), true));
    QCOMPARE(findQuickItem(chat, QStringLiteral("badgeCount"))->property("text").toString(), QStringLiteral("12"));
    // No unread chat: no chat badge.
    QVERIFY(!findQuickItem(findQuickItem(own, QStringLiteral("dashboardChatBadge")), QStringLiteral("badgeCircle"), true));

    // The reading badge follows the counted plan, 0 hiding it.
    DashboardScreenState *state = screenState();
    QTRY_VERIFY_WITH_TIMEOUT(state->readingCounts().contains(QStringLiteral("6")), kWaitMs);
    const int readings = state->readingCounts().value(QStringLiteral("6"));
    QQuickItem *readingBadge = findQuickItem(busy, QStringLiteral("dashboardReadingBadge"));
    QCOMPARE(bool(findQuickItem(readingBadge, QStringLiteral("badgeCircle"), true)), readings > 0);
    if (readings > 0)
        QCOMPARE(findQuickItem(readingBadge, QStringLiteral("badgeCount"))->property("text").toString(),
                 QString::number(readings));

    // The day chip shows the card's label, when there is one.
    for (int row = 0; row < state->groups()->rowCount(); ++row) {
        const QVariantMap values = state->groups()->card(row);
        QQuickItem *card = find(QStringLiteral("dashboardGroupCard:") + values.value("groupId").toString());
        QVERIFY(card);
        QQuickItem *chip = findQuickItem(card, QStringLiteral("dashboardDayChip"), true);
        QCOMPARE(bool(chip), !values.value("dayLabel").toString().isEmpty());
        QCOMPARE(findQuickItem(card, QStringLiteral("dashboardGroupName"))->property("text").toString(),
                 values.value("name").toString());
    }
}

void TestDashboardScreen::noGroupsShowTheEmptyState_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("phone") << 480;
    QTest::newRow("tablet") << 1000;
}

void TestDashboardScreen::noGroupsShowTheEmptyState()
{
    QFETCH(int, width);
    m_noGroups = true;
    openDashboard(QSize(width, 800));
    QTRY_VERIFY_WITH_TIMEOUT(m_paths.contains(QStringLiteral("GET /groups")), kWaitMs);
    QQuickItem *empty = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((empty = find(QStringLiteral("dashboardEmptyText"))), kWaitMs);
    QCOMPARE(empty->property("text").toString(), QStringLiteral("Anda belum bergabung dengan grup OVL apa pun."));
    QVERIFY(find(QStringLiteral("dashboardGroupsHeading")));
    QVERIFY(find(QStringLiteral("dashboardWelcome")));
}

void TestDashboardScreen::comingBackFromAGroupReloads()
{
    openDashboard(QSize(1280, 800));
    QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("dashboardGroupCard:2")), kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_paths.count(QStringLiteral("GET /groups/invitations/pending")), 1, kWaitMs);
    // The invitation cards above the groups have taken their place.
    QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("pendingInvitationCard")), kWaitMs);
    QQuickItem *card = find(QStringLiteral("dashboardGroupCard:2"));
    const QPointF centre = card->mapToScene(QPointF(card->width() / 2, 20));
    QTest::mouseClick(m_root->window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    QVERIFY(m_root->waitForPage(QStringLiteral("groupDetailScreen"), kWaitMs));
    QCOMPARE(m_root->currentPage()->property("groupId").toString(), QStringLiteral("2"));

    // Back without a result: both lists load again.
    QVERIFY(AppScope::current()->get<AppNavigator>()->pop());
    QVERIFY(m_root->waitForPage(QStringLiteral("dashboardScreen"), kWaitMs));
    QTRY_COMPARE_WITH_TIMEOUT(m_paths.count(QStringLiteral("GET /groups")), 2, kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_paths.count(QStringLiteral("GET /groups/invitations/pending")), 2, kWaitMs);
}

void TestDashboardScreen::pictures_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("dark");
    QTest::newRow("phone-light") << QSize(420, 860) << false;
    QTest::newRow("tablet-dark") << QSize(1280, 800) << true;
}

void TestDashboardScreen::pictures()
{
    QFETCH(QSize, size);
    QFETCH(bool, dark);
    openDashboard(size, dark);
    QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("dashboardGroupCard:2")), kWaitMs);
    QTest::qWait(0);
    const QImage shot = m_root->window->grabWindow();
    QVERIFY(!shot.isNull());
    const QString dir = QStringLiteral(ARTEFACTS_DIR);
    QDir().mkpath(dir);
    shot.save(dir + QStringLiteral("/dashboard-") + QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(".png"));
}

namespace {

int countCards(QQuickItem *item)
{
    int cards = item->objectName().startsWith(QLatin1String("dashboardGroupCard:")) ? 1 : 0;
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children)
        cards += countCards(child);
    return cards;
}

// The page's scrolled range, its margins and a list's origin included.
double pageTop(QQuickItem *view)
{
    return view->property("originY").toDouble() - view->property("topMargin").toDouble();
}

double pageEnd(QQuickItem *view)
{
    return std::max(pageTop(view), view->property("originY").toDouble() + view->property("contentHeight").toDouble()
                                            + view->property("bottomMargin").toDouble() - view->height());
}

} // namespace

// Thousands of groups on the wide layout: the page makes the cards in and
// near view and lets go of those it scrolled past, while the groups are
// shown (their plans fetched) a batch at a time as the page nears its end.
// A card scrolled back into view shows its group, in its place of the grid,
// and the keyboard goes on from it to the next cards.
void TestDashboardScreen::thousandsOfGroupsMakeTheCardsInView()
{
    m_manyGroups = 5000;
    openDashboard(QSize(1280, 800));
    QQuickItem *page = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((page = find(QStringLiteral("dashboardTabletBody"))), kWaitMs);
    const int batch = DashboardScreenState::groupBatch;
    QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("dashboardGroupCard:1")), kWaitMs);
    QCOMPARE(screenState()->groupCount(), 5000);
    // One readings fetch per shown group, a batch or two of them.
    QTRY_COMPARE_WITH_TIMEOUT(int(m_paths.count(QStringLiteral("GET /readings"))), screenState()->shownGroupCount(),
                              kWaitMs);
    QVERIFY2(screenState()->shownGroupCount() < 3 * batch, qPrintable(QString::number(screenState()->shownGroupCount())));

    // The cards alive at a time: the rows in view and in the list's cache
    // above and below it (rows are at least a card high), the current row
    // and a row cut at each edge.
    QQuickItem *firstCard = find(QStringLiteral("dashboardGroupCard:1"));
    const int columns = page->property("columns").toInt();
    QVERIFY(columns >= 2);
    const double rowHeight = firstCard->height() + 12;
    const int rowsAlive = int((page->height() + 2 * page->property("cacheBuffer").toDouble()) / rowHeight) + 3;
    const int bound = rowsAlive * columns;
    QVERIFY2(bound < 100, qPrintable(QString::number(bound)));
    QVERIFY2(countCards(page) <= bound, qPrintable(QString::number(countCards(page))));

    // To the end of the page, again and again, until every group is shown.
    for (int round = 0; round < 5000 / batch + 10 && screenState()->shownGroupCount() < 5000; ++round) {
        const int shown = screenState()->shownGroupCount();
        page->setProperty("contentY", pageEnd(page));
        QTRY_VERIFY_WITH_TIMEOUT(screenState()->shownGroupCount() > shown, kWaitMs);
        QTRY_VERIFY2_WITH_TIMEOUT(countCards(page) <= bound,
                                  qPrintable(QStringLiteral("%1 cards with %2 shown").arg(countCards(page)).arg(shown)),
                                  kWaitMs);
    }
    QCOMPARE(screenState()->shownGroupCount(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT((page->setProperty("contentY", pageEnd(page)), find(QStringLiteral("dashboardGroupCard:5000"))),
                             kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(countCards(page) <= bound, kWaitMs);
    QVERIFY(!find(QStringLiteral("dashboardGroupCard:1")));
    // Plans are fetched for shown groups only, never twice.
    QVERIFY(m_paths.count(QStringLiteral("GET /readings")) <= 5000);

    // Back to the top a screen at a time, as a user scrolls.
    for (int step = 0; step < 100000 && page->property("contentY").toDouble() > pageTop(page) + 0.5; ++step) {
        page->setProperty("contentY", std::max(pageTop(page), page->property("contentY").toDouble() - page->height()));
        QTest::qWait(0);
    }
    page->setProperty("contentY", pageTop(page));
    QTRY_VERIFY_WITH_TIMEOUT(countCards(page) <= bound, kWaitMs);
    QQuickItem *card = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((card = find(QStringLiteral("dashboardGroupCard:1"))), kWaitMs);
    QVERIFY(!find(QStringLiteral("dashboardGroupCard:5000")));
    for (int id = 1; id <= columns + 1; ++id) {
        QQuickItem *card = find(QStringLiteral("dashboardGroupCard:%1").arg(id));
        QVERIFY(card);
        QCOMPARE(findQuickItem(card, QStringLiteral("dashboardGroupName"))->property("text").toString(),
                 QStringLiteral("Grup %1").arg(id));
        QCOMPARE(findQuickItem(card, QStringLiteral("dashboardGroupDescription"))->property("text").toString(),
                 QStringLiteral("Deskripsi %1").arg(id));
        QCOMPARE(findQuickItem(card, QStringLiteral("dashboardGroupMembers"))->property("text").toString(),
                 QStringLiteral("%1 Anggota").arg(id % 97));
    }
    // Its place: the first row side by side, the next card below the first.
    const auto place = [this](int id) {
        QQuickItem *card = find(QStringLiteral("dashboardGroupCard:%1").arg(id));
        return card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
    };
    for (int id = 2; id <= columns; ++id) {
        QCOMPARE(place(id).top(), place(1).top());
        QVERIFY(place(id).left() > place(id - 1).right());
    }
    QCOMPARE(place(columns + 1).left(), place(1).left());
    QVERIFY(place(columns + 1).top() > place(1).bottom());

    // Tab goes from card to card in the order of the grid.
    find(QStringLiteral("dashboardGroupCard:1"))->forceActiveFocus(Qt::TabFocusReason);
    for (int id = 2; id <= 2 * columns + 1; ++id) {
        QTest::keyClick(m_root->window, Qt::Key_Tab);
        QTRY_COMPARE_WITH_TIMEOUT(m_root->window->activeFocusItem()->objectName(),
                                  QStringLiteral("dashboardGroupCard:%1").arg(id), kWaitMs);
    }
}

QTEST_MAIN(TestDashboardScreen)
#include "tst_dashboard_screen.moc"
