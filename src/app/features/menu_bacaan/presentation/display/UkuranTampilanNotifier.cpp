/*
 * Keeps the chosen card size in memory and in QSettings. Construction queues one read of the
 * store, setUkuran applies and writes a choice, and both pass their value through fromStored, so
 * no index outside 0 to 2 reaches m_ukuran. The m_chosen flag settles which of the two wins when a
 * choice comes before the queued read.
 */
#include "UkuranTampilanNotifier.h"

#include <QDebug>
#include <QMetaType>
#include <QSettings>

#include <cmath>

UkuranTampilanNotifier::UkuranTampilanNotifier(QObject *parent)
    : QObject(parent)
{
    // Read on the next turn of the event loop: the page that made the
    // notifier is built with small cards first, then the stored size.
    QMetaObject::invokeMethod(this, &UkuranTampilanNotifier::loadFromPrefs, Qt::QueuedConnection);
}

QVariantList UkuranTampilanNotifier::options() const
{
    const auto option = [](const char *label, UkuranTampilan value) {
        return QVariantMap { { QStringLiteral("label"), QString::fromUtf8(label) },
                             { QStringLiteral("value"), int(value) } };
    };
    return { option("Kecil (Default)", kecil), option("Sedang", sedang), option("Besar", besar) };
}

std::optional<UkuranTampilanNotifier::UkuranTampilan> UkuranTampilanNotifier::fromStored(const QVariant &stored)
{
    qint64 index = -1;
    switch (stored.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        index = stored.toLongLong();
        break;
    case QMetaType::Double: {
        const double number = stored.toDouble();
        // A fraction is turned down instead of rounded: 1.0 gives sedang, 1.5 gives no size.
        if (std::trunc(number) != number)
            return std::nullopt;
        index = qint64(number);
        break;
    }
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        // The store keeps integers as text in its file.
        bool ok = false;
        index = stored.toString().toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        break;
    }
    // A key that was never stored comes as an invalid QVariant and ends here, which leaves the
    // small size in force.
    default:
        return std::nullopt;
    }
    if (index < kecil || index > besar)
        return std::nullopt;
    return UkuranTampilan(index);
}

void UkuranTampilanNotifier::loadFromPrefs()
{
    // A choice made meanwhile is newer than anything stored.
    if (!m_chosen) {
        QSettings store;
        const std::optional<UkuranTampilan> stored
                = store.status() == QSettings::NoError ? fromStored(store.value(prefKey)) : std::nullopt;
        if (stored && *stored != m_ukuran) {
            m_ukuran = *stored;
            Q_EMIT ukuranChanged();
        }
    }
    Q_EMIT loaded();
}

void UkuranTampilanNotifier::setUkuran(int ukuran)
{
    const std::optional<UkuranTampilan> value = fromStored(ukuran);
    if (!value)
        return;
    // Set even when the size stays the same: picking kecil before the queued read must still keep
    // a stored 2 from replacing it.
    m_chosen = true;
    if (*value != m_ukuran) {
        m_ukuran = *value;
        Q_EMIT ukuranChanged();
    }
    QSettings store;
    store.setValue(prefKey, int(*value));
    // setValue only caches the change; the sync writes it out, so that the status below tells
    // about this write.
    store.sync();
    if (store.status() != QSettings::NoError)
        qWarning().noquote() << "[MenuBacaan] The card size could not be stored; it applies to this run only.";
}
