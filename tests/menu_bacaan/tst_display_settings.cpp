#include "core/config/AppEnv.h"
#include "core/services/AppNavigator.h"
#include "core/utils/AppScope.h"
#include "features/menu_bacaan/presentation/display/UkuranTampilanNotifier.h"

#include <Engine.h>
#include <QuickItems.h>

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

namespace {

// The app root's way of showing pages, with its keyboard shortcuts.
const char *const s_root = R"qml(import QtQuick
import QtQuick.Controls
import Orvelia
ApplicationWindow {
    width: 420
    height: 700
    visible: true
    AppShortcuts {
        anchors.fill: parent
        focus: true
        StackView {
            id: stack
            objectName: "stack"
            anchors.fill: parent
            focus: true
            initialItem: Item {}
            Component.onCompleted: AppNavigator.attach(stack)
        }
    }
    Connections {
        target: AppNavigator
        function onPushRequested(page, properties) { stack.push(page, properties) }
        function onPopRequested() { stack.pop() }
    }
}
)qml";

/// What a notifier holds once it has read the preference.
int loadedSize(QObject *parent)
{
    auto *notifier = new UkuranTampilanNotifier(parent);
    QSignalSpy loaded(notifier, &UkuranTampilanNotifier::loaded);
    if (!loaded.wait(5000))
        return -100;
    return notifier->ukuran();
}

} // namespace

/// The card-size preference: what a stored value gives, a choice applied
/// at once and kept across restarts, and the display settings page that
/// shows and changes it with the mouse and the keyboard.
class TestDisplaySettings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void storedValueOnLoad_data();
    void storedValueOnLoad();
    void choiceAppliesAtOnceAndSurvivesARestart();
    void choiceBeforeTheLoadWins();
    void pageShowsAndChangesTheSize();

private:
    QTemporaryDir m_preferences;
};

void TestDisplaySettings::initTestCase()
{
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QCoreApplication::setOrganizationName(QStringLiteral("OrveliaTests"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_display_settings"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_preferences.path());
}

void TestDisplaySettings::init()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    QSettings().clear();
}

void TestDisplaySettings::cleanup()
{
    QSettings().clear();
}

void TestDisplaySettings::storedValueOnLoad_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("expected");
    QTest::newRow("none") << QVariant() << int(UkuranTampilanNotifier::kecil);
    QTest::newRow("0") << QVariant(0) << int(UkuranTampilanNotifier::kecil);
    QTest::newRow("1") << QVariant(1) << int(UkuranTampilanNotifier::sedang);
    QTest::newRow("2") << QVariant(2) << int(UkuranTampilanNotifier::besar);
    QTest::newRow("3") << QVariant(3) << int(UkuranTampilanNotifier::kecil);
    QTest::newRow("-1") << QVariant(-1) << int(UkuranTampilanNotifier::kecil);
    QTest::newRow("x") << QVariant(QStringLiteral("x")) << int(UkuranTampilanNotifier::kecil);
    // The store's file gives integers back as text after a restart.
    QTest::newRow("2 as text") << QVariant(QStringLiteral("2")) << int(UkuranTampilanNotifier::besar);
    QTest::newRow("1.5") << QVariant(1.5) << int(UkuranTampilanNotifier::kecil);
    QTest::newRow("true") << QVariant(true) << int(UkuranTampilanNotifier::kecil);
}

// The notifier starts small without waiting for the store; a stored 0 to 2
// then applies, anything else leaves it small.
void TestDisplaySettings::storedValueOnLoad()
{
    QFETCH(QVariant, stored);
    QFETCH(int, expected);
    if (stored.isValid())
        QSettings().setValue(UkuranTampilanNotifier::prefKey, stored);

    QObject owner;
    auto *notifier = new UkuranTampilanNotifier(&owner);
    QCOMPARE(notifier->ukuran(), int(UkuranTampilanNotifier::kecil));
    QSignalSpy changed(notifier, &UkuranTampilanNotifier::ukuranChanged);
    QSignalSpy loaded(notifier, &UkuranTampilanNotifier::loaded);
    QVERIFY(loaded.wait(5000));
    QCOMPARE(notifier->ukuran(), expected);
    QCOMPARE(changed.size(), expected == UkuranTampilanNotifier::kecil ? 0 : 1);
    // Reading changes nothing in the store.
    QCOMPARE(QSettings().value(UkuranTampilanNotifier::prefKey), stored);
}

