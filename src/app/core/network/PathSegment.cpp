/*
 * Turns an id such as "a/b" into "a%2Fb"; percent-encoding leaves dots alone, so "." and ".." are
 * refused beforehand.
 */
#include "PathSegment.h"

#include <QUrl>

InvalidPathSegment::InvalidPathSegment(const QString &id)
    : std::invalid_argument("not a path segment: \"" + id.toStdString() + '"')
{
}

QString PathSegment::encode(const QString &id)
{
    if (id.isEmpty() || id == QLatin1String(".") || id == QLatin1String(".."))
        throw InvalidPathSegment(id);
    return QString::fromLatin1(QUrl::toPercentEncoding(id));
}
