#pragma once

#include "features/daily_reading/data/invitations/PendingInvitationItem.h"

#include <QDateTime>
#include <QObject>
#include <QQmlParserStatus>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

/// What one pending invitation card shows: who invites into which group,
/// and, from two hours before the invitation ends until it ends, a countdown
/// that ticks every second.
///
/// The texts follow `invitation` whenever it changes; its end is read once,
/// when the card is made (`componentComplete`). An invitation without a
/// readable end ends the moment its card is made, so its card keeps the
/// normal look. Once the end has passed the countdown stops for good.
///
/// The seconds come from the cards' one `CountdownClock`, which the card
/// follows only while it counts down and is `shown`: a card out of sight
/// (the dashboard under another page, the window minimised) is not told, and
/// reads the time afresh when it is shown again. A tick that changes nothing
/// the card shows notifies nothing.
class PendingInvitationCardState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    /// The invitation as the service listed it.
    Q_PROPERTY(QVariantMap invitation READ invitation WRITE setInvitation NOTIFY invitationChanged)
    Q_PROPERTY(QString invitedByName READ invitedByName NOTIFY invitationChanged)
    Q_PROPERTY(QString groupName READ groupName NOTIFY invitationChanged)
    Q_PROPERTY(QString initials READ initials NOTIFY invitationChanged)
    /// The inviter's picture as given; empty for none.
    Q_PROPERTY(QString picture READ picture NOTIFY invitationChanged)
    /// From two hours before the end up to the end itself.
    Q_PROPERTY(bool expiringSoon READ expiringSoon NOTIFY timeLeftChanged)
    /// The time left as "HH:MM:SS".
    Q_PROPERTY(QString countdownText READ countdownText NOTIFY timeLeftChanged)
    /// Whether the card is in sight; set by the card as drawn.
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)
    /// Whether the card follows the countdown clock's seconds.
    Q_PROPERTY(bool ticking READ ticking NOTIFY tickingChanged)
public:
    /// A card counts down from this much time left.
    static constexpr qint64 soonMs = 2LL * 60 * 60 * 1000;

    explicit PendingInvitationCardState(QObject *parent = nullptr);
    ~PendingInvitationCardState() override;

    QVariantMap invitation() const { return m_invitation; }
    void setInvitation(const QVariantMap &invitation);

    PendingInvitationItem item() const { return PendingInvitationItem::fromVariant(m_invitation); }
    QString invitedByName() const { return item().invitedByName(); }
    QString groupName() const { return item().groupName(); }
    QString initials() const { return PendingInvitationItem::initialsOf(invitedByName()); }
    QString picture() const { return item().invitedByPicture(); }

    bool expiringSoon() const { return m_expiringSoon; }
    QString countdownText() const { return formatDuration(m_timeLeftMs); }
    bool ticking() const { return m_following; }
    bool shown() const { return m_shown; }
    void setShown(bool shown);
    QDateTime expiresAt() const { return m_expiresAt; }
    qint64 timeLeftMs() const { return m_timeLeftMs; }

    void classBegin() override {}
    /// The card is made: its end is fixed and the countdown starts when due.
    void componentComplete() override;

    /// One second has passed: the time left again; past the end the card
    /// stops following the clock.
    void tick();

    /// "HH:MM:SS" of a duration: whole hours (at least two digits), minutes
    /// and seconds; "00:00:00" for a negative one.
    static QString formatDuration(qint64 ms);

Q_SIGNALS:
    void invitationChanged();
    void timeLeftChanged();
    void shownChanged();
    void tickingChanged();

private:
    void updateTimeLeft();
    void fixExpiry();
    /// Follows the clock exactly while counting down in sight.
    void followClock();

    QVariantMap m_invitation;
    QDateTime m_expiresAt;
    qint64 m_timeLeftMs = 0;
    bool m_expiringSoon = false;
    bool m_completed = false;
    bool m_expiryFixed = false;
    bool m_shown = true;
    bool m_following = false;
};
