/*
 * Checks the tutorial cache from outside, by three traces it leaves: the requests the server
 * recorded, the files in the tutorials folder and the versions in the settings. `sync` brings both
 * types up to date, while `ensure` handles one and yields its local path, or nothing when there is
 * no copy. `init` starts each test with empty storage and a manifest that lists both types. Server
 * and cache share one thread, so a reply can only arrive while an event loop runs, in
 * `QCoro::waitFor` or a QTRY macro; tests of overlapping calls keep the tasks and hold a reply
 * back meanwhile.
 */
#include "TutorialServer.h"

#include "core/config/AppEnv.h"
#include "core/services/TutorialService.h"
#include "core/utils/AppScope.h"

#include <Engine.h>

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Lets the reply kinds be a column in the data tables, where values travel as QVariant.
Q_DECLARE_METATYPE(TutorialServer::Body)

namespace {

// Paths as the server records them, with the "/api/v1" that its base URL already carries.
const QString kManifest = QStringLiteral("/api/v1/tutorials");
const QString kVideoFile = QStringLiteral("/api/v1/tutorials/video/file");
const QString kPdfFile = QStringLiteral("/api/v1/tutorials/pdf/file");

// A file that cannot be opened reads as empty, so comparing with non-empty bytes also proves that
// the file exists.
QByteArray read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the whole content but creates no folder: the folder of `path` must already be there.
void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

/// An optional file or version as one text: "<none>" for nothing.
QString shown(const std::optional<QString> &value)
{
    return value ? *value : QStringLiteral("<none>");
}

/// Progress values in the order they were published, "-" for none.
QString shown(const QList<std::optional<double>> &values)
{
    // For example 0, 0.5, 1 and none become "0 0.5 1 -", which makes a failed comparison readable.
    QStringList texts;
    for (const std::optional<double> &value : values)
        texts.append(value ? QString::number(*value) : QStringLiteral("-"));
    return texts.join(QLatin1Char(' '));
}

/// 0 first, rising to 1, then none: one download from start to end.
bool rises(const QList<std::optional<double>> &values)
{
    // The size is tested first, so the look at the last but one value stays in range. An empty
    // optional is unequal to 0.0 and to 1.0, so a missing first or whole value is refused as well.
    if (values.size() < 3 || values.first() != 0.0 || values.last() || values.at(values.size() - 2) != 1.0)
        return false;
    // Leaves out the last value, which is the empty one. Each step must be greater than the one
    // before: 0, 0.5, 1 passes, 0, 0.5, 0.5, 1 does not. The value before has already been found
    // present, so it may be dereferenced.
    for (qsizetype i = 1; i + 1 < values.size(); ++i) {
        if (!values.at(i) || *values.at(i) <= *values.at(i - 1))
            return false;
    }
    return true;
}

// Takes any JSON value because the service may send a version as a number or as text.
QJsonObject entry(const QJsonValue &version)
{
    return QJsonObject { { QStringLiteral("version"), version } };
}

} // namespace

/// The tutorial cache against a tutorial service on the loopback
/// interface: what it fetches and when, how a new copy replaces the old one
/// (never losing it), single downloads shared between callers, and the
/// progress it publishes.
class TestTutorialService : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void firstSyncDownloadsVideoThenPdf();
    void unchangedVersionsCostOneManifestRequest();
    void newVersionReplacesOnlyWhenComplete_data();
    void newVersionReplacesOnlyWhenComplete();
    void deletedFileIsFetchedAgain();
    void ensureJoinsTheRunningDownload();
    void concurrentSyncsShareOneRun();
    void progress_data();
    void progress();
    void unreachableServiceFallsBackToTheCopy();
    void unlistedTypeIsNotFetched();

private:
    // Usable only between `init` and `cleanup`, while the scope exists.
    TutorialService *service() { return m_scope->get<TutorialService>(); }
    QString folder() const;
    std::optional<QString> storedVersion(TutorialType type) const;
    void storeVersion(TutorialType type, const QString &version);
    QStringList partFiles() const;

    QTemporaryDir m_home;
    // The scope holds a pointer to the engine, so the engine is declared before it and destroyed
    // after it.
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<AppScope> m_scope;
    std::unique_ptr<TutorialServer> m_server;
};

