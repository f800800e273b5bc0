#include "EngineProject.h"

EngineProject::EngineProject(const QString &dataFolder)
    : m_dataFolder(dataFolder)
    , m_assetsPath(dataFolder + QLatin1Char('/') + QLatin1String(assetsFolderName))
    , m_applicationLibraryPath(dataFolder + QLatin1Char('/') + QLatin1String(applicationLibraryName))
{
}
