#include "JoinCodeApi.h"

#include <QRegularExpression>

std::optional<QString> JoinCodeApi::parse(const QString &text)
{
    static const QRegularExpression linkTail(QStringLiteral("(?:join/|/j/)([A-Za-z0-9-]{8,9})\\s*$"));
    static const QRegularExpression notAlphanumeric(QStringLiteral("[^A-Za-z0-9]"));

    const QString trimmed = text.trimmed();
    const QRegularExpressionMatch match = linkTail.match(trimmed);
    QString code = match.hasMatch() ? match.captured(1) : trimmed;
    code.remove(notAlphanumeric);
    code = code.toUpper();
    if (code.size() != 8)
        return std::nullopt;
    return code;
}
