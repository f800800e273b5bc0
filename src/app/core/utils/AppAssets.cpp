#include "AppAssets.h"

#include "AppScope.h"

#include <Engine.h>

#include <QFileInfo>

QUrl AppAssets::url(const QString &path)
{
    AppScope *scope = AppScope::current();
    if (!scope || !scope->engine() || path.isEmpty())
        return {};
    const QString file = scope->engine()->project().assetsPath() + QLatin1Char('/') + path;
    return QFileInfo::exists(file) ? QUrl::fromLocalFile(file) : QUrl();
}
