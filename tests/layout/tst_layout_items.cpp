/*
 * Loads small QML scenes into a real window, sends resizes, keys and mouse moves to it, and checks
 * where items end up and which handlers ran. init() builds a new engine and scope before each test
 * and data row; show() then wraps a QML fragment in a Window and waits until it is exposed, and
 * item() looks up items in that window by object name, so it may only be called afterwards.
 * rootPagesAreBelowTheShortcuts() loads the application's root window instead of calling show().
 */
#include "core/theme/AppTheme.h"
#include "core/utils/AppScope.h"

#include <Engine.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>
#include <QuickItems.h>

namespace {

inline QQuickItem* findItem(QQuickItem* root, const QString& name)
{
    return findQuickItem(root, name);
}

// The keys go to the window, which hands them to the item with active focus, so focus must be set
// first. Only Latin-1 text works, since toLatin1() turns other characters into 0.
void typeText(QWindow* window, const QString& text)
{
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

// In window coordinates, so the offsets of page, card and padding are all included in what the
// tests compare.
QRectF sceneRect(const QQuickItem* item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

} // namespace

/// The page frames, the grid and the shortcuts as the window resizes and
/// keys arrive.
class TestLayoutItems : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void formCardOnTablets_data();
    void formCardOnTablets();
    void zeroPaddingInBothModes();
    void contentPagesAreLimitedAndTopCentred();
    void typedTextSurvivesCompactToMedium();
    void pageScrollsByMouseDrag();
    void constrainedContent();
    void responsiveGridPlacesItsChildren();
    void shortcutsReachTheNearestHandler();
    void backGoesWhereNothingNearerDismisses();
    void rootPagesAreBelowTheShortcuts();

private:
    // The window stays owned by m_window. Null means that the QML did not load or the window was
    // not exposed, so callers wrap the call in QVERIFY to stop there.
    QQuickWindow* show(const QByteArray& qml, QSize size);
    QQuickItem* item(const char* name) { return findItem(m_window->contentItem(), QLatin1String(name)); }

    // init() fills the engine and the scope, each test fills the window, and cleanup() empties all
    // three before the next test or data row.
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<AppScope> m_scope;
    std::unique_ptr<QQuickWindow> m_window;
};

void TestLayoutItems::initTestCase()
{
    QQuickStyle::setStyle(QStringLiteral("Material"));
}

void TestLayoutItems::init()
{
    // The pattern matches every message, so a single warning fails the running test. QtTest
    // forgets the setting after each test function, so it is renewed here.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    m_engine = std::make_unique<Engine>(EngineProject(QStringLiteral("data")));
    m_scope = std::make_unique<AppScope>(m_engine.get());
    m_scope->get<AppTheme>()->setAnimationDuration(0);
    m_engine->qmlEngine()->addImportPath(QStringLiteral("qrc:/"));
    // QFAIL returns from the lambda only: a QML warning marks the test as failed while its
    // remaining lines still run. The connection ends with the engine, so each init() makes it
    // again.
    connect(m_engine->qmlEngine(), &QQmlEngine::warnings, this, [](const QList<QQmlError>& warnings) {
        for (const QQmlError& warning : warnings)
            QFAIL(qPrintable(warning.toString()));
    });
}

void TestLayoutItems::cleanup()
{
    // The window goes before the engine, because its items were created by the QML engine and
    // depend on it.
    m_window.reset();
    m_engine.reset();
    m_scope.reset();
}

QQuickWindow* TestLayoutItems::show(const QByteArray& qml, QSize size)
{
    QQmlComponent component(m_engine->qmlEngine());
    // The fragment becomes the body of a Window, so it can declare window properties and an id as
    // well as items. The URL serves as the base for relative paths and as the name in error
    // messages.
    component.setData("import QtQuick\nimport QtQuick.Controls\nimport Orvelia\nWindow {\n" + qml + "\n}",
        QUrl(QStringLiteral("qrc:/tst/Inline.qml")));
    m_window.reset(qobject_cast<QQuickWindow*>(component.create()));
    if (!m_window) {
        qWarning().noquote() << component.errorString();
        return nullptr;
    }
    m_window->resize(size);
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window.get()))
        return nullptr;
    return m_window.get();
}

