/*
 * Finds the folder the app library was loaded from, once per run, and gives the QML engine its
 * import paths.
 */
#include "AppLibrary.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QQmlEngine>

#if defined(Q_OS_UNIX)
#include <dlfcn.h>
#endif

namespace AppLibrary {

QString folder()
{
    static const QString path = [] {
#if defined(Q_OS_UNIX)
        Dl_info info;
        // Looks up this function's own address, so the answer is the binary holding this code, not
        // necessarily the executable.
        if (dladdr(reinterpret_cast<void *>(&folder), &info) && info.dli_fname)
            return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
#endif
        return QCoreApplication::applicationDirPath() + QStringLiteral("/data");
    }();
    return path;
}

void addImportPaths(QQmlEngine *qml)
{
    qml->addImportPath(QStringLiteral("qrc:/"));
    qml->addImportPath(folder() + QStringLiteral("/qml"));
}

} // namespace AppLibrary
