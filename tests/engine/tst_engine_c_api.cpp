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

/// What the next-frame callback saw: how often it ran, and how many frames
/// had been synchronised when it first ran.
struct FrameWatch
{
    const std::atomic<int> *syncs;
    int calls = 0;
    int syncsAtCall = -1;
};

void noteFrame(void *data)
{
    auto *watch = static_cast<FrameWatch *>(data);
    if (watch->calls++ == 0)
        watch->syncsAtCall = watch->syncs->load();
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

    // A view its host keeps hidden (until the callback runs) draws its frame
    // off screen when asked to redraw, and the callback runs once, after it.
    std::atomic<int> syncs = 0;
    QObject::connect(window, &QQuickWindow::beforeSynchronizing, window, [&syncs] { ++syncs; }, Qt::DirectConnection);
    FrameWatch watch{&syncs};
    OrveliaEngineSetNextFrameCallback(engine, noteFrame, &watch);
    OrveliaViewControllerForceRedraw(controller.get());
    QTRY_COMPARE(watch.calls, 1);
    QVERIFY2(watch.syncsAtCall > 0, "the callback ran before a frame was drawn");
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTRY_VERIFY(syncs.load() > watch.syncsAtCall);
    QCOMPARE(watch.calls, 1);

    // The DPI of a monitor the engine has no handle of is the primary
    // screen's, whatever the host passes: the handle is never read.
    const unsigned int primary = OrveliaGetDpiForMonitor(nullptr);
    QVERIFY(primary >= 96);
    int notAScreen = 0x4d4f4e;
    QCOMPARE(OrveliaGetDpiForMonitor(&notAScreen), primary);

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