void TestLayoutItems::formCardOnTablets_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("card");
    // The rectangle of the form in the window, not that of the card. At 600 wide the card starts
    // at (600 - 480) / 2 = 60 and the form at 92; the card is 100 + 64 = 164 high, so its top is
    // 318 and the form's 350.
    QTest::addColumn<QRectF>("body");
    // Card: 24 padding around, at most 480 wide with 32 inside, centred.
    QTest::newRow("600, short form centred")
        << 600 << 800 << true << QRectF((600 - 480) / 2 + 32, (800 - (100 + 64)) / 2 + 32, 480 - 64, 100);
    QTest::newRow("1280, card 480") << 1280 << 800 << true << QRectF(400 + 32, 318 + 32, 416, 100);
    // One pixel below the tablet limit: the form starts at the padding and is 599 - 32 = 567 wide.
    QTest::newRow("599, no card, 16 padding") << 599 << 800 << false << QRectF(16, 16, 599 - 32, 100);
}

void TestLayoutItems::formCardOnTablets()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, card);
    QFETCH(QRectF, body);
    QVERIFY(show(R"(
        TabletPage {
            anchors.fill: parent
            pageWidth: PageWidth.Form
            Rectangle { objectName: "form"; width: parent.width; height: 100 }
        })",
        QSize(width, height)));
    // The card item is there in both modes; without a card it only has no radius and no colour. So
    // the test reads its properties and not whether it exists.
    QQuickItem* cardItem = item("tabletPageCard");
    QCOMPARE(cardItem->property("radius").toReal(), card ? 20.0 : 0.0);
    QCOMPARE(cardItem->property("color").value<QColor>(),
        card ? AppTheme::light().colorScheme.surfaceContainerLow : QColor(Qt::transparent));
    QCOMPARE(sceneRect(item("form")), body);
}

void TestLayoutItems::zeroPaddingInBothModes()
{
    for (int width : { 599, 1000 }) {
        QVERIFY(show(R"(
            TabletPage {
                anchors.fill: parent
                padding: 0
                Rectangle { objectName: "content"; width: parent.width; height: 50 }
            })",
            QSize(width, 600)));
        const QRectF content = sceneRect(item("content"));
        // A padding of 0 must not count as "not given", which would put 16 or 24 here.
        QCOMPARE(content.top(), 0.0);
        // No pageWidth is set, so the wide case also shows the default limit of 760, with 120 left
        // free on each side.
        QCOMPARE(content.width(), width < 600 ? 599.0 : 760.0);
        QCOMPARE(content.left(), width < 600 ? 0.0 : (1000 - 760) / 2.0);
    }
}

void TestLayoutItems::contentPagesAreLimitedAndTopCentred()
{
    QVERIFY(show(R"(
        TabletPage {
            anchors.fill: parent
            pageWidth: PageWidth.Wide
            Rectangle { objectName: "content"; width: parent.width; height: 50 }
        })",
        QSize(1280, 800)));
    // Centred across only: (1280 - 1080) / 2 = 100 on the left, but just the padding of 24 above.
    QCOMPARE(sceneRect(item("content")), QRectF((1280 - 1080) / 2, 24, 1080, 50));
}

