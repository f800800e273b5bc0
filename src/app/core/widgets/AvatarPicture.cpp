/*
 * Trims the text and parses it strictly, so malformed addresses are refused rather than repaired,
 * then checks host and scheme before returning the URL.
 */
#include "AvatarPicture.h"

QUrl AvatarPicture::urlOf(const QString &picture)
{
    const QString text = picture.trimmed();
    if (text.isEmpty())
        return {};
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme(); // QUrl keeps schemes in lower case
    if (!url.isValid() || url.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    return url;
}
