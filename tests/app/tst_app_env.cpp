/*
 * Checks the app's configuration reader through its static functions: how it behaves before a
 * load, which values and defaults a text gives, when loading from a path fails, and how lines are
 * parsed. Data-driven tests take their rows from the function of the same name ending in _data.
 * AppEnv keeps what it loaded between calls, so cleanup() resets it after each test and row, and a
 * test has to load before it reads a value.
 */
#include "core/config/AppEnv.h"

#include <QTemporaryDir>
#include <QTest>

class TestAppEnv : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this after each test function and each data row. Without it the values of one
    // row would still be loaded when the next one starts.
    void cleanup() { AppEnv::reset(); }
    void readingBeforeLoadingFails();
    void keysAndDefaults_data();
    void keysAndDefaults();
    void missingOrEmptyFileStopsLoading_data();
    void missingOrEmptyFileStopsLoading();
    void fileSyntax();
};

void TestAppEnv::readingBeforeLoadingFails()
{
    QVERIFY_THROWS_EXCEPTION(NotInitializedError, AppEnv::apiBaseUrl());
    QVERIFY_THROWS_EXCEPTION(NotInitializedError, AppEnv::pinnedCertSha256());
    // The raw lookup throws too, rather than returning an empty optional, so a forgotten load
    // can't pass for an absent key.
    QVERIFY_THROWS_EXCEPTION(NotInitializedError, AppEnv::_get(QStringLiteral("API_BASE_URL")));
    try {
        AppEnv::reverbPort();
    } catch (const NotInitializedError &error) {
        QVERIFY(QString::fromUtf8(error.what()).contains(QLatin1String("loaded before")));
    }
}

void TestAppEnv::keysAndDefaults_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("apiBaseUrl");
    QTest::addColumn<QString>("pins");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("scheme");

    const QString defaultApi = QLatin1String(AppEnv::defaultApiBaseUrl);
    QTest::newRow("only API_BASE_URL") << "API_BASE_URL=https://api.example.id/api/v1\n"
                                       << "https://api.example.id/api/v1" << "" << 8080 << "http";
    QTest::newRow("port abc") << "REVERB_PORT=abc" << defaultApi << "" << 8080 << "http";
    QTest::newRow("port 6001") << "REVERB_PORT=6001" << defaultApi << "" << 6001 << "http";
    QTest::newRow("port with sign") << "REVERB_PORT=+6001" << defaultApi << "" << 6001 << "http";
    // Trailing characters spoil the whole number: 6001x gives the default 8080, not 6001, while
    // the plus sign in the row above is accepted.
    QTest::newRow("port 6001x") << "REVERB_PORT=6001x" << defaultApi << "" << 8080 << "http";
    QTest::newRow("empty pin list") << "PINNED_CERT_SHA256=" << defaultApi << "" << 8080 << "http";
    QTest::newRow("absent pin list") << "REVERB_SCHEME=https" << defaultApi << "" << 8080 << "https";
    // The first equals sign separates key from value; the later ones belong to the pins, so the
    // value is "abc=,def=".
    QTest::newRow("two pins") << "PINNED_CERT_SHA256=abc=,def=" << defaultApi << "abc=,def=" << 8080 << "http";
    // A key that is present but empty overrides the default URL; leaving the key out is what
    // brings the default.
    QTest::newRow("empty base URL stays empty") << "API_BASE_URL=" << "" << "" << 8080 << "http";
    QTest::newRow("comments only") << "# nothing set\n" << defaultApi << "" << 8080 << "http";
}

void TestAppEnv::keysAndDefaults()
{
    QFETCH(QString, file);
    QFETCH(QString, apiBaseUrl);
    QFETCH(QString, pins);
    QFETCH(int, port);
    QFETCH(QString, scheme);

    AppEnv::loadFromText(file);
    QCOMPARE(AppEnv::apiBaseUrl(), apiBaseUrl);
    QCOMPARE(AppEnv::pinnedCertSha256(), pins);
    QCOMPARE(AppEnv::reverbPort(), port);
    QCOMPARE(AppEnv::reverbScheme(), scheme);
    if (!file.contains(QLatin1String("WEB_BASE_URL")))
        QCOMPARE(AppEnv::webBaseUrl(), AppEnv::defaultWebBaseUrl());
    QCOMPARE(AppEnv::reverbAppKey(), QLatin1String(AppEnv::defaultReverbAppKey));
    QCOMPARE(AppEnv::reverbHost(), QLatin1String(AppEnv::defaultReverbHost));
    // Once a text is loaded, an unknown key is an empty optional and no longer an error.
    QVERIFY(!AppEnv::_get(QStringLiteral("NOT_A_KEY")).has_value());
}

void TestAppEnv::missingOrEmptyFileStopsLoading_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("missing") << false << QByteArray();
    QTest::newRow("empty") << true << QByteArray();
    QTest::newRow("one blank line loads") << true << QByteArray("\n");
}

void TestAppEnv::missingOrEmptyFileStopsLoading()
{
    QFETCH(bool, exists);
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral(".env"));
    if (exists) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // Missing and empty files both come with empty content, so the content alone decides. The
    // QFile has left its scope by now, which flushes and closes it before load() opens the path.
    const bool shouldLoad = !content.isEmpty();
    if (shouldLoad) {
        AppEnv::load(path);
        QCOMPARE(AppEnv::apiBaseUrl(), QLatin1String(AppEnv::defaultApiBaseUrl));
    } else {
        QVERIFY_THROWS_EXCEPTION(EnvLoadError, AppEnv::load(path));
        QVERIFY(!AppEnv::isLoaded());
    }
}

void TestAppEnv::fileSyntax()
{
    // Covers CRLF line ends, an export prefix, spaces around the equals sign, and a hash that is
    // kept inside quotes but starts a comment after an unquoted value. The last two lines have no
    // usable key and must not stop the load.
    AppEnv::loadFromText(QStringLiteral("  # comment\r\n"
                                        "export REVERB_HOST = ws.example.id \r\n"
                                        "REVERB_APP_KEY=\"quoted # not a comment\"\n"
                                        "WEB_BASE_URL=https://orvelia.example # trailing comment\n"
                                        "no equals sign here\n"
                                        "=no key\n"));
    QCOMPARE(AppEnv::reverbHost(), QStringLiteral("ws.example.id"));
    QCOMPARE(AppEnv::reverbAppKey(), QStringLiteral("quoted # not a comment"));
    QCOMPARE(AppEnv::webBaseUrl(), QStringLiteral("https://orvelia.example"));
}

QTEST_GUILESS_MAIN(TestAppEnv)
#include "tst_app_env.moc"