// A choice is in force before it is written, is written as the index, and
// is what the next start reads; a value that is no size changes nothing.
void TestDisplaySettings::choiceAppliesAtOnceAndSurvivesARestart()
{
    QObject firstRun;
    auto *notifier = new UkuranTampilanNotifier(&firstRun);
    QSignalSpy loaded(notifier, &UkuranTampilanNotifier::loaded);
    QVERIFY(loaded.wait(5000));
    QSignalSpy changed(notifier, &UkuranTampilanNotifier::ukuranChanged);
    connect(notifier, &UkuranTampilanNotifier::ukuranChanged, this, [notifier] {
        // Observers see the new size while the store still holds nothing.
        QCOMPARE(notifier->ukuran(), int(UkuranTampilanNotifier::sedang));
        QVERIFY(!QSettings().contains(UkuranTampilanNotifier::prefKey));
    });
    notifier->setUkuran(UkuranTampilanNotifier::sedang);
    QCOMPARE(changed.size(), 1);
    disconnect(notifier, nullptr, this, nullptr);
    QCOMPARE(QSettings().value(UkuranTampilanNotifier::prefKey).toInt(), 1);

    for (int notASize : { 3, -1, 100 }) {
        notifier->setUkuran(notASize);
        QCOMPARE(notifier->ukuran(), int(UkuranTampilanNotifier::sedang));
    }
    QCOMPARE(QSettings().value(UkuranTampilanNotifier::prefKey).toInt(), 1);
    QCOMPARE(changed.size(), 1);

    // The preference file as the next start reads it.
    QSettings().sync();
    const QString file = QSettings().fileName();
    QSettings onDisk(file, QSettings::IniFormat);
    QCOMPARE(onDisk.value(UkuranTampilanNotifier::prefKey).toString(), QStringLiteral("1"));
    QCOMPARE(UkuranTampilanNotifier::fromStored(onDisk.value(UkuranTampilanNotifier::prefKey)),
             std::optional(UkuranTampilanNotifier::sedang));

    QObject restart;
    QCOMPARE(loadedSize(&restart), int(UkuranTampilanNotifier::sedang));
    notifier->setUkuran(UkuranTampilanNotifier::besar);
    QObject anotherRestart;
    QCOMPARE(loadedSize(&anotherRestart), int(UkuranTampilanNotifier::besar));
}

// A size chosen before the stored one has been read is not undone by it.
void TestDisplaySettings::choiceBeforeTheLoadWins()
{
    QSettings().setValue(UkuranTampilanNotifier::prefKey, 2);
    QObject owner;
    auto *notifier = new UkuranTampilanNotifier(&owner);
    QSignalSpy loaded(notifier, &UkuranTampilanNotifier::loaded);
    notifier->setUkuran(UkuranTampilanNotifier::kecil);
    QVERIFY(loaded.wait(5000));
    QCOMPARE(notifier->ukuran(), int(UkuranTampilanNotifier::kecil));
    QCOMPARE(QSettings().value(UkuranTampilanNotifier::prefKey).toInt(), 0);
}

