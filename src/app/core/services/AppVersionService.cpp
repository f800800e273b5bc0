#include "AppVersionService.h"

#include <optional>

namespace {

std::optional<QString> s_cachedVersion;
std::function<QCoro::Task<PackageInfo>()> s_source;

QCoro::Task<PackageInfo> buildPackageInfo()
{
    // The desktop build carries its version and build number from CMake,
    // the same figures as the host program's version block.
    co_return PackageInfo { QString::fromLatin1(ORVELIA_VERSION), QString::number(ORVELIA_BUILD_NUMBER) };
}

} // namespace

QCoro::Task<PackageInfo> AppVersionService::packageInfo()
{
    return s_source ? s_source() : buildPackageInfo();
}

QCoro::Task<QString> AppVersionService::currentVersion()
{
    // One co_return of a local: GCC 12 returned an empty text from an early
    // co_return of the cached value.
    QString version;
    if (s_cachedVersion) {
        version = *s_cachedVersion;
    } else {
        auto reading = packageInfo();
        const PackageInfo info = co_await reading;
        s_cachedVersion = info.version;
        version = info.version;
    }
    co_return version;
}

void AppVersionService::setPackageInfoSourceForTesting(std::function<QCoro::Task<PackageInfo>()> source)
{
    s_source = std::move(source);
    s_cachedVersion.reset();
}
