/*
 * Works out where the assets, ICU data and application library lie, from one data folder or from
 * three separate paths.
 */
#include "EngineProject.h"

#include <QFileInfo>

EngineProject::EngineProject(const QString &dataFolder)
    : m_dataFolder(dataFolder)
    , m_assetsPath(dataFolder + QLatin1Char('/') + QLatin1String(assetsFolderName))
    , m_icuDataPath(dataFolder + QLatin1Char('/') + QLatin1String(ORVELIA_DATA_ICU_FILE))
    , m_applicationLibraryPath(dataFolder + QLatin1Char('/') + QLatin1String(applicationLibraryName))
{
}

// The data folder follows from the library's path: "/opt/app/lib.so" gives "/opt/app", a bare file
// name gives ".".
EngineProject::EngineProject(const QString &assetsPath, const QString &icuDataPath,
                             const QString &applicationLibraryPath)
    : m_dataFolder(QFileInfo(applicationLibraryPath).path())
    , m_assetsPath(assetsPath)
    , m_icuDataPath(icuDataPath)
    , m_applicationLibraryPath(applicationLibraryPath)
{
}
