#include "AppShortcuts.h"

#include <QKeyEvent>
#include <QMetaMethod>
#include <QQuickWindow>
#include <QtQml/qqml.h>

bool AppShortcutsAttached::handles(int intent) const
{
    switch (intent) {
    case AppShortcuts::SearchIntent:
        return isSignalConnected(QMetaMethod::fromSignal(&AppShortcutsAttached::searchRequested));
    case AppShortcuts::DismissIntent:
        return isSignalConnected(QMetaMethod::fromSignal(&AppShortcutsAttached::dismissRequested));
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
}

AppShortcuts::AppShortcuts(QQuickItem* parent)
    : QQuickItem(parent)
{
    setFlag(ItemIsFocusScope);
}

AppShortcuts::Intent AppShortcuts::intentFor(int key, Qt::KeyboardModifiers modifiers)
{
    modifiers &= ~Qt::KeypadModifier;
    if (key == Qt::Key_F && (modifiers == Qt::ControlModifier || modifiers == Qt::MetaModifier))
        return SearchIntent;
    if (key == Qt::Key_Escape && modifiers == Qt::NoModifier)
        return DismissIntent;
    return NoIntent;
}

bool AppShortcuts::raise(Intent intent, QQuickItem* origin, const QQuickItem* root)
{
    if (intent == NoIntent)
        return false;
    for (QQuickItem* item = origin; item; item = item->parentItem()) {
        auto* attached
            = qobject_cast<AppShortcutsAttached*>(qmlAttachedPropertiesObject<AppShortcuts>(item, false));
        if (attached && attached->handles(intent)) {
            attached->raise(intent);
            return true;
        }
        if (item == root)
            break;
    }
    return false;
}

AppShortcutsAttached* AppShortcuts::qmlAttachedProperties(QObject* object)
{
    return new AppShortcutsAttached(object);
}

void AppShortcuts::keyPressEvent(QKeyEvent* event)
{
    const Intent intent = intentFor(event->key(), event->modifiers());
    QQuickItem* origin = window() ? window()->activeFocusItem() : nullptr;
    if (raise(intent, origin ? origin : this, this))
        event->accept();
    else
        event->ignore();
}
