/*
 * Turns navigation requests into signals that the attached StackView carries out, and refuses them
 * while no stack is attached. Awaited pages are tracked in a hash from page object to a shared
 * exit record: a push for a result adds the entry, a pop writes the result into it, and the page's
 * destruction takes it out and wakes the awaiting coroutine. The end of the stack or of the
 * navigator finishes the remaining records the same way.
 */
#include "AppNavigator.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QSet>

#include <coroutine>

// Held by both the hash and the awaiting coroutine, so it outlives the navigator when that goes
// first.
struct AppNavigator::PageExit
{
    bool done = false;
    QVariant result;
    std::coroutine_handle<> waiter;

    void finish()
    {
        if (done)
            return;
        done = true;
        // Without a waiter, `done` is enough: a later co_await finds it set and does not suspend.
        if (!waiter || !QCoreApplication::instance())
            return;
        // Resumed from the event loop: the page is being destroyed right now.
        const std::coroutine_handle<> handle = std::exchange(waiter, {});
        QMetaObject::invokeMethod(QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
    }
};

namespace {

struct PageExitAwaiter
{
    std::shared_ptr<AppNavigator::PageExit> exit;

    bool await_ready() const noexcept { return exit->done; }
    void await_suspend(std::coroutine_handle<> handle) noexcept { exit->waiter = handle; }
    QVariant await_resume() const { return exit->result; }
};

} // namespace

AppNavigator::AppNavigator(QObject *parent)
    : QObject(parent)
{
}

AppNavigator::~AppNavigator()
{
    finishAll();
}

void AppNavigator::attach(QObject *stackView)
{
    if (m_stack == stackView)
        return;
    // Otherwise the old stack's destruction would end the waits for pages of the new one.
    if (m_stack)
        disconnect(m_stack, nullptr, this, nullptr);
    m_stack = stackView;
    // Pages of a root that is gone have left with it.
    if (stackView)
        connect(stackView, &QObject::destroyed, this, &AppNavigator::finishAll);
}

bool AppNavigator::isOnStack(const QObject *object) const
{
    if (!m_stack || !object)
        return false;
    QSet<const QObject *> pages;
    const int depth = m_stack->property("depth").toInt();
    for (int i = 0; i < depth; ++i) {
        QQuickItem *page = nullptr;
        if (QMetaObject::invokeMethod(m_stack, "get", Q_RETURN_ARG(QQuickItem *, page), Q_ARG(int, i)) && page)
            pages.insert(page);
    }
    for (const QObject *inside = object; inside; inside = inside->parent()) {
        if (pages.contains(inside))
            return true;
    }
    return false;
}

bool AppNavigator::isOnTop(const QObject *object) const
{
    const QObject *top = currentPage();
    if (!top)
        return false;
    for (const QObject *inside = object; inside; inside = inside->parent()) {
        if (inside == top)
            return true;
    }
    return false;
}

QObject *AppNavigator::currentPage() const
{
    return m_stack ? m_stack->property("currentItem").value<QObject *>() : nullptr;
}

void AppNavigator::finishAll()
{
    const auto exits = std::exchange(m_exits, {});
    for (const auto &exit : exits)
        exit->finish();
}

bool AppNavigator::push(const QUrl &page, const QVariantMap &properties)
{
    if (!hasCurrentState())
        return false;
    Q_EMIT pushRequested(page.toString(), properties);
    return true;
}

bool AppNavigator::replaceAll(const QUrl &page, const QVariantMap &properties)
{
    if (!hasCurrentState())
        return false;
    Q_EMIT replaceAllRequested(page.toString(), properties);
    return true;
}

bool AppNavigator::replace(const QUrl &page, const QVariantMap &properties, bool immediate)
{
    if (!hasCurrentState())
        return false;
    Q_EMIT replaceRequested(page.toString(), properties, immediate);
    return true;
}

bool AppNavigator::pop(const QVariant &result)
{
    if (!hasCurrentState())
        return false;
    // Must precede the signal: once the pop is carried out, another page is on top and the lookup
    // would miss the record. A page nobody awaits has no entry, and its result is dropped.
    if (const auto exit = m_exits.value(currentPage()))
        exit->result = result;
    Q_EMIT popRequested();
    return true;
}

bool AppNavigator::popToFirst()
{
    if (!hasCurrentState())
        return false;
    Q_EMIT popToFirstRequested();
    return true;
}

// For a page popped with 5, `pop` stores 5, the page's destruction calls `finish`, and the queued
// resume makes the co_await yield 5; a replaced page leaves the default null.
QCoro::Task<QVariant> AppNavigator::pushForResult(const QUrl &page, const QVariantMap &properties)
{
    auto exit = std::make_shared<PageExit>();
    bool tracked = false;
    if (hasCurrentState()) {
        // The root's StackView pushes while the signal is delivered, so the
        // new page is on top when it returns; a page that failed to load
        // leaves the top as it was.
        QObject *before = currentPage();
        Q_EMIT pushRequested(page.toString(), properties);
        QObject *shown = currentPage();
        if (shown && shown != before) {
            m_exits.insert(shown, exit);
            tracked = true;
            // `shown` serves only as a key here, because the object is already being destroyed.
            // Taking the entry out also keeps a later page at the same address from meeting a
            // stale record.
            connect(shown, &QObject::destroyed, this, [this, shown] {
                if (const auto left = m_exits.take(shown))
                    left->finish();
            });
        }
    }
    // No departure will be reported, so the record is finished now and the co_await returns null
    // without suspending.
    if (!tracked)
        exit->finish();
    // A named awaiter: as a temporary inside the co_await, GCC 12 destroyed
    // it twice and freed the shared record under the awaiting code.
    PageExitAwaiter departure{std::move(exit)};
    const QVariant result = co_await departure;
    co_return result;
}

QUrl AppNavigator::pageUrl(const QString &pathInModule)
{
    return QUrl(QStringLiteral("qrc:/Orvelia/") + pathInModule);
}
