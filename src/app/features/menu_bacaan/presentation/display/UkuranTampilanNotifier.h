#pragma once

#include "core/utils/AppScope.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

/// How large the reading menu's cards are drawn: small, medium or large.
/// One choice for the whole app, kept in the preference store under
/// "ukuran_tampilan_pref" as the size's index so that it survives restarts.
///
/// It starts small and reads the stored index right after it was made,
/// without holding up whoever made it; a stored index from 0 to 2 then
/// applies, anything else is ignored. A choice applies at once and is
/// written straight after; a choice made before the stored index was read
/// wins over it. App-wide holder (`ukuranTampilanProvider`).
class UkuranTampilanNotifier : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    ORVELIA_APP_HOLDER(UkuranTampilanNotifier)
    /// The size in use, a `UkuranTampilan`.
    Q_PROPERTY(int ukuran READ ukuran NOTIFY ukuranChanged)
    /// The settings page's choices in order: "label" and "value".
    Q_PROPERTY(QVariantList options READ options CONSTANT)
public:
    /// The sizes; the index is what is stored.
    enum UkuranTampilan { kecil = 0, sedang = 1, besar = 2 };
    Q_ENUM(UkuranTampilan)

    static inline const QString prefKey = QStringLiteral("ukuran_tampilan_pref");

    // No default for the parent: Qt 6.4 would build the QML singleton
    // itself, outside the scope.
    explicit UkuranTampilanNotifier(QObject *parent);

    int ukuran() const { return m_ukuran; }
    QVariantList options() const;

    /// Puts `ukuran` in force at once, then stores its index. A value that
    /// is no size does nothing; a failed write is logged only, the size
    /// stays in force for this run.
    Q_INVOKABLE void setUkuran(int ukuran);

    /// The size a stored preference names: an integer (or its text, as the
    /// store gives it back after a restart) from 0 to 2; none for anything else.
    static std::optional<UkuranTampilan> fromStored(const QVariant &stored);

Q_SIGNALS:
    void ukuranChanged();
    /// The stored index has been read (whatever it held).
    void loaded();

private:
    void loadFromPrefs();

    UkuranTampilan m_ukuran = kecil;
    bool m_chosen = false;
};
