/*
 * Re-encodes picked pictures as JPEG files in a cache folder and returns their paths. A call to
 * prepare() first clears old files from that folder, then passes the picks one by one through
 * prepareFile(), which decodes, shrinks, flattens and saves. An empty result marks an unreadable
 * picture, whereas a failed save hands back the source path, so callers may receive a file that
 * was neither scaled nor converted.
 */
#include "ImagePicker.h"

#include "ScreenMessages.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// Deletes files last modified more than a day ago. Newer ones stay because paths returned by
// earlier calls may still be in use; subfolders are not touched.
void removeStaleFiles(const QString &folder)
{
    const QDateTime limit = QDateTime::currentDateTimeUtc().addDays(-1);
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files);
    for (const QFileInfo &file : files) {
        if (file.lastModified().toUTC() < limit)
            QFile::remove(file.absoluteFilePath());
    }
}

} // namespace

ImagePicker::ImagePicker(QObject *parent)
    : QObject(parent)
{
}

void ImagePicker::setMaxWidth(int width)
{
    if (width == m_maxWidth || width <= 0)
        return;
    m_maxWidth = width;
    Q_EMIT settingsChanged();
}

void ImagePicker::setQuality(int quality)
{
    if (quality == m_quality || quality < 0 || quality > 100)
        return;
    m_quality = quality;
    Q_EMIT settingsChanged();
}

QUrl ImagePicker::picturesFolder() const
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return QUrl::fromLocalFile(QDir(folder).exists() ? folder : QDir::homePath());
}

QString ImagePicker::cacheFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).filePath(QStringLiteral("picked-images"));
}

QStringList ImagePicker::prepare(const QList<QUrl> &picked) const
{
    const QString folder = cacheFolder();
    if (QDir().mkpath(folder))
        removeStaleFiles(folder);
    QStringList paths;
    bool refused = false;
    for (const QUrl &url : picked) {
        // toLocalFile() is empty for a URL that is not a local file, so such a URL is passed on as
        // its full string.
        const QString path = url.isLocalFile() ? url.toLocalFile() : url.toString();
        if (path.isEmpty())
            continue;
        const QString prepared = prepareFile(path, m_maxWidth, m_quality, folder);
        if (prepared.isEmpty())
            refused = true;
        else
            paths.append(prepared);
    }
    // One message covers the whole batch, however many files were refused.
    if (refused)
        ScreenMessages::error(QString::fromUtf8(notPictureText));
    return paths;
}

QString ImagePicker::prepareFile(const QString &path, int maxWidth, int quality, const QString &folder, int maxHeight)
{
    QImageReader reader(path);
    // The orientation is applied while reading, so the width and height below are those of the
    // upright picture.
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull())
        return QString();
    // A side without a limit is bounded by its own size. A 4000 by 3000 picture with maxWidth 1280
    // and no height limit gets bounds of 1280 by 3000 and becomes 1280 by 960. The check below
    // keeps small pictures from being enlarged.
    const QSize bounds(maxWidth > 0 ? maxWidth : image.width(), maxHeight > 0 ? maxHeight : image.height());
    if (image.width() > bounds.width() || image.height() > bounds.height())
        image = image.scaled(bounds, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (image.hasAlphaChannel()) {
        // JPEG has no transparency: see-through parts become white.
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
        painter.end();
        image = flat;
    }

    QString base = QFileInfo(path).completeBaseName();
    // A name such as ".png" has nothing before its last dot.
    if (base.isEmpty())
        base = QStringLiteral("gambar");
    const QString name = QStringLiteral("%1-%2.jpg").arg(base).arg(QRandomGenerator::global()->generate(), 8, 16,
                                                                    QLatin1Char('0'));
    QDir().mkpath(folder);
    // QSaveFile puts the file under its final name only on commit(), so a failed write leaves no
    // partial picture there.
    QSaveFile file(QDir(folder).filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        return path;
    QImageWriter writer(&file, "jpeg");
    writer.setQuality(quality);
    if (!writer.write(image) || !file.commit())
        return path;
    return file.fileName();
}
