/*
 * Keeps header fields in insertion order and finds them by a linear scan that ignores letter case.
 * Construction from a list and merging both go through set, so a name repeated in their input adds
 * at most one field, holding the last value.
 */
#include "HttpHeaders.h"

HttpHeaders::HttpHeaders(std::initializer_list<Field> fields)
{
    for (const Field &field : fields)
        set(field.first, field.second);
}

qsizetype HttpHeaders::indexOf(const QByteArray &name) const
{
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        if (m_fields.at(i).first.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QByteArray HttpHeaders::value(const QByteArray &name) const
{
    const qsizetype index = indexOf(name);
    return index < 0 ? QByteArray() : m_fields.at(index).second;
}

void HttpHeaders::set(const QByteArray &name, const QByteArray &value)
{
    const qsizetype index = indexOf(name);
    if (index < 0)
        m_fields.append({ name, value });
    else
        m_fields[index] = { name, value };
}

void HttpHeaders::remove(const QByteArray &name)
{
    // Takes out repeats that append let in as well, whereas set replaces only the first match.
    m_fields.removeIf([&name](const Field &field) { return field.first.compare(name, Qt::CaseInsensitive) == 0; });
}

void HttpHeaders::setAll(const HttpHeaders &other)
{
    for (const Field &field : other.m_fields)
        set(field.first, field.second);
}
