#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

/// Turns the pictures a user picked into files ready to send: each is read
/// (turned upright by its orientation tag), scaled down to `maxWidth` when
/// wider, and written anew as JPEG at `quality` into the app's cache, under
/// its own name with a ".jpg" ending and a random part. A file that is not a
/// picture the app can read (an empty file, a text named ".png") is left
/// out, with `notPictureText` shown: nothing of it is sent.
class ImagePicker : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int maxWidth READ maxWidth WRITE setMaxWidth NOTIFY settingsChanged)
    Q_PROPERTY(int quality READ quality WRITE setQuality NOTIFY settingsChanged)
    /// Where the file dialog opens: the user's pictures folder.
    Q_PROPERTY(QUrl picturesFolder READ picturesFolder CONSTANT)
public:
    static constexpr int defaultMaxWidth = 1280;
    static constexpr int defaultQuality = 75;
    static constexpr auto notPictureText = "File yang dipilih bukan gambar. Pilih file gambar seperti JPG atau PNG.";

    explicit ImagePicker(QObject *parent = nullptr);

    int maxWidth() const { return m_maxWidth; }
    void setMaxWidth(int width);
    int quality() const { return m_quality; }
    void setQuality(int quality);
    QUrl picturesFolder() const;

    /// The files to send for the picked ones, in the same order; those that
    /// are no picture are left out, and `notPictureText` is shown.
    Q_INVOKABLE QStringList prepare(const QList<QUrl> &picked) const;

    /// One picture scaled and re-encoded into `folder`: at most `maxWidth`
    /// wide and, when `maxHeight` is above 0, at most that high, its sides
    /// kept in proportion. The path of the new file; `path` itself when the
    /// new file cannot be written; empty when `path` cannot be read as a
    /// picture.
    static QString prepareFile(const QString &path, int maxWidth, int quality, const QString &folder,
                               int maxHeight = 0);
    /// The cache folder the prepared files go to; files older than a day
    /// are removed from it as new ones are made.
    static QString cacheFolder();

Q_SIGNALS:
    void settingsChanged();

private:
    int m_maxWidth = defaultMaxWidth;
    int m_quality = defaultQuality;
};