void TestTutorialService::initTestCase()
{
    // The organisation's name is part of both the data folder and the settings file, so it is set
    // before either is used.
    QCoreApplication::setOrganizationName(QStringLiteral("OrveliaTests"));
    // The application-support folder and the preferences live in the build tree.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("data"))));
    // Affects only QSettings objects made afterwards, so it must come before the first test
    // touches the settings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_home.filePath(QStringLiteral("settings")));
}

void TestTutorialService::init()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    // Files and versions are cleared together: either one left behind would change what the next
    // test's cache decides to fetch.
    QDir(m_home.filePath(QStringLiteral("data"))).removeRecursively();
    QSettings().clear();
    m_server = std::make_unique<TutorialServer>();
    // Different letters and lengths, so that a mix-up of the two files shows. The server splits
    // them in halves of 3000 and 1500 bytes.
    m_server->files = { { QStringLiteral("video"), QByteArray(6000, 'v') }, { QStringLiteral("pdf"), QByteArray(3000, 'p') } };
    // One version is a number and the other a text on purpose; both forms must compare with what
    // is stored.
    m_server->manifest = { { QStringLiteral("video"), entry(1) }, { QStringLiteral("pdf"), entry(QStringLiteral("2")) } };
    m_engine = std::make_unique<Engine>(EngineProject(QStringLiteral("data")));
    m_scope = std::make_unique<AppScope>(m_engine.get());
    // The server picked a free port when it was built, so the address is known only now and
    // differs between tests.
    AppEnv::loadFromText(QStringLiteral("API_BASE_URL=") + m_server->baseUrl() + QLatin1Char('\n'));
}

void TestTutorialService::cleanup()
{
    // In the reverse order of `init`: the service goes before the engine under it and before the
    // server it talks to.
    m_scope.reset();
    m_engine.reset();
    m_server.reset();
    AppEnv::reset();
}

// Taken from the PDF's path, so the tests follow the service's own choice of folder.
QString TestTutorialService::folder() const
{
    return QFileInfo(TutorialService::localFile(TutorialType::Pdf)).absolutePath();
}

std::optional<QString> TestTutorialService::storedVersion(TutorialType type) const
{
    // A key that was never stored gives an invalid value, which is kept apart from a version
    // stored as empty text.
    const QVariant value = QSettings().value(TutorialService::versionKey(type));
    return value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt;
}

void TestTutorialService::storeVersion(TutorialType type, const QString &version)
{
    QSettings settings;
    settings.setValue(TutorialService::versionKey(type), version);
    // Writes the version out at once instead of at some later turn of the event loop.
    settings.sync();
}

// Unfinished downloads left in the folder. A folder that does not exist gives an empty list as
// well.
QStringList TestTutorialService::partFiles() const
{
    return QDir(folder()).entryList({ QStringLiteral("*.part") }, QDir::Files);
}

void TestTutorialService::firstSyncDownloadsVideoThenPdf()
{
    QCoro::waitFor(service()->sync());

    // The whole list is compared, so an extra request, a repeated one or another order fails too.
    QCOMPARE(m_server->paths, QStringList({ kManifest, kVideoFile, kPdfFile }));
    // No bearer token: the tutorials are there before anyone signs in.
    for (const QByteArray &authorization : std::as_const(m_server->authorizations))
        QVERIFY(authorization.isEmpty());
    // Fixed names in the "tutorials" folder, whatever the service sends.
    QCOMPARE(QDir(folder()).entryList(QDir::Files), QStringList({ "pdf.pdf", "video.mp4" }));
    // The data folder set in `initTestCase`, then organisation, application and "tutorials".
    QCOMPARE(folder(), m_home.filePath(QStringLiteral("data")) + QStringLiteral("/OrveliaTests/")
                               + QCoreApplication::applicationName() + QStringLiteral("/tutorials"));
    QCOMPARE(read(TutorialService::localFile(TutorialType::Video)), m_server->files.value("video"));
    QCOMPARE(read(TutorialService::localFile(TutorialType::Pdf)), m_server->files.value("pdf"));
    // The number 1 and the text "2" are stored as text.
    QCOMPARE(shown(storedVersion(TutorialType::Video)), QString("1"));
    QCOMPARE(shown(storedVersion(TutorialType::Pdf)), QString("2"));
    // The flag must be down again once the task has ended.
    QVERIFY(!service()->syncing());
}

