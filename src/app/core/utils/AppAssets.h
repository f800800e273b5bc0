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

    /// A picture of the assets folder for an Image's source, empty when the
    /// file is missing. It is decoded by the reader its file name names
    /// only: given a file URL, the image reader first loads every decoder
    /// plug-in installed, with their libraries, to ask whether one of them
    /// claims the file.
    Q_INVOKABLE QUrl picture(const QString &path);

    /// The image provider's name in `picture` URLs.
    static constexpr auto providerName = "assets";
};
