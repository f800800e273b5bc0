/*
 * Writes JSON objects by hand so that keys keep their insertion order. Each value is encoded to
 * bytes when it is set, and toJson only joins the stored pieces. A nested body is therefore taken
 * as it stands at that moment; later changes to it do not show.
 */
#include "JsonBody.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

JsonBody::JsonBody(std::initializer_list<Field> fields)
    : m_defined(true)
{
    for (const Field &field : fields)
        set(field.first, field.second);
}

JsonBody JsonBody::object()
{
    JsonBody body;
    body.m_defined = true;
    return body;
}

QByteArray JsonBody::encode(const QJsonValue &value)
{
    // Keys inside a plain QJsonObject follow that type's own order; only a nested JsonBody keeps
    // insertion order.
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    if (value.isUndefined())
        return QByteArrayLiteral("null");
    // A bare scalar: written inside a list, then the brackets are taken off.
    const QByteArray wrapped = QJsonDocument(QJsonArray { value }).toJson(QJsonDocument::Compact);
    // The number 5 is written as [5], and dropping the first and last byte leaves 5.
    return wrapped.mid(1, wrapped.size() - 2);
}

JsonBody &JsonBody::setEncoded(const QString &key, QByteArray encoded)
{
    m_defined = true;
    for (Entry &entry : m_fields) {
        if (entry.key == key) {
            entry.encoded = std::move(encoded);
            return *this;
        }
    }
    m_fields.append({ key, std::move(encoded) });
    return *this;
}

JsonBody &JsonBody::set(const QString &key, const QJsonValue &value)
{
    return setEncoded(key, encode(value));
}

JsonBody &JsonBody::set(const QString &key, const JsonBody &nested)
{
    // An undefined body encodes to no bytes, which would leave a key without a value and break the
    // JSON.
    return setEncoded(key, nested.isDefined() ? nested.toJson() : QByteArrayLiteral("null"));
}

QStringList JsonBody::keys() const
{
    QStringList keys;
    for (const Entry &entry : m_fields)
        keys.append(entry.key);
    return keys;
}

QByteArray JsonBody::toJson() const
{
    if (!m_defined)
        return {};
    QByteArray text = "{";
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        if (i > 0)
            text += ',';
        text += encode(QJsonValue(m_fields.at(i).key));
        text += ':';
        text += m_fields.at(i).encoded;
    }
    text += '}';
    return text;
}
