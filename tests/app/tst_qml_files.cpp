#include "core/config/AppEnv.h"
#include "core/utils/AppScope.h"
#include "features/auth/data/WaVerifyInfo.h"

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
namespace {

/// The pages that cannot be built without their required properties, with
/// values such as their callers give.
QVariantMap requiredProperties(const QString &url)
{
    WaVerifyInfo pending;
    pending.status = QStringLiteral("pending");
    pending.systemNumber = QStringLiteral("6281100005555");
    pending.messageText = QStringLiteral("*VERIFIKASI OVL* Kode: *AB12CD*");
    pending.waUrl = QStringLiteral("https://wa.me/6281100005555?text=VERIFIKASI");
    const QString screens = QStringLiteral("qrc:/Orvelia/features/auth/presentation/screens/");
    const QHash<QString, QVariantMap> table {
        { screens + QStringLiteral("WaVerifyScreen.qml"),
          { { QStringLiteral("phone"), QStringLiteral("6281234567890") },
            { QStringLiteral("info"), QVariant::fromValue(pending) } } },
        { screens + QStringLiteral("CreatePasswordScreen.qml"),
          { { QStringLiteral("phone"), QStringLiteral("6281234567890") },
            { QStringLiteral("purpose"), QStringLiteral("register") } } },
        { screens + QStringLiteral("SetPasswordScreen.qml"), { { QStringLiteral("token"), QStringLiteral("t0k3n") } } },
        { QStringLiteral("qrc:/Orvelia/features/group/presentation/JoinCodeDetailScreen.qml"),
          { { QStringLiteral("code"), QStringLiteral("ABCD1234") } } },
        { QStringLiteral("qrc:/Orvelia/core/layout/RailDestinationButton.qml"),
          { { QStringLiteral("modelData"),
              QVariantMap { { QStringLiteral("path"), QStringLiteral("/groups") },
                            { QStringLiteral("label"), QStringLiteral("Grup OVL") },
                            { QStringLiteral("icon"), QStringLiteral("group") },
                            { QStringLiteral("selectedIcon"), QStringLiteral("group") },
                            { QStringLiteral("selected"), true },
                            { QStringLiteral("currentRoute"), QStringLiteral("/groups") } } } } },
    };
    return table.value(url);
}

} // namespace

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
    // As at start-up, the configuration is read before any page; nothing listens there.
    AppEnv::loadFromText(QStringLiteral("API_BASE_URL=http://127.0.0.1:9/api/v1"));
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
    AppEnv::reset();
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
    if (const QVariantMap properties = requiredProperties(url); !properties.isEmpty())
        component.setInitialProperties(object.get(), properties);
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
