/*
 * Drives a master-detail scene in a real window and checks where the detail appears as the
 * window's width changes. Each test calls load() with a width, selects through the scope, and then
 * reads the navigator's depth, the named items and the results the scene has collected for closed
 * pages. In one pane a selection pushes a page, so the depth becomes 2; in two panes it fills the
 * pane and the depth stays 1. init() and cleanup() give every test a new engine, scope and window,
 * so no selection carries over.
 */
#include "core/layout/MasterDetailController.h"
#include "core/layout/MasterDetailScope.h"
#include "core/theme/AppTheme.h"
#include "core/utils/AppScope.h"

#include <Engine.h>

#include <QJSValue>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QuickItems.h>

namespace {

// Gives null when nothing matches, and the tests rely on that to check that a pane or page is
// absent.
inline QQuickItem* findItem(QQuickItem* root, const QString& name)
{
    return findQuickItem(root, name, true);
}

} // namespace

/// The master-detail layout between one and two panes, on a real StackView.
class TestMasterDetail : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // QTest runs initTestCase() once, then wraps init() and cleanup() around each of the slots
    // below, in the order they are declared.
    void initTestCase();
    void init();
    void cleanup();

    void onePaneOpensADetailPageAndReportsItsResult();
    void growingPastTheThresholdMovesThePageIntoThePane();
    void shrinkingHidesThePaneWithoutOpeningAPage();
    void emptyDetailAndControllerClear();
    void startsFromTheControllersItem();

private:
    bool load(int width);
    MasterDetailScope* scope() const;
    MasterDetailController* controller() const;
    QQuickItem* navigator() const;
    int depth() const { return navigator()->property("depth").toInt(); }
    // The scene's record of closed detail pages, oldest first. A page that left without a result
    // counts too, as an invalid QVariant, so the size tells how many closed and the entry tells
    // how.
    QVariantList closedResults() const { return m_window->property("closedResults").toList(); }
    QQuickItem* item(const char* name) const
    {
        return findItem(m_window->contentItem(), QLatin1String(name));
    }

    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<AppScope> m_scope;
    std::unique_ptr<QQuickWindow> m_window;
};

void TestMasterDetail::initTestCase()
{
    // The style has to be chosen before any QML that imports Qt Quick Controls is loaded, hence
    // here and not in load().
    QQuickStyle::setStyle(QStringLiteral("Material"));
}

void TestMasterDetail::init()
{
    // The pattern matches every message, so any warning fails the running test. QTest drops this
    // setting after each test function, which is why it is made again in init().
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    m_engine = std::make_unique<Engine>(EngineProject(QStringLiteral("data")));
    m_scope = std::make_unique<AppScope>(m_engine.get());
    m_scope->get<AppTheme>()->setAnimationDuration(0);
    m_engine->qmlEngine()->addImportPath(QStringLiteral("qrc:/"));
    // QFAIL returns from the lambda only: the first warning of a batch is recorded as a failure
    // while the test function itself runs on.
    connect(m_engine->qmlEngine(), &QQmlEngine::warnings, this, [](const QList<QQmlError>& warnings) {
        for (const QQmlError& warning : warnings)
            QFAIL(qPrintable(warning.toString()));
    });
}

void TestMasterDetail::cleanup()
{
    // The window's items were created by the engine, so they must be gone before it is.
    m_window.reset();
    m_engine.reset();
    m_scope.reset();
}

// Builds the scene at the given width and a height of 500, and returns once the window is exposed.
// The accessors below read properties of m_window without a null check, so a test must stop when
// this returns false.
bool TestMasterDetail::load(int width)
{
    QQmlComponent component(m_engine->qmlEngine(), QUrl(QStringLiteral("qrc:/tst/MasterDetailScene.qml")));
    m_window.reset(qobject_cast<QQuickWindow*>(component.create()));
    if (!m_window) {
        // This message also trips failOnWarning(), so a scene that does not compile is reported
        // with its errors.
        qWarning().noquote() << component.errorString();
        return false;
    }
    m_window->resize(width, 500);
    m_window->show();
    return QTest::qWaitForWindowExposed(m_window.get());
}

