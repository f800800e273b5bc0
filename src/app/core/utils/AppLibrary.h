#pragma once

#include <QString>

class QQmlEngine;

/// Where the app library lies, and the QML modules shipped beside it.
namespace AppLibrary {

/// The folder of the app library (the data folder): its fonts and the
/// modules loaded on first use lie there.
QString folder();

/// Lets `qml` find the app's modules: the one built into the library and
/// those in the library's "qml" folder, whose plug-ins load the first time a
/// page imports them.
void addImportPaths(QQmlEngine *qml);

} // namespace AppLibrary
