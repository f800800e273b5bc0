#pragma once

#include <QQuickItem>
#include <QString>

/// The first item of that object name below `root`, in tree order; with
/// `visibleOnly`, hidden items and everything under them are passed over.
inline QQuickItem *findQuickItem(QQuickItem *root, const QString &name, bool visibleOnly = false)
{
    if (!root || (visibleOnly && !root->isVisible()))
        return nullptr;
    if (root->objectName() == name)
        return root;
    const QList<QQuickItem *> children = root->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = findQuickItem(child, name, visibleOnly))
            return found;
    }
    return nullptr;
}