void TestLayoutItems::typedTextSurvivesCompactToMedium()
{
    QVERIFY(show(R"(
        TabletPage {
            anchors.fill: parent
            pageWidth: PageWidth.Form
            TextField { objectName: "field"; width: parent.width; focus: true; Accessible.name: "Nama" }
        })",
        QSize(599, 700)));
    QQuickItem* field = item("field");
    field->forceActiveFocus();
    typeText(m_window.get(), QStringLiteral("Ruth 1"));
    QCOMPARE(field->property("text").toString(), QStringLiteral("Ruth 1"));
    const QRectF before = sceneRect(field);

    m_window->resize(700, 700);
    // The new size reaches the layout through the event loop, so wait until the field has moved.
    QTRY_VERIFY(sceneRect(item("field")) != before);
    // The same object must survive the change of mode; a field built anew would lose its text,
    // cursor and focus.
    QCOMPARE(item("field"), field);
    QCOMPARE(field->property("text").toString(), QStringLiteral("Ruth 1"));
    QVERIFY(field->hasActiveFocus());
    typeText(m_window.get(), QStringLiteral(":1"));
    QCOMPARE(field->property("text").toString(), QStringLiteral("Ruth 1:1"));
}

void TestLayoutItems::pageScrollsByMouseDrag()
{
    QVERIFY(show(R"(
        TabletPage {
            objectName: "page"
            anchors.fill: parent
            Rectangle { width: parent.width; height: 2000; color: "#eeeeee" }
        })",
        QSize(400, 400)));
    QQuickItem* page = item("page");
    // Ten moves of 20 take the pointer from y 300 to 100. Scrolling begins only after a start
    // distance, so the test asks for more than 100 and not for the full 200.
    QPoint point(200, 300);
    QTest::mousePress(m_window.get(), Qt::LeftButton, {}, point);
    for (int step = 0; step < 10; ++step) {
        point.ry() -= 20;
        QTest::mouseMove(m_window.get(), point, 16);
    }
    QTest::mouseRelease(m_window.get(), Qt::LeftButton, {}, point, 16);
    QTRY_VERIFY(page->property("contentY").toReal() > 100);
}

void TestLayoutItems::constrainedContent()
{
    QVERIFY(show(R"(
        Column {
            width: 500
            ConstrainedContent {
                objectName: "unbounded"
                width: parent.width
                maxWidth: 760
                Rectangle { objectName: "a"; implicitHeight: 120 }
            }
        }
        ConstrainedContent {
            x: 0; y: 200; width: 1000; height: 300
            maxWidth: 760
            Rectangle { objectName: "b" }
        }
        ConstrainedContent {
            x: 0; y: 500; width: 1000; height: 100
            Rectangle { objectName: "c" }
        })",
        QSize(1000, 600)));
    // The rectangles set no width, so these sizes come from ConstrainedContent. "a" lends its
    // implicitHeight to a container without a height; "b" is cut to 760 and starts at (1000 - 760)
    // / 2 = 120.
    QCOMPARE(sceneRect(item("a")), QRectF(0, 0, 500, 120));
    QCOMPARE(item("unbounded")->height(), 120.0);
    QCOMPARE(sceneRect(item("b")), QRectF(120, 200, 760, 300));
    QCOMPARE(sceneRect(item("c")), QRectF(0, 500, 1000, 100));
}

void TestLayoutItems::responsiveGridPlacesItsChildren()
{
    QVERIFY(show(R"(
        ResponsiveGrid {
            objectName: "grid"
            width: parent.width
            threeColumnWidth: 1000
            Rectangle { objectName: "t0"; height: 100 }
            Rectangle { objectName: "t1"; height: 120 }
            Rectangle { objectName: "t2"; height: 80 }
            Rectangle { objectName: "t3"; height: 100 }
            Text { objectName: "t4"; wrapMode: Text.Wrap; text: "kata ".repeat(80) }
        })",
        QSize(700, 900)));
    QQuickItem* grid = item("grid");
    // Two columns share 700 less a gap of 12: 344 each, the second from 356. Waiting for this
    // value lets the layout finish before the plain comparisons.
    QTRY_COMPARE(item("t1")->x(), 356.0);
    QCOMPARE(item("t0")->width(), 344.0);
    // A row is as high as its tallest tile: the second starts at 120 + 12 = 132, the third at 132
    // + 100 + 12 = 244.
    QCOMPARE(item("t2")->position(), QPointF(0, 132));
    QCOMPARE(item("t4")->y(), 244.0);
    QCOMPARE(grid->property("columns").toInt(), 2);
    const double wrappedHeight = item("t4")->height();
    QCOMPARE(grid->implicitHeight(), 244 + wrappedHeight);

    // One column: the wrapped text gets the whole width and so less height.
    m_window->resize(599, 900);
    QTRY_COMPARE(grid->property("columns").toInt(), 1);
    QCOMPARE(item("t4")->width(), 599.0);
    QVERIFY(item("t4")->height() < wrappedHeight);
    QCOMPARE(item("t1")->position(), QPointF(0, 112));
    QCOMPARE(grid->implicitHeight(), item("t4")->y() + item("t4")->height());

    // A hidden tile takes no place.
    item("t0")->setVisible(false);
    // t1 moves to the very top, so the gap below the hidden tile goes too.
    QTRY_COMPARE(item("t1")->position(), QPointF(0, 0));
}

