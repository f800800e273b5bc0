#pragma once

#include <QCoroTask>
#include <QString>

#include <functional>

/// What the platform reports about the installed application.
struct PackageInfo
{
    /// "1.4.0" for the release 1.4.0+22.
    QString version;
    /// "22" for the release 1.4.0+22.
    QString buildNumber;
};

/// The application's version name, for the requests that must declare it
/// ("X-App-Version"). Read once from the package information and kept for
/// the life of the process; a failed read is not kept, so the next call
/// tries again. Static members only.
class AppVersionService
{
public:
    AppVersionService() = delete;

    /// The bare version name: no build number, no prefix.
    static QCoro::Task<QString> currentVersion();

    /// The package information as the platform gives it, read anew on each
    /// call. Throws when it cannot be read.
    static QCoro::Task<PackageInfo> packageInfo();

    /// Replaces the platform's package information (tests) and forgets the
    /// cached version; an empty function restores the platform.
    static void setPackageInfoSourceForTesting(std::function<QCoro::Task<PackageInfo>()> source);
};
