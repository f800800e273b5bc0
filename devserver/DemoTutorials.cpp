/*
 * Holds the tutorial entries in a map filled by the constructor, which the other methods look up
 * by type name. The manifest is built afresh from that map on each call, so a bump or withdrawal
 * shows in the next one. Unknown names are reported back and add no entry.
 */
#include "DemoTutorials.h"

#include <QFileInfo>

DemoTutorials::DemoTutorials()
{
    m_tutorials.insert(QStringLiteral("video"),
                       Tutorial { QStringLiteral("1"), defaultVideoPath(), QByteArrayLiteral("video/mp4"), true });
    m_tutorials.insert(QStringLiteral("pdf"),
                       Tutorial { QStringLiteral("1"), defaultPdfPath(), QByteArrayLiteral("application/pdf"), true });
}

QString DemoTutorials::defaultVideoPath()
{
    return QStringLiteral(ORVELIA_DEVSERVER_TUTORIAL_VIDEO);
}

QString DemoTutorials::defaultPdfPath()
{
    return QStringLiteral(ORVELIA_DEVSERVER_TUTORIAL_PDF);
}

QJsonObject DemoTutorials::manifest() const
{
    QJsonObject data;
    for (auto it = m_tutorials.cbegin(); it != m_tutorials.cend(); ++it) {
        if (!it->listed)
            continue;
        // The size is read from disk at each call, and a file that does not exist counts as 0
        // bytes.
        data.insert(it.key(), QJsonObject { { QStringLiteral("version"), it->version },
                                            { QStringLiteral("size"), QFileInfo(it->filePath).size() } });
    }
    return data;
}

std::optional<DemoTutorials::Tutorial> DemoTutorials::tutorial(const QString &type) const
{
    const auto found = m_tutorials.constFind(type);
    if (found == m_tutorials.cend())
        return std::nullopt;
    return *found;
}

bool DemoTutorials::bump(const QString &type, const QString &version)
{
    const auto found = m_tutorials.find(type);
    if (found == m_tutorials.end())
        return false;
    if (!version.isEmpty()) {
        found->version = version;
    } else {
        bool numeric = false;
        const qlonglong current = found->version.toLongLong(&numeric);
        // "1" becomes "2"; a version that is not a whole number gets a suffix, so "1.2" becomes
        // "1.2.1".
        found->version = numeric ? QString::number(current + 1) : found->version + QStringLiteral(".1");
    }
    found->listed = true;
    return true;
}

bool DemoTutorials::withdraw(const QString &type)
{
    const auto found = m_tutorials.find(type);
    if (found == m_tutorials.end())
        return false;
    // The entry stays in the map, so tutorial() still finds it and a later bump continues from its
    // version.
    found->listed = false;
    return true;
}
