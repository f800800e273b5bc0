/*
 * Holds the chosen theme mode, announces changes and stores the choice under a text name.
 * `loadSavedThemeMode` reads that name back through `parse`, while a new notifier takes its first
 * value from the current `AppScope`, not from the settings. The static helpers map a mode to its
 * successor, icon and Indonesian texts.
 */
#include "ThemeModeNotifier.h"

#include <QDebug>
#include <QSettings>

#include <algorithm>

#include <stdexcept>

ThemeModeNotifier::ThemeModeNotifier(QObject* parent)
    : QObject(parent)
{
    // Read once, without observing: later changes come only through set().
    if (AppScope* scope = AppScope::current()) {
        const QVariant initial = scope->supplied(initialThemeModeKey);
        // The clamp keeps an out-of-range number from becoming an invalid mode; it relies on
        // `System` being the lowest enumerator and `Dark` the highest.
        if (initial.isValid())
            m_mode = static_cast<ThemeMode>(std::clamp(initial.toInt(), int(System), int(Dark)));
    }
}

void ThemeModeNotifier::set(ThemeMode mode)
{
    if (m_mode != mode) {
        m_mode = mode;
        // Emitted before storing, so the new mode takes effect even when the write fails.
        Q_EMIT modeChanged();
    }
    QSettings settings;
    settings.setValue(settingsKey, name(mode));
    // `setValue` may only buffer the value; `sync` forces the write so that `status` can report
    // its failure.
    settings.sync();
    if (settings.status() != QSettings::NoError)
        qWarning().noquote() << "[Theme] The theme mode could not be stored; it applies to this run only.";
}

ThemeModeNotifier::ThemeMode ThemeModeNotifier::parse(const QString& stored)
{
    if (stored == QLatin1String("light"))
        return Light;
    if (stored == QLatin1String("dark"))
        return Dark;
    // Unknown or empty text falls back to following the system.
    return System;
}

QString ThemeModeNotifier::name(ThemeMode mode)
{
    switch (mode) {
    case Light:
        return QStringLiteral("light");
    case Dark:
        return QStringLiteral("dark");
    case System:
        break;
    }
    return QStringLiteral("system");
}

// Cycles System, Light, Dark and back to System.
ThemeModeNotifier::ThemeMode ThemeModeNotifier::nextMode(ThemeMode mode)
{
    switch (mode) {
    case System:
        return Light;
    case Light:
        return Dark;
    case Dark:
        break;
    }
    return System;
}

QString ThemeModeNotifier::iconName(ThemeMode mode)
{
    switch (mode) {
    case Light:
        return QStringLiteral("light_mode");
    case Dark:
        return QStringLiteral("dark_mode");
    case System:
        break;
    }
    return QStringLiteral("brightness_auto");
}

QString ThemeModeNotifier::toolTip(ThemeMode mode)
{
    switch (mode) {
    case Light:
        return QStringLiteral("Mode terang");
    case Dark:
        return QStringLiteral("Mode gelap");
    case System:
        break;
    }
    return QStringLiteral("Ikuti sistem");
}

QString ThemeModeNotifier::label(ThemeMode mode)
{
    switch (mode) {
    case Light:
        return QStringLiteral("Terang");
    case Dark:
        return QStringLiteral("Gelap");
    case System:
        break;
    }
    return QStringLiteral("Sistem");
}

ThemeModeNotifier::ThemeMode loadSavedThemeMode()
{
    QSettings settings;
    if (settings.status() != QSettings::NoError)
        throw std::runtime_error("the preference store could not be read");
    // A key that was never stored yields an empty string and so `System`; only an unreadable store
    // throws.
    return ThemeModeNotifier::parse(settings.value(ThemeModeNotifier::settingsKey).toString());
}