void TestTutorialService::unchangedVersionsCostOneManifestRequest()
{
    // These bytes differ from the server's, so a needless download would show in the content as
    // well as in the requests.
    write(TutorialService::localFile(TutorialType::Video), "old video");
    write(TutorialService::localFile(TutorialType::Pdf), "old pdf");
    // The manifest's number 1 is the stored text "1".
    storeVersion(TutorialType::Video, QStringLiteral("1"));
    storeVersion(TutorialType::Pdf, QStringLiteral("2"));
    // Counts signals for either type: a run that fetches nothing must publish no progress at all.
    int progressChanges = 0;
    connect(service(), &TutorialService::progressChanged, this, [&progressChanges] { ++progressChanges; });

    QCoro::waitFor(service()->sync());
    QCOMPARE(m_server->paths, QStringList({ kManifest }));
    QCOMPARE(progressChanges, 0);

    // The same for `ensure`, which asks for the manifest each time.
    const std::optional<QString> pdf = QCoro::waitFor(service()->ensure(TutorialType::Pdf));
    QCOMPARE(shown(pdf), QString(TutorialService::localFile(TutorialType::Pdf)));
    QCOMPARE(read(*pdf), QByteArray("old pdf"));
    // One more manifest and still no file: `ensure` checks the version even though a copy is
    // there.
    QCOMPARE(m_server->paths, QStringList({ kManifest, kManifest }));
}

// `replaced` says whether version 2 ends up on disk. The rows without an old copy tell a failure
// that can fall back from one that has nothing to return.
void TestTutorialService::newVersionReplacesOnlyWhenComplete_data()
{
    QTest::addColumn<bool>("oldCopy");
    QTest::addColumn<TutorialServer::Body>("body");
    QTest::addColumn<bool>("replaced");

    QTest::newRow("complete") << true << TutorialServer::Body::Complete << true;
    // The server announces 6000 bytes and closes after 3000, so only the length tells that the
    // file is not whole.
    QTest::newRow("cut off half-way") << true << TutorialServer::Body::CutHalfWay << false;
    QTest::newRow("file refused") << true << TutorialServer::Body::Missing << false;
    QTest::newRow("cut off, no old copy") << false << TutorialServer::Body::CutHalfWay << false;
    QTest::newRow("first copy") << false << TutorialServer::Body::Complete << true;
}

void TestTutorialService::newVersionReplacesOnlyWhenComplete()
{
    QFETCH(bool, oldCopy);
    QFETCH(TutorialServer::Body, body);
    QFETCH(bool, replaced);

    const QString video = TutorialService::localFile(TutorialType::Video);
    if (oldCopy)
        write(video, "video of version 1");
    // Stored even when no copy is written, so those rows also cover a version that is known
    // without its file.
    storeVersion(TutorialType::Video, QStringLiteral("1"));
    m_server->manifest.insert(QStringLiteral("video"), entry(2));
    m_server->bodies.insert(QStringLiteral("video"), body);

    const std::optional<QString> file = QCoro::waitFor(service()->ensure(TutorialType::Video));

    // One attempt only, a failed download is not repeated within the call; and `ensure` leaves the
    // other type alone.
    QCOMPARE(m_server->count(kVideoFile), 1);
    QCOMPARE(m_server->count(kPdfFile), 0);
    // Holds for every row: neither success nor failure leaves a partial file or a progress value
    // behind.
    QVERIFY(partFiles().isEmpty());
    QVERIFY(!service()->progress(TutorialType::Video));
    if (replaced) {
        QCOMPARE(shown(file), QString(video));
        QCOMPARE(read(video), m_server->files.value("video"));
        QCOMPARE(shown(storedVersion(TutorialType::Video)), QString("2"));
    } else if (oldCopy) {
        // The copy of version 1 is what the caller gets, and stays version 1.
        QCOMPARE(shown(file), QString(video));
        QCOMPARE(read(video), QByteArray("video of version 1"));
        QCOMPARE(shown(storedVersion(TutorialType::Video)), QString("1"));
    } else {
        // With nothing to fall back on the caller gets no path, and the stored version must not
        // move to 2, or the failed download would pass for done.
        QCOMPARE(shown(file), QStringLiteral("<none>"));
        QVERIFY(!QFile::exists(video));
        QCOMPARE(shown(storedVersion(TutorialType::Video)), QString("1"));
    }
}

