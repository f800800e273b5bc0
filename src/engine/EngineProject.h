#pragma once

#include "EngineExport.h"
#include "capi/orvelia_engine.h"

#include <QByteArray>
#include <QList>
#include <QString>

/// Where the application lies and how it is started: built by the host from
/// one data folder and handed to the engine, which keeps its own copy.
class ENGINE_EXPORT EngineProject
{
public:
    /// Name of the folder, inside the data folder, that holds the assets.
    static constexpr auto assetsFolderName = ORVELIA_DATA_ASSETS_FOLDER;
    /// File name of the application library inside the data folder.
    static constexpr auto applicationLibraryName = ORVELIA_DATA_APPLICATION_LIBRARY;
    /// Symbol called when the entry-point name is left empty.
    static constexpr auto defaultEntryPoint = ORVELIA_DEFAULT_ENTRY_POINT;

    explicit EngineProject(const QString &dataFolder);
    /// A project whose files lie where the host says; the data folder is the
    /// application library's folder.
    EngineProject(const QString &assetsPath, const QString &icuDataPath, const QString &applicationLibraryPath);

    QString dataFolder() const { return m_dataFolder; }
    QString assetsPath() const { return m_assetsPath; }
    QString icuDataPath() const { return m_icuDataPath; }
    QString applicationLibraryPath() const { return m_applicationLibraryPath; }

    /// Empty selects `defaultEntryPoint`.
    QByteArray entryPoint() const { return m_entryPoint; }
    void setEntryPoint(const QByteArray &name) { m_entryPoint = name; }

    /// The command-line arguments after the program name, UTF-8 encoded.
    QList<QByteArray> entryPointArguments() const { return m_arguments; }
    void setEntryPointArguments(const QList<QByteArray> &arguments) { m_arguments = arguments; }

private:
    QString m_dataFolder;
    QString m_assetsPath;
    QString m_icuDataPath;
    QString m_applicationLibraryPath;
    QByteArray m_entryPoint;
    QList<QByteArray> m_arguments;
};