void TestLayoutItems::shortcutsReachTheNearestHandler()
{
    // The page inside the wrapper counts in searches; the wrapper's own handler and the item
    // beside it count in outerSearches, which must stay 0 throughout.
    QVERIFY(show(R"(
        property int searches: 0
        property int dismissals: 0
        property int outerSearches: 0
        objectName: "window"
        AppShortcuts {
            anchors.fill: parent
            focus: true
            Item {
                objectName: "page"
                anchors.fill: parent
                AppShortcuts.onSearchRequested: window.searches++
                AppShortcuts.onDismissRequested: window.dismissals++
                TextField { objectName: "field"; focus: true; Accessible.name: "Cari" }
                Item { objectName: "plain"; y: 60; width: 10; height: 10; activeFocusOnTab: true }
            }
            AppShortcuts.onSearchRequested: window.outerSearches++
        }
        Item {
            objectName: "outside"
            AppShortcuts.onSearchRequested: window.outerSearches++
            TextField { objectName: "outsideField"; y: 100; Accessible.name: "Lain" }
        }
        id: window)",
        QSize(400, 300)));
    QQuickItem* field = item("field");
    field->forceActiveFocus();
    QVERIFY(field->hasActiveFocus());

    QTest::keyClick(m_window.get(), Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(m_window->property("searches").toInt(), 1);
    // Meta+F from an item that takes no text.
    item("plain")->forceActiveFocus();
    QTest::keyClick(m_window.get(), Qt::Key_F, Qt::MetaModifier);
    QCOMPARE(m_window->property("searches").toInt(), 2);
    field->forceActiveFocus();
    // Held keys repeat the intent.
    QTest::sendKeyEvent(QTest::KeyAction::Press, m_window.get(), Qt::Key_F, QString(), Qt::ControlModifier);
    // Built by hand to set the auto-repeat flag, the last argument. Press and repeat count one
    // each and the release none: 2 becomes 4.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_F, Qt::ControlModifier, QString(), true);
    QCoreApplication::sendEvent(m_window.get(), &repeat);
    QTest::sendKeyEvent(QTest::KeyAction::Release, m_window.get(), Qt::Key_F, QString(), Qt::ControlModifier);
    QCOMPARE(m_window->property("searches").toInt(), 4);

    QTest::keyClick(m_window.get(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(m_window.get(), Qt::Key_F, Qt::AltModifier);
    QCOMPARE(m_window->property("searches").toInt(), 4);

    QTest::keyClick(m_window.get(), Qt::Key_Escape);
    QCOMPARE(m_window->property("dismissals").toInt(), 1);
    QCOMPARE(m_window->property("outerSearches").toInt(), 0);

    // Outside the wrapper the keys do nothing.
    item("outsideField")->forceActiveFocus();
    // The field's parent has a search handler, but no AppShortcuts lies above it to turn the key
    // into a request.
    QTest::keyClick(m_window.get(), Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(m_window->property("outerSearches").toInt(), 0);
    QCOMPARE(m_window->property("searches").toInt(), 4);
}

// A page that goes back hears Alt+Left, and Escape unless something nearer
// the focus dismisses; Alt+Left never dismisses.
void TestLayoutItems::backGoesWhereNothingNearerDismisses()
{
    QVERIFY(show(R"(
        property int backs: 0
        property int dismissals: 0
        id: window
        AppShortcuts {
            anchors.fill: parent
            focus: true
            Item {
                anchors.fill: parent
                AppShortcuts.onBackRequested: window.backs++
                TextField { objectName: "field"; focus: true; Accessible.name: "Cari" }
                Item {
                    y: 60; width: 100; height: 100
                    AppShortcuts.onDismissRequested: window.dismissals++
                    Item { objectName: "inner"; width: 10; height: 10; activeFocusOnTab: true }
                }
            }
        })",
        QSize(400, 300)));
    QQuickItem* field = item("field");
    field->forceActiveFocus();
    // Nothing between the field and the wrapper dismisses, so Escape goes back too: one back from
    // each of the two keys.
    QTest::keyClick(m_window.get(), Qt::Key_Escape);
    QTest::keyClick(m_window.get(), Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(m_window->property("backs").toInt(), 2);
    // Plain Left stays in the field.
    QTest::keyClick(m_window.get(), Qt::Key_Left);
    QCOMPARE(m_window->property("backs").toInt(), 2);

    item("inner")->forceActiveFocus();
    // The inner box handles dismissal nearer to the focus than the page, so Escape ends there.
    QTest::keyClick(m_window.get(), Qt::Key_Escape);
    QCOMPARE(m_window->property("dismissals").toInt(), 1);
    QCOMPARE(m_window->property("backs").toInt(), 2);
    QTest::keyClick(m_window.get(), Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(m_window->property("backs").toInt(), 3);
    QCOMPARE(m_window->property("dismissals").toInt(), 1);
}

void TestLayoutItems::rootPagesAreBelowTheShortcuts()
{
    QQmlComponent root(m_engine->qmlEngine(), QUrl(QStringLiteral("qrc:/Orvelia/MyApp.qml")));
    // The root here is already a window, so it cannot go through show(), which would put it inside
    // another; the steps for size and exposure are repeated.
    m_window.reset(qobject_cast<QQuickWindow*>(root.create()));
    QVERIFY2(m_window, qPrintable(root.errorString()));
    m_window->resize(800, 600);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));

    // A page with a search action and nothing focused in it.
    QQmlComponent page(m_engine->qmlEngine());
    page.setData(R"(
        import QtQuick
        import QtQuick.Controls
        import Orvelia
        Page {
            property int searches: 0
            objectName: "searchablePage"
            AppShortcuts.onSearchRequested: searches++
        })",
        QUrl(QStringLiteral("qrc:/tst/SearchablePage.qml")));
    QQuickItem* navigator = item("appNavigator");
    // push() is a method on the QML side, so it is called through a script value, with the
    // navigator as its "this".
    QJSValue view = m_engine->qmlEngine()->toScriptValue(navigator);
    const QJSValue pushed = view.property(QStringLiteral("push"))
                                .callWithInstance(view, { m_engine->qmlEngine()->toScriptValue(&page) });
    QVERIFY2(!pushed.isError(), qPrintable(pushed.toString()));
    QObject* searchable = pushed.toQObject();
    QVERIFY(searchable);
    // The key may only be sent once the navigator has finished changing pages.
    QTRY_COMPARE(navigator->property("busy").toBool(), false);

    // The test focuses nothing in the page, so the count rises only if the request finds the
    // pushed page without that help.
    QTest::keyClick(m_window.get(), Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(searchable->property("searches").toInt(), 1);
}

// Creates the GUI application that the windows need.
QTEST_MAIN(TestLayoutItems)
#include "tst_layout_items.moc"
