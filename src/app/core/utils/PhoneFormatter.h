#pragma once

#include <QString>

/// Phone numbers in the form the service expects: digits only, with the
/// Indonesian country prefix 62 ("0812…" and "812…" both become "62812…").
class PhoneFormatter
{
public:
    PhoneFormatter() = delete;

    /// An input without digits gives the empty text.
    static QString format(const QString &phone);
};