void TestTutorialService::deletedFileIsFetchedAgain()
{
    QCoro::waitFor(service()->sync());
    QVERIFY(QFile::remove(TutorialService::localFile(TutorialType::Pdf)));
    // Forgets the first run's requests, so the list below is the second run's alone.
    m_server->paths.clear();

    QCoro::waitFor(service()->sync());
    // The stored version still matches; the missing file is what counts.
    QCOMPARE(m_server->paths, QStringList({ kManifest, kPdfFile }));
    QCOMPARE(read(TutorialService::localFile(TutorialType::Pdf)), m_server->files.value("pdf"));
}

void TestTutorialService::ensureJoinsTheRunningDownload()
{
    // The reply stops after its first half, which keeps the download running for as long as the
    // test needs.
    m_server->bodies.insert(QStringLiteral("video"), TutorialServer::Body::Held);
    QList<std::optional<double>> progress;
    // The synchronisation goes on to the PDF, whose progress would spoil the sequence, so only the
    // video's is collected.
    connect(service(), &TutorialService::progressChanged, this, [this, &progress](TutorialType type) {
        if (type == TutorialType::Video)
            progress.append(service()->progress(type));
    });

    // The task is kept and not waited for: it cannot end before `release`, so waiting here would
    // never return.
    auto syncing = service()->sync();
    // Only when the server has seen the request is a download surely running for `ensure` to join.
    QTRY_COMPARE(m_server->count(kVideoFile), 1);
    auto ensuring = service()->ensure(TutorialType::Video);
    // The first half has reached the download before the rest is sent, so
    // its progress is seen on its own.
    QTRY_VERIFY2(progress.contains(0.5), qPrintable(shown(progress)));
    m_server->release();
    const std::optional<QString> file = QCoro::waitFor(std::move(ensuring));
    QCoro::waitFor(std::move(syncing));

    QCOMPARE(shown(file), QString(TutorialService::localFile(TutorialType::Video)));
    QCOMPARE(read(*file), m_server->files.value("video"));
    // One manifest (the synchronisation's) and one video request for both callers.
    QCOMPARE(m_server->count(kManifest), 1);
    QCOMPARE(m_server->count(kVideoFile), 1);
    // The joined call did not disturb the run, which still fetched the PDF after the video.
    QCOMPARE(m_server->count(kPdfFile), 1);
    // One download seen by the progress: from 0 up to the whole, then cleared.
    QVERIFY2(rises(progress), qPrintable(shown(progress)));
}

// The second call comes while the first is still under way and must add no request of its own.
void TestTutorialService::concurrentSyncsShareOneRun()
{
    m_server->bodies.insert(QStringLiteral("video"), TutorialServer::Body::Held);
    auto first = service()->sync();
    auto second = service()->sync();
    QTRY_COMPARE(m_server->count(kVideoFile), 1);
    m_server->release();
    // Waited for in the opposite order, so the later caller's task has to end by itself and not
    // through the first one's.
    QCoro::waitFor(std::move(second));
    QCoro::waitFor(std::move(first));
    QCOMPARE(m_server->paths, QStringList({ kManifest, kVideoFile, kPdfFile }));

    // Once it has ended, a new call starts a new run.
    QCoro::waitFor(service()->sync());
    // The video is still set to be held, but its version is now current, so this run does not ask
    // for it and can end without a `release`.
    QCOMPARE(m_server->count(kManifest), 2);
}

