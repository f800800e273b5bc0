/*
 * Draws an emoji as a greyscale picture for QML and builds the URL that asks for it. The URL from
 * greyEmojiUrl carries the emoji percent-encoded; the provider decodes it, has renderEmoji draw it
 * in colour and passes the result through greyscale. installGreyEmojiProvider must have run on the
 * engine before such a URL can load.
 */
#include "MemberStatisticsEmoji.h"

#include <QFont>
#include <QPainter>
#include <QQmlEngine>
#include <QQuickImageProvider>

#include <algorithm>
#include <cmath>

namespace member_statistics {

namespace {

constexpr int kDefaultPixels = 64;

/// "image://member-statistics-grey/<percent-encoded emoji>".
class GreyEmojiProvider : public QQuickImageProvider
{
public:
    GreyEmojiProvider()
        : QQuickImageProvider(QQuickImageProvider::Image)
    {
    }

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override
    {
        const QString emoji = QUrl::fromPercentEncoding(id.toUtf8());
        // The longer side sets the square, so 24 × 32 gives 32. A request without a size takes the
        // default, and 2000 is cut to 512 to bound the memory used.
        int pixels = std::max(requestedSize.width(), requestedSize.height());
        if (pixels <= 0)
            pixels = kDefaultPixels;
        pixels = std::min(pixels, 512);
        const QImage image = greyscale(renderEmoji(emoji, pixels));
        if (size)
            *size = image.size();
        return image;
    }
};

} // namespace

QImage greyscale(const QImage &image)
{
    // The conversion undoes premultiplied alpha, so the weights apply to the full colour, not one
    // darkened by transparency. Opaque pure red gives 0.2126 × 255 = 54.2, hence 54 in each
    // channel.
    QImage grey = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const QRgb pixel = line[x];
            const double luminance = 0.2126 * qRed(pixel) + 0.7152 * qGreen(pixel) + 0.0722 * qBlue(pixel);
            const int value = std::clamp(int(std::lround(luminance)), 0, 255);
            line[x] = qRgba(value, value, value, qAlpha(pixel));
        }
    }
    return grey;
}

QImage renderEmoji(const QString &emoji, int pixelSize)
{
    QImage image(pixelSize, pixelSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("Noto Color Emoji"));
    // The glyph's line box is taller than the emoji itself.
    font.setPixelSize(std::max(1, int(pixelSize * 0.8)));
    painter.setFont(font);
    painter.drawText(QRect(0, 0, pixelSize, pixelSize), Qt::AlignCenter, emoji);
    painter.end();
    return image;
}

void installGreyEmojiProvider(QQmlEngine *engine)
{
    // The engine takes ownership of the provider.
    if (engine && !engine->imageProvider(QLatin1String(greyEmojiProvider)))
        engine->addImageProvider(QLatin1String(greyEmojiProvider), new GreyEmojiProvider);
}

QUrl greyEmojiUrl(const QString &emoji)
{
    QUrl url;
    url.setScheme(QStringLiteral("image"));
    url.setHost(QLatin1String(greyEmojiProvider));
    // Tolerant mode keeps the percent signs as escapes; the default decoded mode would encode them
    // a second time.
    url.setPath(QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(emoji)), QUrl::TolerantMode);
    return url;
}

} // namespace member_statistics
