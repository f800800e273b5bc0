#include "core/services/AppVersionService.h"

#include <QCoroTask>
#include <QTest>

#include <stdexcept>

namespace {

// The failure is caught inside a coroutine: waiting on a task that throws
// does not return in this QCoro version.
QCoro::Task<QString> versionOrFailure()
{
    try {
        auto reading = AppVersionService::currentVersion();
        co_return co_await reading;
    } catch (const std::exception &error) {
        co_return QString::fromLatin1("failed: ") + QString::fromUtf8(error.what());
    }
}

} // namespace

/// The version name that requests declare in "X-App-Version".
class TestAppVersion : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup();

    void versionIsTheBareReleaseName();
    void readOnceAndReadAgainAfterAFailure();
};

void TestAppVersion::cleanup()
{
    AppVersionService::setPackageInfoSourceForTesting({});
}

void TestAppVersion::versionIsTheBareReleaseName()
{
    // Release 1.4.0+22: the name without the build number or a "v".
    QCOMPARE(QCoro::waitFor(AppVersionService::currentVersion()), QStringLiteral("1.4.0"));
    const PackageInfo info = QCoro::waitFor(AppVersionService::packageInfo());
    QCOMPARE(info.version, QStringLiteral("1.4.0"));
    QCOMPARE(info.buildNumber, QStringLiteral("22"));
}

void TestAppVersion::readOnceAndReadAgainAfterAFailure()
{
    int reads = 0;
    AppVersionService::setPackageInfoSourceForTesting([&reads]() -> QCoro::Task<PackageInfo> {
        ++reads;
        if (reads == 1)
            throw std::runtime_error("package information unavailable");
        co_return PackageInfo { QStringLiteral("2.0.1"), QStringLiteral("40") };
    });

    QCOMPARE(QCoro::waitFor(versionOrFailure()), QStringLiteral("failed: package information unavailable"));
    QCOMPARE(QCoro::waitFor(versionOrFailure()), QStringLiteral("2.0.1"));
    QCOMPARE(QCoro::waitFor(versionOrFailure()), QStringLiteral("2.0.1"));
    QCOMPARE(reads, 2);
}

QTEST_GUILESS_MAIN(TestAppVersion)
#include "tst_app_version.moc"
