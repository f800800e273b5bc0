/*
 * Shows queued messages one at a time, in the order they came. A message waits in the queue until
 * showNext() makes it current and starts the timer, whose timeout runs hideCurrent() and so brings
 * up the next.
 */
#include "SnackBarHost.h"

#include "StatusColors.h"

#include <algorithm>

SnackBarHost::SnackBarHost(QObject *parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &SnackBarHost::hideCurrent);
}

void SnackBarHost::attachView(QObject *view)
{
    m_view = view;
}

void SnackBarHost::setCoveredHeight(qreal height)
{
    height = std::max<qreal>(0, height);
    // qFuzzyCompare is unreliable near zero, hence the shift by one on both sides.
    if (qFuzzyCompare(height + 1, m_coveredHeight + 1))
        return;
    m_coveredHeight = height;
    Q_EMIT coveredHeightChanged();
}

bool SnackBarHost::show(const Message &message)
{
    if (!hasCurrentState())
        return false;
    m_queue.enqueue(message);
    if (!m_current)
        showNext();
    return true;
}

void SnackBarHost::hideCurrent()
{
    m_timer.stop();
    m_current.reset();
    showNext();
}

void SnackBarHost::clear()
{
    m_queue.clear();
    m_timer.stop();
    if (m_current) {
        m_current.reset();
        Q_EMIT currentChanged();
    }
}

void SnackBarHost::showNext()
{
    if (m_queue.isEmpty()) {
        // Signalled for an empty queue too, so that a bar just dismissed disappears.
        Q_EMIT currentChanged();
        return;
    }
    m_current = m_queue.dequeue();
    m_timer.start(std::max(0, m_current->durationMs));
    Q_EMIT currentChanged();
}

QColor SnackBarHost::textColor() const
{
    if (!m_current)
        return {};
    // A text colour is derived only when the message sets a background but no text colour.
    if (m_current->textColor.isValid() || !m_current->backgroundColor.isValid())
        return m_current->textColor;
    return StatusColors::onFill(m_current->backgroundColor);
}
