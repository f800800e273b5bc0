#pragma once

#include "core/network/HttpClient.h"
#include "core/utils/ScreenState.h"

#include <QCoroTask>
#include <QString>
#include <QtQml/qqmlregistration.h>

/// Adding one person to a group by WhatsApp number. The arrow asks the
/// service whether the number has an account; for a number without one the
/// service already makes an invitation and hands out its link. "Undang"
/// then invites the account inside the app, or passes a message with the
/// link on through the app's share dialog. Only status 200 counts as success.
class AddMemberScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString groupId READ groupId WRITE setGroupId NOTIFY groupIdChanged)
    Q_PROPERTY(QString phoneText READ phoneText WRITE setPhoneText NOTIFY phoneTextChanged)
    Q_PROPERTY(QString messageText READ messageText WRITE setMessageText NOTIFY messageTextChanged)
    /// "none" (no check shown), "registered" or "unregistered".
    Q_PROPERTY(QString outcome READ outcome NOTIFY outcomeChanged)
    Q_PROPERTY(QString outcomeText READ outcomeText NOTIFY outcomeChanged)
    /// The invitation link for a number without an account; empty for none.
    Q_PROPERTY(QString inviteLink READ inviteLink NOTIFY outcomeChanged)
    Q_PROPERTY(bool checking READ checking NOTIFY checkingChanged)
public:
    static constexpr auto emptyNumberText = "Silakan masukkan nomor WhatsApp terlebih dahulu.";
    static constexpr auto registeredMessage =
        "Hai, mari bergabung dengan grup OVL kami untuk bersama-sama membaca Kitab Suci dan bertumbuh dalam iman "
        "bersama komunitas!";
    static constexpr auto unregisteredMessage =
        "Halo! Aku ingin mengundangmu bergabung ke Orvelia,\n"
        "sebuah aplikasi untuk membaca Kitab Suci bersama-sama setiap hari.\n"
        "Yuk, download aplikasinya sekarang!";

    explicit AddMemberScreenState(QObject *parent = nullptr);

    QString groupId() const { return m_groupId; }
    void setGroupId(const QString &groupId);
    QString phoneText() const { return m_phoneText; }
    /// An edit of the number hides the outcome of the last check.
    void setPhoneText(const QString &text);
    QString messageText() const { return m_messageText; }
    void setMessageText(const QString &text);
    QString outcome() const;
    QString outcomeText() const;
    QString inviteLink() const { return m_inviteLink.value_or(QString()); }
    bool checking() const { return m_checking; }

    /// The shared message: the message field, the link and the closing line.
    static QString shareText(const QString &message, const QString &link);

    /// The arrow button.
    Q_INVOKABLE void checkPhoneNumber();
    /// "Undang".
    Q_INVOKABLE void sendInvitation();

    /// The same two, awaitable (tests).
    QCoro::Task<> check();
    QCoro::Task<> invite();

Q_SIGNALS:
    void groupIdChanged();
    void phoneTextChanged();
    void messageTextChanged();
    void outcomeChanged();
    void checkingChanged();

private:
    void setChecking(bool checking);
    void clearOutcome();
    void reset();
    QString invitePath() const;
    /// The number field still holds `phone` once normalised.
    bool fieldHolds(const QString &phone) const;

    QString m_groupId;
    QString m_phoneText;
    QString m_messageText;
    std::optional<bool> m_registered;
    std::optional<QString> m_registeredName;
    std::optional<QString> m_inviteLink;
    bool m_checking = false;
    HttpClient m_client;
};
