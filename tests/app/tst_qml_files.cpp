#include "core/utils/AppScope.h"

#include <Engine.h>

#include <QDirIterator>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

/// Every QML file of the app module loads and shows without a single warning.
class TestQmlFiles : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void loadsWithoutWarnings_data();
    void loadsWithoutWarnings();

private:
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<AppScope> m_scope;
};

void TestQmlFiles::initTestCase()
{
    QQuickStyle::setStyle(QStringLiteral("Material"));
}

void TestQmlFiles::init()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    m_engine = std::make_unique<Engine>(EngineProject(QStringLiteral("data")));
    m_scope = std::make_unique<AppScope>(m_engine.get());
    m_engine->qmlEngine()->addImportPath(QStringLiteral("qrc:/"));
    connect(m_engine->qmlEngine(), &QQmlEngine::warnings, this, [](const QList<QQmlError> &warnings) {
        for (const QQmlError &warning : warnings)
            QFAIL(qPrintable(warning.toString()));
    });
}

void TestQmlFiles::cleanup()
{
    m_engine.reset();
    m_scope.reset();
}

void TestQmlFiles::loadsWithoutWarnings_data()
{
    QTest::addColumn<QString>("url");
    QDirIterator it(QStringLiteral(":/Orvelia"), {QStringLiteral("*.qml")}, QDir::Files,
                    QDirIterator::Subdirectories);
    QStringList files;
    while (it.hasNext())
        files.append(it.next().mid(1));
    files.sort();
    QVERIFY(!files.isEmpty());
    for (const QString &file : files)
        QTest::newRow(qPrintable(file)) << QStringLiteral("qrc:") + file;
}

void TestQmlFiles::loadsWithoutWarnings()
{
    QFETCH(QString, url);
    QQmlComponent component(m_engine->qmlEngine(), QUrl(url));
    QVERIFY2(component.isReady(), qPrintable(component.errorString()));

    std::unique_ptr<QQuickWindow> host;
    std::unique_ptr<QObject> object(component.beginCreate(m_engine->qmlEngine()->rootContext()));
    QVERIFY2(object, qPrintable(component.errorString()));
    auto *window = qobject_cast<QQuickWindow *>(object.get());
    if (auto *item = qobject_cast<QQuickItem *>(object.get())) {
        host = std::make_unique<QQuickWindow>();
        host->resize(1024, 768);
        item->setParentItem(host->contentItem());
        window = host.get();
    }
    component.completeCreate();
    QVERIFY(window);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTest::qWait(50);
    object.reset();
}

QTEST_MAIN(TestQmlFiles)
#include "tst_qml_files.moc"
