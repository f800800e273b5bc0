// The engine through its C embedding interface, as a host program drives it.
#include <Engine.h>
#include <capi/orvelia_engine.h>

#include <QDir>
#include <QFile>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>

namespace {

/// A data folder with the probe application in it.
struct DataFolder
{
    QTemporaryDir dir;

    QString path() const { return dir.path(); }
    std::wstring file(const char *name) const { return (dir.path() + QLatin1Char('/') + QLatin1String(name)).toStdWString(); }
    bool withApplication() { return QFile::copy(QStringLiteral(PROBE_APP), dir.filePath(QStringLiteral("app.so"))); }
};

struct Properties
{
    std::wstring assets;
    std::wstring icu;
    std::wstring application;
    std::vector<const char *> argv;
    OrveliaEngineProperties value{};

    explicit Properties(const DataFolder &data, std::vector<const char *> arguments = {})
        : assets(data.file("assets"))
        , icu(data.file("icudtl.dat"))
        , application(data.file("app.so"))
        , argv(std::move(arguments))
    {
        value.assets_path = assets.c_str();
        value.icu_data_path = icu.c_str();
        value.application_library_path = application.c_str();
        value.entry_point = "";
        value.entry_point_argc = int(argv.size());
        value.entry_point_argv = argv.empty() ? nullptr : argv.data();
    }
};

struct ControllerDeleter
{
    void operator()(OrveliaViewControllerRef controller) const { OrveliaViewControllerDestroy(controller); }
};
using Controller = std::unique_ptr<OrveliaViewControllerState, ControllerDeleter>;

void countFrame(void *counter)
{
    ++*static_cast<int *>(counter);
}

} // namespace

class TestEngineCApi : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void runsTheApplicationInAViewOfTheGivenSize();
    void registrarsKeepTheirNameAndOrder();
    void engineFailsWithoutItsApplication();
};

void TestEngineCApi::runsTheApplicationInAViewOfTheGivenSize()
{
    DataFolder data;
    QVERIFY(data.withApplication());
    const QString out = data.dir.filePath(QStringLiteral("arguments.txt"));
    qputenv("ORVELIA_PROBE_OUT", out.toLocal8Bit());
    Properties properties(data, {"satu", "Mazmur 23 \xe2\x80\x94 \xf0\x9f\x90\x91"});

    OrveliaEngineRef engine = OrveliaEngineCreate(&properties.value);
    qunsetenv("ORVELIA_PROBE_OUT");
    QVERIFY(engine);
    Controller controller(OrveliaViewControllerCreate(640, 480, engine));
    QVERIFY(controller);
    QCOMPARE(OrveliaViewControllerGetEngine(controller.get()), engine);

    // The entry point had the arguments, in order and unchanged.
    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("satu").toHex() + '\n'
                                 + QByteArray("Mazmur 23 \xe2\x80\x94 \xf0\x9f\x90\x91").toHex() + '\n');

    OrveliaViewRef view = OrveliaViewControllerGetView(controller.get());
    QVERIFY(view);
    auto *window = reinterpret_cast<QQuickWindow *>(view);
    QCOMPARE(window->size() * window->devicePixelRatio(), QSize(640, 480));
    QVERIFY(OrveliaViewGetNativeWindow(view));

    // A view its host keeps hidden runs the callback once, so that the host
    // can show it, and renders nothing before it is shown: no frame is drawn
    // off screen only to be drawn again.
    std::atomic<int> syncs = 0;
    QObject::connect(window, &QQuickWindow::beforeSynchronizing, window, [&syncs] { ++syncs; }, Qt::DirectConnection);
    int frames = 0;
    OrveliaEngineSetNextFrameCallback(engine, countFrame, &frames);
    OrveliaViewControllerForceRedraw(controller.get());
    QTRY_COMPARE(frames, 1);
    QCOMPARE(syncs.load(), 0);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTRY_VERIFY(syncs.load() > 0);
    QCOMPARE(frames, 1);

    // There are no Windows messages to claim here.
    intptr_t result = 7;
    QVERIFY(!OrveliaViewControllerHandleTopLevelWindowProc(controller.get(), nullptr, 0x001D, 0, 0, &result));
    QCOMPARE(result, intptr_t(7));
}

void TestEngineCApi::registrarsKeepTheirNameAndOrder()
{
    DataFolder data;
    QVERIFY(data.withApplication());
    Properties properties(data);
    OrveliaEngineRef engine = OrveliaEngineCreate(&properties.value);
    QVERIFY(engine);
    Controller controller(OrveliaViewControllerCreate(320, 200, engine));
    QVERIFY(controller);

    OrveliaPluginRegistrarRef links = OrveliaEngineGetPluginRegistrar(engine, "DeepLinksPlugin");
    OrveliaPluginRegistrarRef firebase = OrveliaEngineGetPluginRegistrar(engine, "FirebaseCorePlugin");
    QVERIFY(links && firebase && links != firebase);
    QCOMPARE(OrveliaEngineGetPluginRegistrar(engine, "DeepLinksPlugin"), links);
    QCOMPARE(reinterpret_cast<PluginRegistrar *>(links)->pluginName(), QStringLiteral("DeepLinksPlugin"));
    QCOMPARE(reinterpret_cast<Engine *>(engine)->registeredPlugins(),
             (QStringList{QStringLiteral("DeepLinksPlugin"), QStringLiteral("FirebaseCorePlugin")}));
}

void TestEngineCApi::engineFailsWithoutItsApplication()
{
    DataFolder data;
    Properties properties(data);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Cannot load the application library .*app\\.so")));
    QVERIFY(!OrveliaEngineCreate(&properties.value));
    // A controller without an engine is no controller.
    QVERIFY(!OrveliaViewControllerCreate(320, 200, nullptr));
}

QTEST_MAIN(TestEngineCApi)
#include "tst_engine_c_api.moc"
