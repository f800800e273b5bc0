#include "PendingInvitationCardState.h"

#include "CountdownClock.h"

#include "core/utils/Clock.h"

PendingInvitationCardState::PendingInvitationCardState(QObject *parent)
    : QObject(parent)
{
}

PendingInvitationCardState::~PendingInvitationCardState()
{
    CountdownClock *clock = CountdownClock::existing();
    if (m_following && clock)
        clock->unfollow(this);
}

void PendingInvitationCardState::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    Q_EMIT shownChanged();
    // Back in sight, a card that counts down shows the time as it is now.
    if (m_shown && m_expiringSoon)
        tick();
    else
        followClock();
}

void PendingInvitationCardState::setInvitation(const QVariantMap &invitation)
{
    if (invitation == m_invitation)
        return;
    m_invitation = invitation;
    Q_EMIT invitationChanged();
    // A list's card is made before its invitation arrives: the end is read
    // from the first invitation it gets.
    if (m_completed && !m_expiryFixed)
        fixExpiry();
}

void PendingInvitationCardState::componentComplete()
{
    m_completed = true;
    if (!m_invitation.isEmpty())
        fixExpiry();
}

void PendingInvitationCardState::fixExpiry()
{
    m_expiryFixed = true;
    // A missing or unreadable end is taken as now: the invitation ends as
    // its card is made.
    m_expiresAt = item().expiresAt().value_or(Clock::now());
    updateTimeLeft();
}

void PendingInvitationCardState::updateTimeLeft()
{
    const bool wasSoon = m_expiringSoon;
    const QString wasShown = countdownText();
    m_timeLeftMs = Clock::now().msecsTo(m_expiresAt);
    // Past the end the card has its normal look for good: nothing makes it
    // count down again.
    m_expiringSoon = m_timeLeftMs >= 0 && m_timeLeftMs < soonMs;
    if (m_expiringSoon != wasSoon || countdownText() != wasShown)
        Q_EMIT timeLeftChanged();
    followClock();
}

void PendingInvitationCardState::tick()
{
    updateTimeLeft();
}

void PendingInvitationCardState::followClock()
{
    const bool follow = m_expiringSoon && m_shown;
    if (follow == m_following)
        return;
    m_following = follow;
    if (follow)
        CountdownClock::instance()->follow(this);
    else
        CountdownClock::instance()->unfollow(this);
    Q_EMIT tickingChanged();
}

QString PendingInvitationCardState::formatDuration(qint64 ms)
{
    if (ms < 0)
        return QStringLiteral("00:00:00");
    const qint64 seconds = ms / 1000;
    const auto two = [](qint64 value) { return QString::number(value).rightJustified(2, QLatin1Char('0')); };
    return two(seconds / 3600) + QLatin1Char(':') + two(seconds / 60 % 60) + QLatin1Char(':') + two(seconds % 60);
}
