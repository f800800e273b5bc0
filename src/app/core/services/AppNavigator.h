#pragma once

#include "core/utils/AppScope.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>

/// The navigator of the app root, for code outside any screen (session
/// expiry, sign-out, deep links). The root's StackView attaches itself; until
/// then, and after it is gone, the navigator has no current state and every
/// request is refused, so callers test `hasCurrentState` first.
///
/// A page pushed with `pushForResult` can be awaited: the call completes
/// when that page leaves the stack, however it leaves (popped, replaced by
/// the page it hands over to, or removed with the whole stack).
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
    ~AppNavigator() override;

    Q_INVOKABLE bool hasCurrentState() const { return !m_stack.isNull(); }

    /// Whether `object` is a page on the stack or lies inside one. A page
    /// leaves the stack as soon as it is popped or replaced, while its
    /// closing transition still runs and well before it is destroyed.
    bool isOnStack(const QObject *object) const;
    /// Whether `object` is the page on top or lies inside it: the page the
    /// user sees, not one that is leaving or one under another page.
    bool isOnTop(const QObject *object) const;

    /// The root's StackView announces itself; a later root replaces an earlier one.
    Q_INVOKABLE void attach(QObject *stackView);

    /// Pushes a page (a QML file URL) with its initial properties.
    Q_INVOKABLE bool push(const QUrl &page, const QVariantMap &properties = {});
    /// Replaces the top page with another: with a standard page transition,
    /// or at once when `immediate` (moves between top-level destinations).
    Q_INVOKABLE bool replace(const QUrl &page, const QVariantMap &properties = {}, bool immediate = false);
    /// Replaces the whole stack with one page.
    Q_INVOKABLE bool replaceAll(const QUrl &page, const QVariantMap &properties = {});
    /// Pops the page on top; `result` goes to whoever awaits that page.
    Q_INVOKABLE bool pop(const QVariant &result = {});
    /// Pops every page above the first one; none of them has a result.
    Q_INVOKABLE bool popToFirst();

    /// Pushes a page and completes when it has left the stack, with what
    /// `pop` was given for it (null when it left otherwise). Completes at
    /// once, with null, when there is no current state or the page could
    /// not be shown. Nothing of the navigator is touched after the page
    /// left, so the awaiting code may outlive it.
    QCoro::Task<QVariant> pushForResult(const QUrl &page, const QVariantMap &properties = {});

    /// The URL of a page of the app's QML module, from its path in the module.
    static QUrl pageUrl(const QString &pathInModule);

Q_SIGNALS:
    // The root's StackView carries these out.
    // Pages travel as URL text: StackView in Qt 6.4 loads a page from a
    // string but not from a url value.
    void pushRequested(const QString &page, const QVariantMap &properties);
    void replaceRequested(const QString &page, const QVariantMap &properties, bool immediate);
    void replaceAllRequested(const QString &page, const QVariantMap &properties);
    void popRequested();
    void popToFirstRequested();

public:
    /// How an awaited page's departure reaches its awaiter.
    struct PageExit;

private:
    /// The page the root's StackView shows on top; null without one.
    QObject *currentPage() const;
    void finishAll();

    QPointer<QObject> m_stack;
    QHash<QObject *, std::shared_ptr<PageExit>> m_exits;
};
