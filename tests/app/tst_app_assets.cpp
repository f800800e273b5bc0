/*
 * Writes a small PNG into a temporary data folder, starts an engine on that folder and loads the
 * picture in QML Image items through AppAssets. The tests check load status and resulting size,
 * and that AppAssets.picture() does not pull image decoder plug-ins into the process. Loaded
 * plug-ins are a process-wide state that the tests share, so the order of the test functions
 * matters.
 */
#include "core/utils/AppAssets.h"
#include "core/utils/AppScope.h"

#include <Engine.h>

#include <QDir>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

/// A 40 x 20 PNG, written byte for byte: saving one through Qt could itself
/// load the decoder plug-ins this suite checks for.
const QByteArray widePng = QByteArray::fromRawData(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x28\x00\x00\x00\x14\x08\x02\x00"
    "\x00\x00\x70\x24\xe8\xec\x00\x00\x00\x23\x49\x44\x41\x54\x78\xda\xed\xcd\xb1\x0d\x00\x00\x08\xc0\xa0\xfe\xff"
    "\xb4\x9e\xe1\x20\x09\x3b\x4d\x9d\x48\x2c\x16\x8b\xc5\x62\xb1\xf8\x4f\xbc\x7d\xfa\x1d\x0e\xa2\x1e\x87\x3d\x00"
    "\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    92);

/// True when an image decoder plug-in is mapped into this process.
bool decoderPluginsLoaded()
{
    // Reads Linux's list of mapped files. Where it cannot be opened the answer is false, which the
    // final check of the plug-in test would turn into a failure instead of a silent pass.
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}

} // namespace

class TestAppAssets : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    // Qt Test runs the slots in the order declared. This one has to come before anything else that
    // could load the plug-ins, since it begins by requiring that none is mapped.
    void picturesLoadWithoutDecoderPlugins();
    void picturesFitTheRequestedSize_data();
    void picturesFitTheRequestedSize();

private:
    /// An Image item with the given QML properties, or null.
    QQuickItem *image(const QByteArray &properties);

    // Declared first and so destroyed last: the folder, shared by all tests, outlives the engines
    // that read from it.
    QTemporaryDir m_data;
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<AppScope> m_scope;
    std::unique_ptr<QQmlEngine> m_qml;
    // Owns the items made by image(); they must be gone before m_qml is.
    std::vector<std::unique_ptr<QObject>> m_items;
};

void TestAppAssets::initTestCase()
{
    QVERIFY(m_data.isValid());
    QVERIFY(QDir(m_data.path()).mkpath(QStringLiteral("assets/images")));
    QFile png(m_data.filePath(QStringLiteral("assets/images/wide.png")));
    QVERIFY(png.open(QIODevice::WriteOnly));
    png.write(widePng);
    // Closing flushes the buffered bytes; the copy below reads the file from disk and could
    // otherwise come out short.
    png.close();
    // A picture beside the assets folder, which no picture URL may reach.
    QVERIFY(QFile::copy(png.fileName(), m_data.filePath(QStringLiteral("outside.png"))));
}

void TestAppAssets::init()
{
    m_engine = std::make_unique<Engine>(EngineProject(m_data.path()));
    m_scope = std::make_unique<AppScope>(m_engine.get());
    m_qml = std::make_unique<QQmlEngine>();
    // Lets "import Orvelia" find the module in the compiled-in resources.
    m_qml->addImportPath(QStringLiteral("qrc:/"));
}

void TestAppAssets::cleanup()
{
    // Teardown reverses init(): items before the QML engine that runs them, and the scope before
    // the engine whose pointer it was given.
    m_items.clear();
    m_qml.reset();
    m_scope.reset();
    m_engine.reset();
}

QQuickItem *TestAppAssets::image(const QByteArray &properties)
{
    QQmlComponent component(m_qml.get());
    // The properties are pasted into a one-line element, so several of them need a semicolon
    // between them; the shared prefix in the data rows ends with one for this reason.
    component.setData("import QtQuick\nimport Orvelia\nImage { " + properties + " }", QUrl());
    std::unique_ptr<QObject> object(component.create());
    if (!object) {
        qWarning().noquote() << component.errorString();
        return nullptr;
    }
    // Ownership moves to m_items, so the returned pointer is valid until cleanup().
    m_items.push_back(std::move(object));
    return qobject_cast<QQuickItem *>(m_items.back().get());
}

void TestAppAssets::picturesLoadWithoutDecoderPlugins()
{
    QVERIFY(!decoderPluginsLoaded());
    QQuickItem *picture = image(R"(source: AppAssets.picture("images/wide.png"))");
    QVERIFY(picture);
    // Read straight after creation with no event loop turn, so the picture must have loaded
    // synchronously.
    QCOMPARE(picture->property("status").toInt(), 1); // Image.Ready
    QCOMPARE(picture->implicitWidth(), 40.0);
    QVERIFY2(!decoderPluginsLoaded(), "a shipped picture made the image reader load every decoder plug-in");

    // The check sees the fault: the same picture from its file URL loads them.
    QQuickItem *file = image(R"(source: AppAssets.url("images/wide.png"))");
    QVERIFY(file);
    QCOMPARE(file->property("status").toInt(), 1);
    QVERIFY(decoderPluginsLoaded());
}

void TestAppAssets::picturesFitTheRequestedSize_data()
{
    QTest::addColumn<QByteArray>("properties");
    QTest::addColumn<int>("status");
    QTest::addColumn<QSize>("size");

    const QByteArray wide = R"(source: AppAssets.picture("images/wide.png"); )";
    QTest::newRow("as it is") << wide << 1 << QSize(40, 20);
    // The smaller ratio decides: min(20/40, 20/20) = 0.5, which turns 40 x 20 into 20 x 10.
    QTest::newRow("bounded by both sides") << wide + "sourceSize: Qt.size(20, 20)" << 1 << QSize(20, 10);
    QTest::newRow("bounded by its width") << wide + "sourceSize.width: 10" << 1 << QSize(10, 5);
    // One bound fixes the scale for both sides: 4/20 = 0.2, and 40 * 0.2 = 8.
    QTest::newRow("bounded by its height") << wide + "sourceSize.height: 4" << 1 << QSize(8, 4);
    // The ratios 2.5 and 5 would enlarge the picture, so its own size stays.
    QTest::newRow("never enlarged") << wide + "sourceSize: Qt.size(100, 100)" << 1 << QSize(40, 20);
    // Status 0 is Image.Null, the same as for an empty source, so a missing file is not reported
    // as an error.
    QTest::newRow("missing file") << QByteArray(R"(source: AppAssets.picture("images/none.png"))") << 0 << QSize(0, 0);
    // The file does exist, so the error comes from the path leaving the assets folder and not from
    // a missing file.
    QTest::newRow("outside the folder") << QByteArray(R"(source: AppAssets.picture("../outside.png"))") << 3
                                        << QSize(0, 0);
}

void TestAppAssets::picturesFitTheRequestedSize()
{
    QFETCH(QByteArray, properties);
    QFETCH(int, status);
    QFETCH(QSize, size);
    // Registered only for the error row, because ignoreMessage() also fails a test in which the
    // expected warning does not appear.
    if (status == 3) // Image.Error
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(".*")));
    QQuickItem *picture = image(properties);
    QVERIFY(picture);
    QCOMPARE(picture->property("status").toInt(), status);
    QCOMPARE(QSize(int(picture->implicitWidth()), int(picture->implicitHeight())), size);
}

QTEST_MAIN(TestAppAssets)
#include "tst_app_assets.moc"
