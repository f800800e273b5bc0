#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

/// Which profile pictures the round avatar loads: only a web address
/// (http or https, with a host). Anything else (a path, a file, a data or
/// other scheme, a malformed text, nothing) gives no address, and the
/// avatar shows the initials.
class AvatarPicture : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    /// The address to load for `picture`; empty for none.
    static QUrl urlOf(const QString &picture);
    Q_INVOKABLE QUrl url(const QString &picture) const { return urlOf(picture); }
    /// The same address as text; empty for none.
    Q_INVOKABLE QString address(const QString &picture) const { return urlOf(picture).toString(); }
};
