#pragma once

#include <QList>
#include <QObject>
#include <QTimer>

class PendingInvitationCardState;

/// The one clock of the invitation cards' countdowns: a one-second timer
/// that runs only while at least one card shows its seconds, and tells every
/// such card at each tick, so that all of them change in the same frame.
class CountdownClock : public QObject
{
    Q_OBJECT
public:
    /// The app's clock (made the first time it is asked for).
    static CountdownClock *instance();
    /// The app's clock if one was made, without making one.
    static CountdownClock *existing();

    /// `card` shows its seconds: it is told at each tick from now on.
    void follow(PendingInvitationCardState *card);
    /// `card` no longer shows its seconds; the clock stops after the last one.
    void unfollow(PendingInvitationCardState *card);

    bool isRunning() const { return m_timer.isActive(); }
    int followerCount() const { return int(m_cards.size()); }

Q_SIGNALS:
    void runningChanged();

private:
    explicit CountdownClock(QObject *parent);
    void tick();

    QTimer m_timer;
    QList<PendingInvitationCardState *> m_cards;
};
