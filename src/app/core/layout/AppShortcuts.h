#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

/// What a page declares to handle the app's keyboard commands:
/// `AppShortcuts.onSearchRequested: openSearch()` on any item of the page.
class AppShortcutsAttached : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
public:
    using QObject::QObject;

    /// True when something listens for the intent's signal here.
    bool handles(int intent) const;
    void raise(int intent);

Q_SIGNALS:
    /// Control+F or Meta+F.
    void searchRequested();
    /// Escape.
    void dismissRequested();
    /// Alt+Left, and Escape where nothing nearer asks for the dismiss
    /// intent: a page with a back button goes back as that button does.
    void backRequested();
};

/// Binds the app's keys to intents for everything below it, with no actions
/// of its own: Control+F and Meta+F ask for search, Escape asks to dismiss,
/// Alt+Left asks to go back (and so does Escape at a handler that only goes
/// back).
/// A key that reaches it unhandled is raised to the nearest item, from the
/// focused one upwards, that declares a handler through the attached
/// `AppShortcuts` signals; elsewhere the keys do nothing. Held keys repeat;
/// the keypad flag (Num Lock) plays no part.
///
/// In its whole window, popups included, Enter and Return press the focused
/// button or navigation entry as Space does (pressed while held, clicked
/// when let go). Text fields keep their keys: Enter in a field submits
/// nothing.
class AppShortcuts : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    QML_ATTACHED(AppShortcutsAttached)
public:
    enum Intent { NoIntent, SearchIntent, DismissIntent, BackIntent };
    Q_ENUM(Intent)

    explicit AppShortcuts(QQuickItem* parent = nullptr);

    static Intent intentFor(int key, Qt::KeyboardModifiers modifiers);
    /// Raises `intent` at the nearest handler from `origin` up to `root`
    /// (both included). False when none handles it.
    static bool raise(Intent intent, QQuickItem* origin, const QQuickItem* root);

    static AppShortcutsAttached* qmlAttachedProperties(QObject* object);

    /// True for the keys that press a focused button besides Space.
    static bool activatesButton(int key, Qt::KeyboardModifiers modifiers);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QQuickWindow> m_window;
};
