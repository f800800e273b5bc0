/*
 * Checks length before the match, so "abc" against "abd" reports only the length; size() counts
 * UTF-16 units.
 */
#include "PasswordRules.h"

QString PasswordRules::problem(const QString &password, const QString &confirmation)
{
    if (password.size() < minimumLength)
        return QStringLiteral("Password minimal harus 6 karakter.");
    if (password != confirmation)
        return QStringLiteral("Password dan konfirmasi password tidak cocok.");
    return {};
}
