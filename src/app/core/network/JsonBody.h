#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <utility>

/// A JSON request body whose keys go out in the order they were added: the
/// service documents the key order of its bodies ("phone" before
/// "password"), and a plain JSON object would sort it away. Every request
/// body of the network layer is built with it.
///
/// A default-made body is no body at all (nothing is sent); adding a field,
/// or `JsonBody::object()`, makes it an object, possibly empty.
///
///     const JsonBody body { { "phone", phone }, { "password", password } };
///     body.toJson() == R"({"phone":"0812…","password":"…"})"
class JsonBody
{
public:
    using Field = std::pair<QString, QJsonValue>;

    JsonBody() = default;
    JsonBody(std::initializer_list<Field> fields);

    /// An object without fields: "{}".
    static JsonBody object();

    /// Appends a field, or replaces the value of a field of that name in its place.
    JsonBody &set(const QString &key, const QJsonValue &value);
    /// The same with an object whose own keys keep their order.
    JsonBody &set(const QString &key, const JsonBody &nested);

    bool isDefined() const { return m_defined; }
    bool isEmpty() const { return m_fields.isEmpty(); }
    QStringList keys() const;

    /// Compact JSON, keys in order; empty when the body is not defined.
    QByteArray toJson() const;

    /// Compact JSON of one value (text, number, flag, null, list or object).
    static QByteArray encode(const QJsonValue &value);

private:
    struct Entry
    {
        QString key;
        QByteArray encoded;
    };
    JsonBody &setEncoded(const QString &key, QByteArray encoded);

    QList<Entry> m_fields;
    bool m_defined = false;
};
