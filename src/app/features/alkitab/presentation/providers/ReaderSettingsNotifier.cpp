/*
 * Holds the settings in force, read once at creation from JSON text in QSettings and written back
 * on each save.
 */
#include "ReaderSettingsNotifier.h"

#include <QDebug>
#include <QJsonDocument>
#include <QSettings>

#include <exception>

ReaderSettingsNotifier::ReaderSettingsNotifier(QObject *parent)
    : QObject(parent)
    , m_settings(loadStored())
{
}

ReaderSettings ReaderSettingsNotifier::loadStored()
{
    QSettings store;
    if (store.status() != QSettings::NoError)
        return ReaderSettings::defaults();
    const QVariant stored = store.value(settingsKey);
    if (!stored.isValid())
        return ReaderSettings::defaults();
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(stored.toString().toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return ReaderSettings::defaults();
    try {
        return ReaderSettings::fromJson(document.object());
    } catch (const std::exception &) {
        return ReaderSettings::defaults();
    }
}

void ReaderSettingsNotifier::saveSettings(const ReaderSettings &settings)
{
    // Equal settings send no signal but are still written below, so saving again can make up for a
    // store that failed before.
    if (!(settings == m_settings)) {
        m_settings = settings;
        Q_EMIT settingsChanged();
    }
    QSettings store;
    store.setValue(settingsKey, QString::fromUtf8(settings.toJsonText()));
    // QSettings may delay its writing; syncing first makes the status below tell of this save.
    store.sync();
    if (store.status() != QSettings::NoError)
        qWarning().noquote() << "[Alkitab] The reader settings could not be stored; they apply to this run only.";
}
