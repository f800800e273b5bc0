#pragma once

#include "core/utils/AppScope.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

/// The app-wide theme mode (follow the system, light, dark): the state the
/// app root, `ThemeModeSelector` and `ThemeModeCycleButton` observe. Its
/// first value is the one start-up read from the preference store and
/// supplied to the scope as `initialThemeModeKey`; every change is written
/// back under "app_theme_mode".
class ThemeModeNotifier : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    ORVELIA_APP_HOLDER(ThemeModeNotifier)
    Q_PROPERTY(ThemeMode mode READ mode NOTIFY modeChanged)
    Q_PROPERTY(QString cycleIcon READ cycleIcon NOTIFY modeChanged)
    Q_PROPERTY(QString cycleToolTip READ cycleToolTip NOTIFY modeChanged)
    Q_PROPERTY(QList<int> selectorModes READ selectorModes CONSTANT)
public:
    enum ThemeMode { System, Light, Dark };
    Q_ENUM(ThemeMode)

    static inline const QString settingsKey = QStringLiteral("app_theme_mode");
    /// The scope value under which start-up supplies the saved mode.
    static inline const QString initialThemeModeKey = QStringLiteral("initialThemeMode");

    // No default argument: Qt 6.4 would make a QML singleton that can be
    // default-constructed itself instead of asking `create` for the holder.
    explicit ThemeModeNotifier(QObject* parent);

    ThemeMode mode() const { return m_mode; }

    /// Puts `mode` in force at once, then stores its name. A failing write is
    /// logged only: the mode stays in force for this run.
    Q_INVOKABLE void set(ThemeModeNotifier::ThemeMode mode);
    /// Moves to the mode after the current one (system → light → dark → system).
    Q_INVOKABLE void cycle() { set(nextMode(m_mode)); }

    /// "light" and "dark" give those modes; anything else gives system.
    static ThemeMode parse(const QString& stored);
    static QString name(ThemeMode mode);
    static ThemeMode nextMode(ThemeMode mode);

    /// The icon (Material Icons name, outlined) and tooltip of each mode.
    Q_INVOKABLE static QString iconName(ThemeModeNotifier::ThemeMode mode);
    Q_INVOKABLE static QString toolTip(ThemeModeNotifier::ThemeMode mode);
    /// The segment label of each mode in the selector.
    Q_INVOKABLE static QString label(ThemeModeNotifier::ThemeMode mode);

    QString cycleIcon() const { return iconName(m_mode); }
    QString cycleToolTip() const { return toolTip(m_mode); }
    /// The selector's segments, in their order.
    QList<int> selectorModes() const { return { Light, Dark, System }; }

Q_SIGNALS:
    void modeChanged();

private:
    ThemeMode m_mode = System;
};

/// Reads the stored theme mode once at start-up. A value other than "light"
/// or "dark", or none, gives system. A settings file that cannot be read
/// throws std::runtime_error, for start-up to stop on.
ThemeModeNotifier::ThemeMode loadSavedThemeMode();
