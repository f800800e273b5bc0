/*
 * Turns key presses into page commands along two routes. Keys that reach the item are mapped by
 * intentFor and raised from the focused item upwards, until an attached object with a connected
 * signal takes the intent. Separately, an event filter on the window sees key events before the
 * items do and replaces Enter or Return with Space for a focused button. The filter follows the
 * item from window to window through itemChange.
 */
#include "AppShortcuts.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QQuickWindow>
#include <QtQml/qqml.h>

// Asks whether the signal has a connection, so an attached object without a matching handler is
// passed over and the walk in AppShortcuts::raise goes on. The intent is an int because this class
// is declared before the enum.
bool AppShortcutsAttached::handles(int intent) const
{
    switch (intent) {
    case AppShortcuts::SearchIntent:
        return isSignalConnected(QMetaMethod::fromSignal(&AppShortcutsAttached::searchRequested));
    case AppShortcuts::DismissIntent:
        return isSignalConnected(QMetaMethod::fromSignal(&AppShortcutsAttached::dismissRequested));
    case AppShortcuts::BackIntent:
        return isSignalConnected(QMetaMethod::fromSignal(&AppShortcutsAttached::backRequested));
    default:
        return false;
    }
}

void AppShortcutsAttached::raise(int intent)
{
    if (intent == AppShortcuts::SearchIntent)
        Q_EMIT searchRequested();
    else if (intent == AppShortcuts::DismissIntent)
        Q_EMIT dismissRequested();
    else if (intent == AppShortcuts::BackIntent)
        Q_EMIT backRequested();
}

AppShortcuts::AppShortcuts(QQuickItem* parent)
    : QQuickItem(parent)
{
    setFlag(ItemIsFocusScope);
}

AppShortcuts::Intent AppShortcuts::intentFor(int key, Qt::KeyboardModifiers modifiers)
{
    // The comparisons below are exact, so the flag must go first: Alt with the keypad's Left would
    // otherwise match nothing. Extra modifiers still count, so Control+Shift+F gives NoIntent.
    modifiers &= ~Qt::KeypadModifier;
    if (key == Qt::Key_F && (modifiers == Qt::ControlModifier || modifiers == Qt::MetaModifier))
        return SearchIntent;
    if (key == Qt::Key_Escape && modifiers == Qt::NoModifier)
        return DismissIntent;
    if (key == Qt::Key_Left && modifiers == Qt::AltModifier)
        return BackIntent;
    return NoIntent;
}

bool AppShortcuts::raise(Intent intent, QQuickItem* origin, const QQuickItem* root)
{
    if (intent == NoIntent)
        return false;
    // The root itself is tried before the loop stops. An origin outside root is walked up to the
    // top of its own item tree.
    for (QQuickItem* item = origin; item; item = item->parentItem()) {
        // Passing false looks an attached object up without creating one, so items that declare
        // nothing yield null and are skipped.
        auto* attached
            = qobject_cast<AppShortcutsAttached*>(qmlAttachedPropertiesObject<AppShortcuts>(item, false));
        if (attached && attached->handles(intent)) {
            attached->raise(intent);
            return true;
        }
        // Escape leaves a page that has nothing to dismiss the way its back button does.
        if (attached && intent == DismissIntent && attached->handles(BackIntent)) {
            // The item's own dismiss handler was tried first, but a back handler here still wins
            // over a dismiss handler further up.
            attached->raise(BackIntent);
            return true;
        }
        if (item == root)
            break;
    }
    return false;
}

bool AppShortcuts::activatesButton(int key, Qt::KeyboardModifiers modifiers)
{
    // The keypad's Enter carries the keypad flag, which would fail the exact comparison below.
    modifiers &= ~Qt::KeypadModifier;
    return (key == Qt::Key_Return || key == Qt::Key_Enter) && modifiers == Qt::NoModifier;
}

AppShortcutsAttached* AppShortcuts::qmlAttachedProperties(QObject* object)
{
    return new AppShortcutsAttached(object);
}

void AppShortcuts::keyPressEvent(QKeyEvent* event)
{
    const Intent intent = intentFor(event->key(), event->modifiers());
    QQuickItem* origin = window() ? window()->activeFocusItem() : nullptr;
    // An ignored event travels on to the parent item, so unhandled keys are not swallowed here.
    if (raise(intent, origin ? origin : this, this))
        event->accept();
    else
        event->ignore();
}

void AppShortcuts::itemChange(ItemChange change, const ItemChangeData& value)
{
    if (change == ItemSceneChange) {
        if (m_window)
            m_window->removeEventFilter(this);
        // The new window is null when the item leaves its scene, hence the check before the filter
        // is installed.
        m_window = value.window;
        if (m_window)
            m_window->installEventFilter(this);
    }
    QQuickItem::itemChange(change, value);
}

bool AppShortcuts::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (!activatesButton(key->key(), key->modifiers()))
        return false;
    QQuickItem* focused = m_window->activeFocusItem();
    if (!focused || !focused->inherits("QQuickAbstractButton") || !focused->isEnabled() || !focused->isVisible())
        return false;
    // The button's own Space handling does the rest: the pressed look while
    // the key is held, then the click (or the toggle) when it is let go.
    QKeyEvent space(event->type(), Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), key->isAutoRepeat());
    // Sent straight to the button, not the window. Returning true then stops the original key, so
    // the button gets one event per press or release.
    QCoreApplication::sendEvent(focused, &space);
    return true;
}