MasterDetailScope* TestMasterDetail::scope() const
{
    auto* layout = m_window->property("layout").value<QQuickItem*>();
    return layout->property("scope").value<MasterDetailScope*>();
}

MasterDetailController* TestMasterDetail::controller() const
{
    return scope()->controller();
}

QQuickItem* TestMasterDetail::navigator() const
{
    return m_window->property("navigator").value<QQuickItem*>();
}

void TestMasterDetail::onePaneOpensADetailPageAndReportsItsResult()
{
    QVERIFY(load(700));
    QVERIFY(!scope()->isTwoPane());
    QVERIFY(!item("detailPane"));

    scope()->select(QStringLiteral("g7"));
    // Compared without waiting, so select() has to push before it returns; only the page's item is
    // given time to appear.
    QCOMPARE(depth(), 2);
    QTRY_VERIFY(item("masterDetailPage"));
    QQuickItem* detail = item("detail");
    QVERIFY(detail);
    QCOMPARE(detail->property("text").toString(), QStringLiteral("Detail g7"));
    // A page of its own sees one pane.
    auto* detailScope = detail->property("scope").value<MasterDetailScope*>();
    QVERIFY(!MasterDetailScope::isTwoPaneOf(detailScope));
    QCOMPARE(controller()->value().toString(), QStringLiteral("g7"));

    // Closing from the detail's own scope must carry the value through to the scene's
    // closedResults.
    detailScope->closeDetail(QStringLiteral("left-group"));
    QTRY_COMPARE(depth(), 1);
    QTRY_COMPARE(closedResults(), QVariantList { QStringLiteral("left-group") });
    QVERIFY(!scope()->detailPage());
    // The selection stays until the owner clears it.
    QCOMPARE(scope()->selected().toString(), QStringLiteral("g7"));
    QCOMPARE(controller()->value().toString(), QStringLiteral("g7"));

    // Back without a result.
    scope()->select(QStringLiteral("g8"));
    QCOMPARE(depth(), 2);
    // Calls the StackView's pop from C++ as script would, with the view itself as `this` and no
    // arguments.
    QJSValue view = m_engine->qmlEngine()->toScriptValue(navigator());
    view.property(QStringLiteral("pop")).callWithInstance(view);
    QTRY_COMPARE(closedResults().size(), 2);
    QVERIFY(!closedResults().at(1).isValid());
}

void TestMasterDetail::growingPastTheThresholdMovesThePageIntoThePane()
{
    // 780 is the widest window tested that still has one pane; the resize to 781 below crosses the
    // threshold by a single pixel.
    QVERIFY(load(780));
    auto* list = item("list");
    QVERIFY(list);
    // A list that was rebuilt during the switch would start at 0 again, so the offset of 800
    // reveals whether it survived.
    list->setProperty("contentY", 800);
    QQuickItem* listItem = list;

    scope()->select(QStringLiteral("g42"));
    QCOMPARE(depth(), 2);
    QTRY_VERIFY(item("masterDetailPage"));

    m_window->resize(781, 500);
    QTRY_COMPARE(depth(), 1);
    QVERIFY(scope()->isTwoPane());
    // Removed without a result, and the same item now shows in the pane.
    QTRY_COMPARE(closedResults().size(), 1);
    QVERIFY(!closedResults().at(0).isValid());
    QTRY_VERIFY(item("detailPane"));
    QQuickItem* detail = item("detail");
    QVERIFY(detail);
    QCOMPARE(detail->property("text").toString(), QStringLiteral("Detail g42"));
    QVERIFY(MasterDetailScope::isTwoPaneOf(detail->property("scope").value<MasterDetailScope*>()));
    // The pane widths add up to 420 + 360 = 780, one less than the window's 781.
    QCOMPARE(item("detailPane")->width(), 420.0);
    QCOMPARE(item("masterPane")->width(), 360.0);

    // The list is the same one, scrolled where it was.
    QCOMPARE(item("list"), listItem);
    QCOMPARE(list->property("contentY").toReal(), 800.0);
    QCOMPARE(list->width(), 360.0);
}

