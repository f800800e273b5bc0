#include "PendingInvitationCardState.h"

#include "core/utils/Clock.h"

PendingInvitationCardState::PendingInvitationCardState(QObject *parent)
    : QObject(parent)
{
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &PendingInvitationCardState::tick);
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
    m_timeLeftMs = Clock::now().msecsTo(m_expiresAt);
    m_expiringSoon = m_timeLeftMs >= 0 && m_timeLeftMs < soonMs;
    if (m_expiringSoon && !m_timer.isActive())
        m_timer.start();
    Q_EMIT timeLeftChanged();
}

void PendingInvitationCardState::tick()
{
    updateTimeLeft();
    if (m_timeLeftMs < 0 && m_timer.isActive()) {
        m_timer.stop();
        Q_EMIT timeLeftChanged();
    }
}

QString PendingInvitationCardState::formatDuration(qint64 ms)
{
    if (ms < 0)
        return QStringLiteral("00:00:00");
    const qint64 seconds = ms / 1000;
    const auto two = [](qint64 value) { return QString::number(value).rightJustified(2, QLatin1Char('0')); };
    return two(seconds / 3600) + QLatin1Char(':') + two(seconds / 60 % 60) + QLatin1Char(':') + two(seconds % 60);
}
