#include "CountdownClock.h"

#include "PendingInvitationCardState.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

QPointer<CountdownClock> &theClock()
{
    static QPointer<CountdownClock> s_clock;
    return s_clock;
}

} // namespace

CountdownClock *CountdownClock::instance()
{
    QPointer<CountdownClock> &clock = theClock();
    if (!clock)
        clock = new CountdownClock(QCoreApplication::instance());
    return clock;
}

CountdownClock *CountdownClock::existing()
{
    return theClock();
}

CountdownClock::CountdownClock(QObject *parent)
    : QObject(parent)
{
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &CountdownClock::tick);
}

void CountdownClock::follow(PendingInvitationCardState *card)
{
    if (m_cards.contains(card))
        return;
    m_cards.append(card);
    if (!m_timer.isActive()) {
        m_timer.start();
        Q_EMIT runningChanged();
    }
}

void CountdownClock::unfollow(PendingInvitationCardState *card)
{
    if (!m_cards.removeOne(card) || !m_cards.isEmpty())
        return;
    m_timer.stop();
    Q_EMIT runningChanged();
}

void CountdownClock::tick()
{
    // A card may stop following (its end passed) while it is told.
    const QList<PendingInvitationCardState *> cards = m_cards;
    for (PendingInvitationCardState *card : cards) {
        if (m_cards.contains(card))
            card->tick();
    }
}