void TestTutorialService::progress_data()
{
    QTest::addColumn<TutorialServer::Body>("body");
    QTest::addColumn<bool>("totalKnown");

    QTest::newRow("with a length") << TutorialServer::Body::Complete << true;
    QTest::newRow("without a length") << TutorialServer::Body::NoLength << false;
}

void TestTutorialService::progress()
{
    QFETCH(TutorialServer::Body, body);
    QFETCH(bool, totalKnown);

    // Overrides the reply for the PDF only; a type without an entry is answered complete.
    m_server->bodies.insert(QStringLiteral("pdf"), body);
    QList<std::optional<double>> seen;
    connect(service(), &TutorialService::progressChanged, this, [this, &seen](TutorialType type) {
        // `ensure` for the PDF must never report on the video. A failed check here leaves only the
        // lambda, so that value is not recorded.
        QCOMPARE(type, TutorialType::Pdf);
        seen.append(service()->progress(type));
    });

    const std::optional<QString> file = QCoro::waitFor(service()->ensure(TutorialType::Pdf));
    // Without a length the end of the connection is the end of the file, so this reply counts as
    // complete and is kept.
    QVERIFY(file);
    QCOMPARE(read(*file), m_server->files.value("pdf"));
    // Without a length there is nothing to measure against: 0 for the
    // whole download. Either way it is cleared at the end.
    if (totalKnown)
        QVERIFY2(rises(seen), qPrintable(shown(seen)));
    else
        QCOMPARE(shown(seen), QStringLiteral("0 -"));
}

// A failing manifest stands for a service out of reach. Neither call may fail because of it; the
// copy on disk decides what `ensure` returns.
void TestTutorialService::unreachableServiceFallsBackToTheCopy()
{
    // No version is stored for this copy, so the file alone is enough for it to be handed out.
    write(TutorialService::localFile(TutorialType::Pdf), "cached pdf");
    m_server->manifestStatus = 503;

    // The failure is logged as information, which the ban on warnings lets through, and the status
    // must be named in the text.
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^Tutorial sync gagal: .*503")));
    QCoro::waitFor(service()->sync());
    // Without a manifest there is nothing to compare versions with, so the run ends before any
    // file is asked for.
    QCOMPARE(m_server->paths, QStringList({ kManifest }));

    QCOMPARE(shown(QCoro::waitFor(service()->ensure(TutorialType::Pdf))), TutorialService::localFile(TutorialType::Pdf));
    QCOMPARE(shown(QCoro::waitFor(service()->ensure(TutorialType::Video))), QStringLiteral("<none>"));
    // Each `ensure` tried the manifest again; the earlier failure is not remembered.
    QCOMPARE(m_server->paths, QStringList({ kManifest, kManifest, kManifest }));
}

void TestTutorialService::unlistedTypeIsNotFetched()
{
    // The server still has the PDF's bytes, so only the missing manifest entry can keep it from
    // being fetched.
    m_server->manifest.remove(QStringLiteral("pdf"));
    QCOMPARE(shown(QCoro::waitFor(service()->ensure(TutorialType::Pdf))), QStringLiteral("<none>"));
    write(TutorialService::localFile(TutorialType::Pdf), "pdf kept from before");
    // Being taken off the list does not delete or hide a copy already on the device.
    QCOMPARE(shown(QCoro::waitFor(service()->ensure(TutorialType::Pdf))), TutorialService::localFile(TutorialType::Pdf));

    QCoro::waitFor(service()->sync());
    // Over all three calls the PDF was never asked for, while the synchronisation still fetched
    // the video that is listed.
    QCOMPARE(m_server->count(kPdfFile), 0);
    QCOMPARE(m_server->count(kVideoFile), 1);
}

QTEST_MAIN(TestTutorialService)
#include "tst_tutorial_service.moc"
