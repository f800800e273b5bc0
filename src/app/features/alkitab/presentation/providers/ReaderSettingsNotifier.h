#pragma once

#include "ReaderSettings.h"
#include "core/theme/AppFonts.h"
#include "core/utils/AppScope.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

/// The reader settings in force, kept in the preference store under
/// "alkitab_reader_settings" so that they survive restarts. Until a stored
/// record has been read (at creation), the defaults hold; an unreadable
/// record keeps them silently. App-wide holder (`readerSettingsProvider`).
class ReaderSettingsNotifier : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    ORVELIA_APP_HOLDER(ReaderSettingsNotifier)
    Q_PROPERTY(QString readingMode READ readingMode NOTIFY settingsChanged)
    Q_PROPERTY(double fontSize READ fontSize NOTIFY settingsChanged)
    Q_PROPERTY(QString fontFamily READ fontFamily NOTIFY settingsChanged)
    Q_PROPERTY(QColor fontColor READ fontColor NOTIFY settingsChanged)
public:
    static inline const QString settingsKey = QStringLiteral("alkitab_reader_settings");

    explicit ReaderSettingsNotifier(QObject *parent);

    const ReaderSettings &settings() const { return m_settings; }
    QString readingMode() const { return m_settings.readingMode; }
    double fontSize() const { return m_settings.fontSize; }
    /// The verses' family, made ready when first read.
    QString fontFamily() const { return AppFonts::use(m_settings.fontFamily); }
    QColor fontColor() const { return QColor::fromRgba(m_settings.fontColor); }

    /// Puts `settings` in force at once, then stores them; a failed store
    /// leaves them in force for this run only.
    void saveSettings(const ReaderSettings &settings);

    /// The stored record, or the defaults when none is stored or it cannot be read.
    static ReaderSettings loadStored();

Q_SIGNALS:
    void settingsChanged();

private:
    ReaderSettings m_settings;
};
