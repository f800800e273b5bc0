/*
 * Drives DatePickerDialog with simulated key presses in a window made from inline QML. Init builds
 * a new Engine and AppScope for each data row and cleanup destroys them, so no row sees the state
 * of another. A row opens the dialog at its start date, sends its keys in turn, compares headline
 * and month just before the last key, and at the end compares the date that reached the window's
 * picked property.
 */
#include "core/config/AppEnv.h"
#include "core/utils/AppScope.h"

#include <Engine.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

#include <memory>

/// The shared date picker with the keyboard only: moving by day, week and
/// month, staying within its range, picking and cancelling.
class TestDatePicker : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void keyboard_data();
    void keyboard();

private:
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<AppScope> m_scope;
};

void TestDatePicker::initTestCase()
{
    // The style has to be chosen before any QML that imports Qt Quick Controls is loaded, so it is
    // set once, ahead of the first init.
    QQuickStyle::setStyle(QStringLiteral("Material"));
}

void TestDatePicker::init()
{
    // A logged warning, such as a failed QML binding, fails the test. The setting lasts for one
    // test function run, which is why init makes it again.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    AppEnv::loadFromText(QStringLiteral("API_BASE_URL=http://127.0.0.1:9/api/v1"));
    m_engine = std::make_unique<Engine>(EngineProject(QStringLiteral("data")));
    m_scope = std::make_unique<AppScope>(m_engine.get());
    m_engine->qmlEngine()->addImportPath(QStringLiteral("qrc:/"));
}

void TestDatePicker::cleanup()
{
    // The engine is destroyed while the scope still exists. Left to the members' own destruction,
    // the order would be the reverse.
    m_engine.reset();
    m_scope.reset();
    AppEnv::reset();
}

void TestDatePicker::keyboard_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QList<int>>("keys");
    // The headline and month expected before the last key of the row is sent, not after it.
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("picked");

    const int enter = Qt::Key_Return;
    // The range: Thursday 29 January to Sunday 8 March 2026.
    QTest::newRow("a day on, into the next month")
            << "2026-01-31" << QList<int> { Qt::Key_Right, enter } << "Minggu, 1 Februari 2026" << "Februari 2026"
            << "2026-02-01";
    QTest::newRow("a week back") << "2026-02-10" << QList<int> { Qt::Key_Up, Qt::Key_Space } << "Selasa, 3 Februari 2026"
                                 << "Februari 2026" << "2026-02-03";
    // Left goes from 31 to 30 to 29; the third Left and the week back with Up both stay at 29.
    QTest::newRow("never before the first day")
            << "2026-01-31" << QList<int> { Qt::Key_Left, Qt::Key_Left, Qt::Key_Left, Qt::Key_Up, enter }
            << "Kamis, 29 Januari 2026" << "Januari 2026" << "2026-01-29";
    // A month after 20 February is 20 March, past the end of the range, so the last day, 8 March,
    // is taken.
    QTest::newRow("a month on, never after the last day")
            << "2026-02-20" << QList<int> { Qt::Key_PageDown, enter } << "Minggu, 8 Maret 2026" << "Maret 2026"
            << "2026-03-08";
    QTest::newRow("a month back keeps the day where it can")
            << "2026-03-05" << QList<int> { Qt::Key_PageUp, enter } << "Kamis, 5 Februari 2026" << "Februari 2026"
            << "2026-02-05";
    // Return is the row's single key, so the headline is compared right after opening: the start
    // date must already have been moved to 29 January.
    QTest::newRow("opened outside the range") << "2025-12-01" << QList<int> { enter } << "Kamis, 29 Januari 2026"
                                              << "Januari 2026" << "2026-01-29";
    QTest::newRow("escape picks nothing") << "2026-02-10" << QList<int> { Qt::Key_Right, Qt::Key_Escape }
                                          << "Rabu, 11 Februari 2026" << "Februari 2026" << "";
}

void TestDatePicker::keyboard()
{
    QFETCH(QString, start);
    QFETCH(QList<int>, keys);
    QFETCH(QString, shown);
    QFETCH(QString, month);
    QFETCH(QString, picked);

    QQmlComponent component(m_engine->qmlEngine());
    component.setData(R"(import QtQuick
import QtQuick.Controls
import Orvelia
ApplicationWindow {
    property string picked: ""
    width: 480
    height: 720
    visible: true
    DatePickerDialog {
        objectName: "picker"
        minimumDate: "2026-01-29"
        maximumDate: "2026-03-08"
        onDatePicked: (isoDate) => picked = isoDate
    }
})", QUrl(QStringLiteral("qrc:/tst_date_picker.qml")));
    // The window is destroyed when the function returns, before cleanup takes away the engine it
    // was created with.
    std::unique_ptr<QObject> root(component.create());
    QVERIFY2(root, qPrintable(component.errorString()));
    auto *window = qobject_cast<QQuickWindow *>(root.get());
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QObject *picker = root->findChild<QObject *>(QStringLiteral("picker"));
    QVERIFY(picker);
    QMetaObject::invokeMethod(picker, "openAt", Q_ARG(QVariant, start));
    // The result of invokeMethod is not looked at; a call that failed shows here, as the dialog
    // never opens.
    QTRY_VERIFY(picker->property("opened").toBool());

    for (int i = 0; i < keys.size(); ++i) {
        // The last key closes the dialog, so its labels are read before that key is sent.
        if (i == keys.size() - 1) {
            auto *headline = root->findChild<QQuickItem *>(QStringLiteral("datePickerHeadline"));
            auto *monthLabel = root->findChild<QQuickItem *>(QStringLiteral("datePickerMonth"));
            QVERIFY(headline && monthLabel);
            QCOMPARE(headline->property("text").toString(), shown);
            QCOMPARE(monthLabel->property("text").toString(), month);
        }
        QTest::keyClick(window, Qt::Key(keys.at(i)));
    }
    QTRY_VERIFY(!picker->property("visible").toBool());
    QCOMPARE(root->property("picked").toString(), picked);
}

QTEST_MAIN(TestDatePicker)
#include "tst_date_picker.moc"
