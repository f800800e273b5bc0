#pragma once

#include <QByteArray>
#include <QList>

#include <initializer_list>
#include <utility>

/// An ordered list of HTTP header fields whose names compare without regard
/// to case, as HTTP has them: setting "accept" replaces an "Accept" already
/// there.
class HttpHeaders
{
public:
    using Field = std::pair<QByteArray, QByteArray>;

    HttpHeaders() = default;
    HttpHeaders(std::initializer_list<Field> fields);

    bool contains(const QByteArray &name) const { return indexOf(name) >= 0; }
    /// The value of the first field of that name; empty when there is none.
    QByteArray value(const QByteArray &name) const;
    /// Replaces the field of that name (keeping its place) or appends it.
    void set(const QByteArray &name, const QByteArray &value);
    void remove(const QByteArray &name);
    /// Sets every field of `other` over these.
    void setAll(const HttpHeaders &other);
    void append(const QByteArray &name, const QByteArray &value) { m_fields.append({ name, value }); }

    const QList<Field> &fields() const { return m_fields; }
    bool isEmpty() const { return m_fields.isEmpty(); }
    qsizetype size() const { return m_fields.size(); }

private:
    qsizetype indexOf(const QByteArray &name) const;

    QList<Field> m_fields;
};