void TestMasterDetail::shrinkingHidesThePaneWithoutOpeningAPage()
{
    QVERIFY(load(1000));
    QVERIFY(scope()->isTwoPane());
    scope()->select(QStringLiteral("g1"));
    QCOMPARE(depth(), 1);
    QCOMPARE(item("detail")->property("text").toString(), QStringLiteral("Detail g1"));

    m_window->resize(780, 500);
    QTRY_VERIFY(!scope()->isTwoPane());
    QVERIFY(!item("detailPane"));
    // Leaves time for a page pushed late from the event loop; without the wait the depth could be
    // read as 1 before such a push happened.
    QTest::qWait(20);
    QCOMPARE(depth(), 1);
    QVERIFY(closedResults().isEmpty());

    // The next selection opens a page.
    scope()->select(QStringLiteral("g2"));
    QCOMPARE(depth(), 2);
}

void TestMasterDetail::emptyDetailAndControllerClear()
{
    QVERIFY(load(1000));
    QVERIFY(item("emptyDetail"));
    QVERIFY(!item("detail"));

    // Nothing held: clearing notifies nobody.
    QSignalSpy notified(controller(), &MasterDetailController::changed);
    controller()->clear();
    QCOMPARE(notified.size(), 0);

    // Selections are written without notifying.
    scope()->select(QStringLiteral("g3"));
    QCOMPARE(notified.size(), 0);
    QCOMPARE(controller()->value().toString(), QStringLiteral("g3"));
    QTRY_VERIFY(item("detail"));
    QVERIFY(!item("emptyDetail"));

    controller()->clear();
    QCOMPARE(notified.size(), 1);
    // The scope has to drop its selection within clear() itself, while the swap of the pane's
    // content may follow later.
    QVERIFY(!scope()->hasSelection());
    QTRY_VERIFY(item("emptyDetail"));
    QVERIFY(!item("detail"));
}

void TestMasterDetail::startsFromTheControllersItem()
{
    QVERIFY(load(1000));
    auto* layout = m_window->property("layout").value<QQuickItem*>();

    // A second layout over the same controller starts from its item.
    controller()->setValueSilently(QStringLiteral("g9"));
    QQmlComponent component(m_engine->qmlEngine());
    component.setData(R"(
        import QtQuick
        import QtQuick.Controls
        import Orvelia
        MasterDetailLayout {
            width: 900; height: 300
            detail: Component {
                Label {
                    required property var item
                    required property MasterDetailScope scope
                    objectName: "secondDetail"
                    text: "Detail " + item
                }
            }
        })",
        QUrl(QStringLiteral("qrc:/tst/Second.qml")));
    // Initial properties are set before the component completes, so the layout has its controller
    // from the start.
    QVariantMap properties { { QStringLiteral("controller"), QVariant::fromValue(controller()) } };
    std::unique_ptr<QObject> second(component.createWithInitialProperties(properties));
    QVERIFY2(second, qPrintable(component.errorString()));
    auto* secondItem = qobject_cast<QQuickItem*>(second.get());
    // This sets the visual parent only, which puts the layout into the window's scene. Ownership
    // stays with `second`, which deletes it at the end of the test, before cleanup() releases the
    // window and engine.
    secondItem->setParentItem(layout);
    auto* secondScope = second->property("scope").value<MasterDetailScope*>();
    QCOMPARE(secondScope->selected().toString(), QStringLiteral("g9"));
    QTRY_VERIFY(findItem(secondItem, QStringLiteral("secondDetail")));
    QCOMPARE(findItem(secondItem, QStringLiteral("secondDetail"))->property("text").toString(),
        QStringLiteral("Detail g9"));
}

QTEST_MAIN(TestMasterDetail)
#include "tst_master_detail.moc"
