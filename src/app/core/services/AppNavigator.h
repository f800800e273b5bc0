#pragma once

#include "core/utils/AppScope.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

/// The navigator of the app root, for code outside any screen (session
/// expiry, sign-out, deep links). The root's StackView attaches itself; until
/// then, and after it is gone, the navigator has no current state and every
/// request is refused, so callers test `hasCurrentState` first.
class AppNavigator : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    ORVELIA_APP_HOLDER(AppNavigator)
public:
    // No default for the parent: Qt 6.4 builds a QML singleton with a
    // default constructor when there is one, and would bypass the scope.
    explicit AppNavigator(QObject *parent);

    Q_INVOKABLE bool hasCurrentState() const { return !m_stack.isNull(); }

    /// The root's StackView announces itself; a later root replaces an earlier one.
    Q_INVOKABLE void attach(QObject *stackView);

    /// Pushes a page (a QML file URL) with its initial properties.
    Q_INVOKABLE bool push(const QUrl &page, const QVariantMap &properties = {});
    /// Replaces the whole stack with one page.
    Q_INVOKABLE bool replaceAll(const QUrl &page, const QVariantMap &properties = {});
    Q_INVOKABLE bool pop();

    /// The URL of a page of the app's QML module, from its path in the module.
    static QUrl pageUrl(const QString &pathInModule);

Q_SIGNALS:
    // The root's StackView carries these out.
    // Pages travel as URL text: StackView in Qt 6.4 loads a page from a
    // string but not from a url value.
    void pushRequested(const QString &page, const QVariantMap &properties);
    void replaceAllRequested(const QString &page, const QVariantMap &properties);
    void popRequested();

private:
    QPointer<QObject> m_stack;
};
