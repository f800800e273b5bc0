#include "AccountRoot.h"
#include "core/services/AppNavigator.h"
#include "features/group/presentation/GroupChatState.h"
#include "features/group/presentation/GroupDetailScreenState.h"

#include <QAccessible>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <functional>

namespace {

constexpr int kMaria = 1;
// Grup Baca Matius: Maria is one of its members and has unread chat there.
const QString kGroup = QStringLiteral("1");
const QString kGroupPage = QStringLiteral("features/group/presentation/GroupDetailScreen.qml");

/// Types `text` into `window` key by key.
void typeText(QWindow *window, const QString &text)
{
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

/// Posts `content` to the chat of `group` as the demo user `userId`, as
/// that member's app does; true once the stand-in took it.
bool postLine(DevServer &standIn, const QString &group, int userId, const QString &content)
{
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(standIn.baseUrl().toString() + QStringLiteral("/groups/%1/histories/chat").arg(group)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setRawHeader("Accept", "application/json");
    request.setRawHeader("Authorization", "Bearer " + standIn.store().createSession(userId).toUtf8());
    std::unique_ptr<QNetworkReply> reply(
            network.post(request, QJsonDocument(QJsonObject { { QStringLiteral("content"), content } }).toJson()));
    if (!QTest::qWaitFor([&reply] { return reply->isFinished(); }, AccountRoot::waitMs))
        return false;
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 201;
}

/// One line as tall as a member can make it: 1,270 characters over 150 line breaks.
QString tallLine()
{
    QStringList rows;
    for (int i = 1; i <= 151; ++i)
        rows.append(QStringLiteral("Amin%1").arg(i, 3, 10, QLatin1Char('0')));
    QString text = rows.join(QLatin1Char('\n'));
    text += QString(1270 - text.size(), QLatin1Char('.'));
    return text;
}

/// Where `item` lies in `view`'s coordinates.
QRectF rectIn(QQuickItem *item, QQuickItem *view)
{
    return item->mapRectToItem(view, QRectF(0, 0, item->width(), item->height()));
}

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
    void opensAtTheUnreadDivider_data();
    void opensAtTheUnreadDivider();
    void newestLineStaysInViewWhileComposing();
    void suggestionKeys();
    void dateHeadersAndDividerAreAccessible();
    void keyboardEntersTheListWhereTheReaderIs();
    void bubbleCornersStayInTheirCorner();

private:
    /// Signed in as Maria with the screen of `group` (group 1 unless said) pushed and loaded.
    /// `before` runs once signed in, before the screen opens; false fails the opening.
    GroupDetailScreenState *openGroup(const QSize &size, const QString &group = kGroup,
                                      const std::function<bool()> &before = {});
    /// The list's laid-out lines, by row, that show in its viewport.
    QMap<int, QQuickItem *> shownRows(QQuickItem *lines) const;
    /// Row 0, the newest line, shows whole at the bottom of the list.
    bool newestInView(QQuickItem *lines) const;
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
    /// The ids the stand-in was sent as read marks.
    QList<int> m_marked;
    int m_depthBelow = 0;
};

void TestGroupChatPage::init()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    m_sent.clear();
    m_marked.clear();
}

void TestGroupChatPage::cleanup()
{
    m_root.reset();
}

GroupDetailScreenState *TestGroupChatPage::openGroup(const QSize &size, const QString &group,
                                                     const std::function<bool()> &before)
{
    m_root = std::make_unique<AccountRoot>();
    m_root->standIn->setRequestObserver([this](const ApiRequest &request, const ApiReply &) {
        if (request.method != "POST")
            return;
        if (request.path.endsWith(QLatin1String("/histories/chat")))
            m_sent.append(QJsonDocument::fromJson(request.body).object());
        else if (request.path.endsWith(QLatin1String("/histories/mark-read")))
            m_marked.append(QJsonDocument::fromJson(request.body).object().value(QStringLiteral("last_history_id")).toInt());
    });
    if (!m_root->signInAs(kMaria, size))
        return nullptr;
    if (!QTest::qWaitFor([this] { return m_root->currentName() == QLatin1String("dashboardScreen")
                                         && !m_root->navigator()->property("busy").toBool(); },
                         AccountRoot::waitMs))
        return nullptr;
    if (before && !before())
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

QMap<int, QQuickItem *> TestGroupChatPage::shownRows(QQuickItem *lines) const
{
    QMap<int, QQuickItem *> rows;
    auto *content = lines->property("contentItem").value<QQuickItem *>();
    const QList<QQuickItem *> children = content ? content->childItems() : QList<QQuickItem *>();
    for (QQuickItem *child : children) {
        const QVariant index = child->property("index");
        if (!index.isValid() || !child->isVisible() || child->property("pooled").toBool() || child->height() <= 0)
            continue;
        const QRectF rect = rectIn(child, lines);
        if (rect.bottom() > 0.5 && rect.top() < lines->height() - 0.5)
            rows.insert(index.toInt(), child);
    }
    return rows;
}

bool TestGroupChatPage::newestInView(QQuickItem *lines) const
{
    const QMap<int, QQuickItem *> rows = shownRows(lines);
    if (!rows.contains(0))
        return false;
    const QRectF rect = rectIn(rows.value(0), lines);
    return rect.top() >= -0.5 && rect.bottom() <= lines->height() + 0.5;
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

void TestGroupChatPage::opensAtTheUnreadDivider_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<bool>("divider");
    QTest::addColumn<int>("tallFrom"); // who posts one tall line before the chat opens; 0 for nobody

    // Komsel Roma: 12 unread lines on the first page.
    QTest::newRow("12 unread") << QStringLiteral("6") << true << 0;
    // Bethany: 150 unread lines over older pages, loaded while the chat tab is already chosen.
    QTest::newRow("150 unread over older pages") << QStringLiteral("10") << true << 0;
    // Nothing unread: the newest line at the bottom.
    QTest::newRow("nothing unread") << QStringLiteral("11") << false << 0;
    // A line many times the list's height, below the divider or as the newest line.
    QTest::newRow("12 unread and a tall one") << QStringLiteral("6") << true << 6;
    QTest::newRow("own tall line, nothing unread") << QStringLiteral("11") << false << kMaria;
}

void TestGroupChatPage::opensAtTheUnreadDivider()
{
    QFETCH(QString, group);
    QFETCH(bool, divider);
    QFETCH(int, tallFrom);

    // As the app opens it: the screen loads on the readings page, and the
    // pager makes the chat page only when the chat tab is pressed.
    GroupDetailScreenState *screen = openGroup(QSize(900, 800), group, [this, group, tallFrom] {
        return tallFrom == 0 || postLine(*m_root->standIn, group, tallFrom, tallLine());
    });
    QVERIFY(screen);
    QVERIFY(m_marked.isEmpty());
    QVERIFY(showChat(screen));
    QQuickItem *lines = shown(QStringLiteral("chatLines"));
    QVERIFY(lines);
    GroupChatState *chat = screen->chat();
    if (tallFrom != 0)
        QCOMPARE(chat->lines().first().content, tallLine());

    // Where the list stands: the divider whole in the viewport, or the end
    // of the newest line at the bottom with its time; empty when so.
    const auto misplaced = [this, lines, chat, divider]() -> QString {
        const QMap<int, QQuickItem *> rows = shownRows(lines);
        if (divider) {
            QQuickItem *band = shown(QStringLiteral("unreadDivider"));
            if (!band || !rows.contains(chat->initialIndex()))
                return QStringLiteral("the divider's line is not in view");
            const QRectF rect = rectIn(band, lines);
            if (rect.top() < 0 || rect.bottom() > lines->height())
                return QStringLiteral("divider from %1 to %2 in a list %3 high")
                        .arg(rect.top()).arg(rect.bottom()).arg(lines->height());
            return {};
        }
        if (!rows.contains(0))
            return QStringLiteral("the newest line is not in view");
        const QRectF rect = rectIn(rows.value(0), lines);
        if (rect.bottom() > lines->height() + 0.5 || rect.bottom() < lines->height() - 40)
            return QStringLiteral("newest line ends at %1 in a list %2 high").arg(rect.bottom()).arg(lines->height());
        const QList<QQuickItem *> times = rows.value(0)->findChildren<QQuickItem *>(QStringLiteral("chatBubbleTime"));
        const bool timeShown = std::any_of(times.cbegin(), times.cend(), [lines](QQuickItem *time) {
            const QRectF at = rectIn(time, lines);
            return time->isVisible() && at.top() >= 0 && at.bottom() <= lines->height();
        });
        return timeShown ? QString() : QStringLiteral("the newest line's time is not in view");
    };

    if (divider)
        QVERIFY(chat->initialIndex() > 0);
    else
        QCOMPARE(chat->initialIndex(), 0);
    // Lines may take their full height a moment after they are laid out:
    // the list comes to its place and stays there.
    QTRY_VERIFY2_WITH_TIMEOUT(misplaced().isEmpty(), qPrintable(misplaced()), AccountRoot::waitMs);

    // One read mark, once the list rests, for no more than the lines shown;
    // none when nothing was unread.
    if (divider)
        QTRY_VERIFY_WITH_TIMEOUT(!m_marked.isEmpty(), AccountRoot::waitMs);
    QVERIFY2(misplaced().isEmpty(), qPrintable(misplaced()));
    const QMap<int, QQuickItem *> rows = shownRows(lines);
    QVERIFY(!rows.isEmpty());
    qint64 highestShown = 0;
    for (auto it = rows.cbegin(); it != rows.cend(); ++it)
        highestShown = std::max(highestShown, chat->lines().at(it.key()).id);
    for (const int id : std::as_const(m_marked))
        QVERIFY2(id <= highestShown, qPrintable(QStringLiteral("marked %1, highest shown %2").arg(id).arg(highestShown)));
    if (!m_marked.isEmpty())
        QCOMPARE(m_marked.last(), highestShown);
    if (divider)
        QVERIFY(highestShown < chat->lines().first().id);
}

void TestGroupChatPage::newestLineStaysInViewWhileComposing()
{
    GroupDetailScreenState *screen = openGroup(QSize(900, 700));
    QVERIFY(screen);
    QVERIFY(showChat(screen));
    QQuickItem *lines = shown(QStringLiteral("chatLines"));
    QQuickItem *field = shown(QStringLiteral("chatComposerField"));
    QVERIFY(lines && field);
    GroupChatState *chat = screen->chat();
    QQuickWindow *window = m_root->window.data();

    // One's own line goes out: it shows at once, at the bottom.
    field->forceActiveFocus();
    typeText(window, QStringLiteral("Selamat pagi"));
    QTest::keyClick(window, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(m_sent.size(), 1, AccountRoot::waitMs);
    QTRY_COMPARE_WITH_TIMEOUT(chat->lines().first().content, QStringLiteral("Selamat pagi"), AccountRoot::waitMs);
    QTRY_VERIFY_WITH_TIMEOUT(newestInView(lines), AccountRoot::waitMs);

    // The suggestions open over the bottom of the list, and close again.
    const double fullHeight = lines->height();
    typeText(window, QStringLiteral("@"));
    QTRY_VERIFY(shown(QStringLiteral("chatMentionSuggestions")));
    QTRY_VERIFY(lines->height() < fullHeight);
    QTRY_VERIFY(newestInView(lines));
    QTest::keyClick(window, Qt::Key_Backspace);
    QTRY_VERIFY(!shown(QStringLiteral("chatMentionSuggestions")));
    QTRY_COMPARE(lines->height(), fullHeight);
    QTRY_VERIFY(newestInView(lines));

    // A line sent with a member chosen from the suggestions shows too.
    typeText(window, QStringLiteral("@"));
    QTRY_VERIFY(shown(QStringLiteral("chatMentionSuggestions")));
    const QString member = chat->mentionSuggestions().first().toMap().value(QStringLiteral("name")).toString();
    QTest::keyClick(window, Qt::Key_Return);
    QTRY_VERIFY(!shown(QStringLiteral("chatMentionSuggestions")));
    QCOMPARE(field->property("text").toString(), QLatin1Char('@') + member + QLatin1Char(' '));
    typeText(window, QStringLiteral("amin"));
    QTest::keyClick(window, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(m_sent.size(), 2, AccountRoot::waitMs);
    QCOMPARE(m_sent.last().value(QStringLiteral("content")).toString(), QLatin1Char('@') + member + QStringLiteral(" amin"));
    QTRY_VERIFY_WITH_TIMEOUT(chat->lines().first().content.endsWith(QLatin1String(" amin")), AccountRoot::waitMs);
    QTRY_VERIFY_WITH_TIMEOUT(newestInView(lines), AccountRoot::waitMs);

    // The reply preview: its icon and "Membalas ke: " before the name, the
    // newest line in view while it shows and after it closes.
    chat->replyToRow(1);
    QTRY_VERIFY(shown(QStringLiteral("chatReplyPreview")));
    QVERIFY(shown(QStringLiteral("chatReplyPreviewIcon")));
    QCOMPARE(shown(QStringLiteral("chatReplyPreviewName"))->property("text").toString(),
             QStringLiteral("Membalas ke: ") + chat->replyName());
    QTRY_VERIFY(lines->height() < fullHeight);
    QTRY_VERIFY(newestInView(lines));
    QQuickItem *close = shown(QStringLiteral("chatReplyPreviewClose"));
    QVERIFY(close);
    QTest::mouseClick(window, Qt::LeftButton, {}, close->mapToScene(QPointF(close->width() / 2, close->height() / 2)).toPoint());
    QTRY_VERIFY(!shown(QStringLiteral("chatReplyPreview")));
    QTRY_COMPARE(lines->height(), fullHeight);
    QTRY_VERIFY(newestInView(lines));
}

void TestGroupChatPage::suggestionKeys()
{
    // The long history's group: Maria can mention two others.
    GroupDetailScreenState *screen = openGroup(QSize(900, 800), QStringLiteral("10"));
    QVERIFY(screen);
    QVERIFY(showChat(screen));
    QQuickItem *field = shown(QStringLiteral("chatComposerField"));
    QVERIFY(field);
    GroupChatState *chat = screen->chat();
    QQuickWindow *window = m_root->window.data();
    field->forceActiveFocus();

    const auto name = [chat](int row) {
        return chat->mentionSuggestions().at(row).toMap().value(QStringLiteral("name")).toString();
    };
    const auto text = [field] { return field->property("text").toString(); };

    // Down, Up and Down again stand on the second member; Enter chooses it, nothing is sent.
    typeText(window, QStringLiteral("@"));
    QTRY_VERIFY(shown(QStringLiteral("chatMentionSuggestions")));
    QVERIFY(chat->mentionSuggestions().size() >= 2);
    const QString second = name(1);
    QTest::keyClick(window, Qt::Key_Down);
    QTest::keyClick(window, Qt::Key_Up);
    QCOMPARE(chat->suggestionIndex(), 0);
    QTest::keyClick(window, Qt::Key_Down);
    QCOMPARE(chat->suggestionIndex(), 1);
    QTest::keyClick(window, Qt::Key_Return);
    QCOMPARE(text(), QLatin1Char('@') + second + QLatin1Char(' '));
    QTRY_VERIFY(!shown(QStringLiteral("chatMentionSuggestions")));
    QVERIFY(m_sent.isEmpty());

    // Tab chooses as Enter does: the first member offered for a half-typed name.
    typeText(window, QStringLiteral("@") + second.left(2));
    QTRY_VERIFY(shown(QStringLiteral("chatMentionSuggestions")));
    const QString chosen = name(0);
    QTest::keyClick(window, Qt::Key_Tab);
    QCOMPARE(text(), QLatin1Char('@') + second + QStringLiteral(" @") + chosen + QLatin1Char(' '));
    QVERIFY(field->hasActiveFocus());
    QVERIFY(m_sent.isEmpty());

    // Escape closes the list; typing on in that mention does not bring it
    // back, and Enter then sends the text as it stands.
    typeText(window, QStringLiteral("@"));
    QTRY_VERIFY(shown(QStringLiteral("chatMentionSuggestions")));
    QTest::keyClick(window, Qt::Key_Escape);
    QTRY_VERIFY(!shown(QStringLiteral("chatMentionSuggestions")));
    QVERIFY(field->hasActiveFocus());
    typeText(window, QStringLiteral("Yo"));
    QVERIFY(chat->mentionSuggestions().isEmpty());
    QTest::keyClick(window, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(m_sent.size(), 1, AccountRoot::waitMs);
    QCOMPARE(m_sent.first().value(QStringLiteral("content")).toString(),
             QLatin1Char('@') + second + QStringLiteral(" @") + chosen + QStringLiteral(" @Yo"));
    QTRY_COMPARE_WITH_TIMEOUT(text(), QString(), AccountRoot::waitMs);

    // Without a list Tab leaves the composer and types nothing; Shift+Tab comes back.
    QTest::keyClick(window, Qt::Key_Tab);
    QTRY_VERIFY(!field->hasActiveFocus());
    QCOMPARE(text(), QString());
    QTest::keyClick(window, Qt::Key_Backtab, Qt::ShiftModifier);
    QTRY_VERIFY(field->hasActiveFocus());
    QCOMPARE(text(), QString());
}

void TestGroupChatPage::dateHeadersAndDividerAreAccessible()
{
    GroupDetailScreenState *screen = openGroup(QSize(900, 800), QStringLiteral("6"));
    QVERIFY(screen);
    QVERIFY(showChat(screen));
    QTRY_VERIFY_WITH_TIMEOUT(shown(QStringLiteral("unreadDivider")), AccountRoot::waitMs);
    QTRY_VERIFY(shown(QStringLiteral("chatDateHeader")));
    const QString day = shown(QStringLiteral("chatDateHeader"))->property("text").toString();
    QVERIFY(!day.isEmpty());
    // As when a screen reader starts.
    QAccessible::setActive(true);

    // What the tree holds under the window, shown parts only, by role and name.
    QStringList found;
    std::function<void(QAccessibleInterface *, int)> walk = [&](QAccessibleInterface *node, int depth) {
        if (!node || depth > 40)
            return;
        if (node->role() == QAccessible::StaticText && !node->state().invisible)
            found.append(node->text(QAccessible::Name));
        for (int i = 0; i < node->childCount(); ++i)
            walk(node->child(i), depth + 1);
    };
    walk(QAccessible::queryAccessibleInterface(m_root->window.data()), 0);
    QVERIFY2(found.contains(QStringLiteral("12 pesan belum dibaca")), qPrintable(found.join(QLatin1String(" | "))));
    QVERIFY2(found.contains(day), qPrintable(found.join(QLatin1String(" | "))));
    QAccessible::setActive(false);
}

// The reader scrolled back through the history, then comes into the list
// with the keyboard: the focus lands on a line in view, named as a screen
// reader says it, and the arrow keys go on from there.
void TestGroupChatPage::keyboardEntersTheListWhereTheReaderIs()
{
    GroupDetailScreenState *screen = openGroup(QSize(900, 700));
    QVERIFY(screen);
    QVERIFY(showChat(screen));
    QQuickItem *lines = shown(QStringLiteral("chatLines"));
    QVERIFY(lines);
    QTRY_VERIFY_WITH_TIMEOUT(lines->property("placed").toBool() && !shownRows(lines).isEmpty(), AccountRoot::waitMs);
    QQuickWindow *window = m_root->window.data();
    const int newestShown = shownRows(lines).firstKey();

    // As the scroll bar takes it: most of a screen up, to older lines.
    QVERIFY(QMetaObject::invokeMethod(lines, "movedByReader"));
    lines->setProperty("contentY", lines->property("contentY").toDouble() - lines->height() * 0.8);
    QTRY_VERIFY(!shownRows(lines).isEmpty() && shownRows(lines).firstKey() > newestShown);
    const double scrolledTo = lines->property("contentY").toDouble();

    lines->forceActiveFocus(Qt::TabFocusReason);
    QQuickItem *line = window->activeFocusItem();
    QVERIFY(line);
    const int index = line->property("index").toInt();
    QVERIFY2(shownRows(lines).value(index) == line, qPrintable(QString::number(index)));
    QCOMPARE(lines->property("contentY").toDouble(), scrolledTo);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(line);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::ListItem);
    QCOMPARE(accessible->text(QAccessible::Name), screen->chat()->model()->index(index).data(
                                                          GroupChatModel::SpokenTextRole).toString());

    // Up goes to the line above it, the next older one, kept in view.
    QTest::keyClick(window, Qt::Key_Up);
    QTRY_COMPARE(window->activeFocusItem() ? window->activeFocusItem()->property("index").toInt() : -1, index + 1);
    QTRY_VERIFY(shownRows(lines).value(index + 1) == window->activeFocusItem());
}

void TestGroupChatPage::bubbleCornersStayInTheirCorner()
{
    // The long history mixes Maria's lines with others': reused lines change sides.
    GroupDetailScreenState *screen = openGroup(QSize(900, 800), QStringLiteral("10"));
    QVERIFY(screen);
    QVERIFY(showChat(screen));
    QQuickItem *lines = shown(QStringLiteral("chatLines"));
    QVERIFY(lines);

    const auto checkCorners = [this, lines]() -> QString {
        const QMap<int, QQuickItem *> rows = shownRows(lines);
        for (QQuickItem *row : rows) {
            for (QQuickItem *corner : row->findChildren<QQuickItem *>(QStringLiteral("chatBubbleCorner"))) {
                auto *body = corner->parentItem();
                if (!body->isVisible() || !corner->isVisible())
                    continue;
                const double edge = corner->x() < 1 ? 0 : body->width() - corner->width();
                if (corner->width() != 16 || qAbs(corner->x() - edge) > 0.5
                    || qAbs(corner->y() + corner->height() - body->height()) > 0.5)
                    return QStringLiteral("corner %1,%2 %3x%4 on a bubble %5x%6")
                            .arg(corner->x()).arg(corner->y()).arg(corner->width()).arg(corner->height())
                            .arg(body->width()).arg(body->height());
            }
        }
        return {};
    };

    // Page up through the history and back down, as the keyboard does.
    lines->forceActiveFocus();
    for (const Qt::Key key : { Qt::Key_PageUp, Qt::Key_PageDown }) {
        for (int step = 0; step < 24; ++step) {
            QTest::keyClick(m_root->window.data(), key);
            QTRY_VERIFY2(checkCorners().isEmpty(), qPrintable(checkCorners()));
        }
    }
}

QTEST_MAIN(TestGroupChatPage)
#include "tst_group_chat_page.moc"