// Pushed like the reading menu pushes it: the stored size selected, a row
// chosen by click, Space or Enter applies at once, arrows move between the
// rows, the back arrow leaves; the body stays 760 wide on a wide window.
void TestDisplaySettings::pageShowsAndChangesTheSize()
{
    QSettings().setValue(UkuranTampilanNotifier::prefKey, 2);
    AppEnv::loadFromText(QStringLiteral("API_BASE_URL=http://127.0.0.1:9/api/v1"));
    auto engine = std::make_unique<Engine>(EngineProject(QStringLiteral("data")));
    auto scope = std::make_unique<AppScope>(engine.get());
    engine->qmlEngine()->addImportPath(QStringLiteral("qrc:/"));
    {
        QQmlComponent component(engine->qmlEngine());
        component.setData(s_root, QUrl(QStringLiteral("qrc:/tst_display_settings.qml")));
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        auto *window = qobject_cast<QQuickWindow *>(root.get());
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto *navigator = scope->get<AppNavigator>();
        QVERIFY(navigator->push(AppNavigator::pageUrl(
                QStringLiteral("features/menu_bacaan/presentation/display/PengaturanTampilanPage.qml"))));
        QObject *stack = root->findChild<QObject *>(QStringLiteral("stack"));
        QTRY_COMPARE(stack->property("depth").toInt(), 2);
        QQuickItem *page = nullptr;
        QTRY_VERIFY((page = findQuickItem(window->contentItem(), QStringLiteral("pengaturanTampilanPage"))) != nullptr);
        QTRY_VERIFY(!stack->property("busy").toBool());

        QList<QQuickItem *> rows;
        for (int i = 0; i < 3; ++i)
            rows.append(findQuickItem(page, QStringLiteral("ukuranOption%1").arg(i)));
        QVERIFY(!rows.contains(nullptr));
        const auto selection = [&rows] {
            QString checked;
            for (QQuickItem *row : rows)
                checked += row->property("checked").toBool() ? QLatin1Char('x') : QLatin1Char('-');
            return checked;
        };
        QCOMPARE(rows.at(0)->property("text").toString(), QStringLiteral("Kecil (Default)"));
        QCOMPARE(rows.at(1)->property("text").toString(), QStringLiteral("Sedang"));
        QCOMPARE(rows.at(2)->property("text").toString(), QStringLiteral("Besar"));
        // The stored size, once read.
        QTRY_COMPARE(selection(), QStringLiteral("--x"));

        auto *notifier = scope->get<UkuranTampilanNotifier>();
        QTest::mouseClick(window, Qt::LeftButton, {}, rows.at(1)->mapToScene(QPointF(40, rows.at(1)->height() / 2)).toPoint());
        QCOMPARE(notifier->ukuran(), int(UkuranTampilanNotifier::sedang));
        QCOMPARE(selection(), QStringLiteral("-x-"));
        QCOMPARE(QSettings().value(UkuranTampilanNotifier::prefKey).toInt(), 1);
        // Clicking the selected row again keeps it selected.
        QTest::mouseClick(window, Qt::LeftButton, {}, rows.at(1)->mapToScene(QPointF(40, rows.at(1)->height() / 2)).toPoint());
        QCOMPARE(selection(), QStringLiteral("-x-"));

        // The keyboard: Down to the next row, Space chooses; Up, Enter.
        rows.at(1)->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(window, Qt::Key_Down);
        QTRY_VERIFY(rows.at(2)->hasActiveFocus());
        QTest::keyClick(window, Qt::Key_Space);
        QCOMPARE(notifier->ukuran(), int(UkuranTampilanNotifier::besar));
        QCOMPARE(selection(), QStringLiteral("--x"));
        QTest::keyClick(window, Qt::Key_Up);
        QTest::keyClick(window, Qt::Key_Up);
        QTRY_VERIFY(rows.at(0)->hasActiveFocus());
        QTest::keyClick(window, Qt::Key_Return);
        QCOMPARE(notifier->ukuran(), int(UkuranTampilanNotifier::kecil));
        QCOMPARE(selection(), QStringLiteral("x--"));
        QCOMPARE(QSettings().value(UkuranTampilanNotifier::prefKey).toInt(), 0);

        // A change made elsewhere shows too.
        notifier->setUkuran(UkuranTampilanNotifier::sedang);
        QCOMPARE(selection(), QStringLiteral("-x-"));

        // On a wide window the body is 760 wide and centred.
        window->resize(1200, 700);
        QTRY_COMPARE(rows.at(0)->mapToScene(QPointF(0, 0)).x(), (1200.0 - 760.0) / 2 + 16);
        QCOMPARE(rows.at(0)->width(), 760.0 - 32);

        // The back arrow leaves the page and keeps the choice.
        QQuickItem *back = findQuickItem(page, QStringLiteral("pengaturanTampilanBack"));
        QVERIFY(back);
        QTest::mouseClick(window, Qt::LeftButton, {}, back->mapToScene(QPointF(24, 24)).toPoint());
        QTRY_COMPARE(stack->property("depth").toInt(), 1);
        QCOMPARE(notifier->ukuran(), int(UkuranTampilanNotifier::sedang));
    }
    engine.reset();
    scope.reset();
    AppEnv::reset();
}

QTEST_MAIN(TestDisplaySettings)
#include "tst_display_settings.moc"
