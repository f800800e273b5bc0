#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

/// The files shipped in the data folder's "assets" folder (pictures and the
/// like), by their path inside it. In QML: `AppAssets.url("images/logo.png")`.
class AppAssets : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    /// A local file URL; empty when the file is missing (a picture then
    /// shows its fallback instead of failing to load) or when the app runs
    /// without an engine.
    Q_INVOKABLE static QUrl url(const QString &path);
};
