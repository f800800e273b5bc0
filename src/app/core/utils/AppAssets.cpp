#include "AppAssets.h"

#include "AppScope.h"

#include <Engine.h>

#include <QFileInfo>
#include <QImageReader>
#include <QQmlEngine>
#include <QQuickImageProvider>

#include <algorithm>
#include <utility>

namespace {

/// Reads "image://assets/<path>" from the assets folder.
class AssetPictureProvider : public QQuickImageProvider
{
public:
    explicit AssetPictureProvider(QString folder)
        : QQuickImageProvider(QQuickImageProvider::Image)
        , m_folder(std::move(folder))
    {
    }

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override
    {
        // Only files inside the folder.
        if (id.isEmpty() || id.startsWith(QLatin1Char('/')) || id.split(QLatin1Char('/')).contains(QStringLiteral("..")))
            return {};
        const QString file = m_folder + QLatin1Char('/') + id;
        // The suffix, in lower case, names the format, so "logo.PNG" is read as "png"; the content
        // is not probed for another one.
        QImageReader reader(file, QFileInfo(file).suffix().toLower().toLatin1());
        reader.setAutoDetectImageFormat(false);
        const QSize full = reader.size();
        if (size)
            *size = full;
        // A requested size bounds the picture, keeping its proportions; a
        // picture is never enlarged.
        if (full.isValid() && (requestedSize.width() > 0 || requestedSize.height() > 0)) {
            // The smaller ratio wins, so both bounds hold: 400x200 asked for at 100x100 takes
            // min(0.25, 0.5) and is read at 100x50. Starting from 1.0 is what rules out enlarging.
            double scale = 1.0;
            if (requestedSize.width() > 0)
                scale = std::min(scale, double(requestedSize.width()) / full.width());
            if (requestedSize.height() > 0)
                scale = std::min(scale, double(requestedSize.height()) / full.height());
            // A very flat picture could round to nothing: 1000x2 at width 100 gives a height of
            // 0.2, kept at 1.
            if (scale < 1.0)
                reader.setScaledSize(QSize(std::max(1, qRound(full.width() * scale)),
                                           std::max(1, qRound(full.height() * scale))));
        }
        return reader.read();
    }

private:
    QString m_folder;
};

} // namespace

QUrl AppAssets::url(const QString &path)
{
    AppScope *scope = AppScope::current();
    if (!scope || !scope->engine() || path.isEmpty())
        return {};
    const QString file = scope->engine()->project().assetsPath() + QLatin1Char('/') + path;
    return QFileInfo::exists(file) ? QUrl::fromLocalFile(file) : QUrl();
}

QUrl AppAssets::picture(const QString &path)
{
    const QUrl file = url(path);
    QQmlEngine *engine = qmlEngine(this);
    if (file.isEmpty() || !engine)
        return file;
    // Registered once per engine, which then owns the provider. A non-empty `file` means `url`
    // found a scope with an engine, so the chain below does not meet a null.
    if (!engine->imageProvider(QLatin1String(providerName))) {
        const QString folder = AppScope::current()->engine()->project().assetsPath();
        engine->addImageProvider(QLatin1String(providerName), new AssetPictureProvider(folder));
    }
    QUrl picture;
    picture.setScheme(QStringLiteral("image"));
    picture.setHost(QLatin1String(providerName));
    picture.setPath(QLatin1Char('/') + path);
    return picture;
}
