#pragma once

#include <QString>

#include <stdexcept>

/// Raised for an id that cannot stand as one path segment: empty, "." or
/// "..", which a URL resolves into another path whatever their encoding.
class InvalidPathSegment : public std::invalid_argument
{
public:
    explicit InvalidPathSegment(const QString &id);
};

/// How every client puts an id into a request path: percent-encoded as one
/// segment, so that an id from server data or user input never adds a
/// segment ("/"), starts a query ("?") or a fragment ("#"), or changes the
/// path in any other way.
namespace PathSegment {

/// The id percent-encoded (UTF-8; only letters, digits and "-._~" stay as
/// they are). Throws `InvalidPathSegment` for "", "." and "..".
QString encode(const QString &id);

} // namespace PathSegment
