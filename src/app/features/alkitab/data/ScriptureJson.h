#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <stdexcept>

/// A reply whose shape does not fit the record it should hold (a key of the
/// wrong kind, a list element that is not an object). The scripture and
/// archive clients turn it into their operation's generic text.
class ReplyShapeError : public std::runtime_error
{
public:
    explicit ReplyShapeError(const char *what)
        : std::runtime_error(what)
    {
    }
};

/// Readers of the scripture and archive records: each one takes the value
/// of one key and throws `ReplyShapeError` when it has the wrong kind.
namespace ScriptureJson {

/// An integral number; `fallback` when absent or null.
qint64 integer(const QJsonValue &value, qint64 fallback = 0);
/// True when the value is present and not null.
bool present(const QJsonValue &value);
/// The text form of any value; `fallback` when absent or null.
QString text(const QJsonValue &value, const QString &fallback = QString());
/// A list's elements as texts; empty when absent or null.
QStringList textList(const QJsonValue &value);
/// An object; empty when absent or null.
QJsonObject object(const QJsonValue &value);
/// A list of objects; throws when an element is not an object.
QList<QJsonObject> objects(const QJsonArray &list);

} // namespace ScriptureJson
