#pragma once

#include <QJsonObject>
#include <QMap>
#include <QString>

#include <optional>

/// The tutorials the stand-in offers: a PDF guide and a short video, each
/// with a version that a stand-in control call bumps, so that clients see
/// a new file to fetch.
class DemoTutorials
{
public:
    struct Tutorial
    {
        QString version;
        QString filePath;
        QByteArray contentType;
        bool listed = true;
    };

    DemoTutorials();

    /// The manifest's "data": each listed type to {"version", "size"}.
    QJsonObject manifest() const;
    /// The tutorial of "video" or "pdf"; nothing for another name.
    std::optional<Tutorial> tutorial(const QString &type) const;
    /// Sets the version, or raises a numeric one by one when `version` is
    /// empty; a withdrawn type is listed again. False for an unknown type.
    bool bump(const QString &type, const QString &version = {});
    /// Takes a type out of the manifest until it is bumped again.
    bool withdraw(const QString &type);

    /// The files served: the video kept with the demo data and the PDF
    /// written at build time.
    static QString defaultVideoPath();
    static QString defaultPdfPath();

private:
    QMap<QString, Tutorial> m_tutorials;
};
