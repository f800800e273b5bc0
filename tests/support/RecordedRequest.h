#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrlQuery>

/// One request as a LoopbackServer saw it, kept for the test to inspect afterwards.
struct RecordedRequest
{
    QByteArray method;   // upper case, e.g. "POST"
    QString path;        // without the query string
    QString encodedPath; // the same as it came over the wire, percent-encoded
    QUrlQuery query;
    QMap<QByteArray, QByteArray> headers; // names in lower case; repeated fields joined with ", "
    QByteArray body;

    // Case-insensitive look-up, so tests can write the name as the client code does.
    QByteArray header(const QByteArray &name) const { return headers.value(name.toLower()); }

    // The body parsed as JSON; undefined when it is not JSON.
    QJsonValue json() const;
    // The keys of a JSON object body in the order they were sent (a parsed
    // object sorts them); empty when the body is not an object.
    QStringList jsonKeys() const;
};
