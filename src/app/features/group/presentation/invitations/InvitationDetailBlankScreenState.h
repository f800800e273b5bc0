#pragma once

#include "core/network/HttpClient.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

/// Answering one pending invitation into a group: accept, or decline with a
/// reason the user must give; "Lihat Grup" shows the group read-only first.
///
/// The screen talks to the service with a client of its own (pinned like
/// every client, but without the shared sign-out path: a 401 is only a
/// refusal here) and sends the stored token itself. Only status 200 counts
/// as done; a refusal shows the service's words and the screen stays for
/// another try. While a request runs the page is replaced by a progress
/// indicator, so at most one answer is in flight.
class InvitationDetailBlankScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString inviteId READ inviteId WRITE setInviteId NOTIFY invitationChanged)
    Q_PROPERTY(QString groupId READ groupId WRITE setGroupId NOTIFY invitationChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    /// The rejection dialog's field.
    Q_PROPERTY(QString reason READ reason WRITE setReason NOTIFY reasonChanged)
public:
    static constexpr auto acceptedNotice = "Berhasil bergabung dengan grup!";
    static constexpr auto rejectedNotice = "Undangan berhasil ditolak.";
    static constexpr auto acceptFailedText = "Gagal menerima undangan.";
    static constexpr auto rejectFailedText = "Gagal menolak undangan.";
    static constexpr auto reasonMissingText = "Harap masukkan alasan penolakan.";
    static constexpr auto networkErrorPrefix = "Terjadi kesalahan jaringan: ";

    explicit InvitationDetailBlankScreenState(QObject *parent = nullptr);

    QString inviteId() const { return m_inviteId; }
    void setInviteId(const QString &inviteId);
    QString groupId() const { return m_groupId; }
    void setGroupId(const QString &groupId);
    bool busy() const { return m_busy; }
    QString reason() const { return m_reason; }
    void setReason(const QString &reason);

    /// "Terima".
    Q_INVOKABLE void acceptInvitation();
    /// "Tolak": empties the reason before the dialog shows.
    Q_INVOKABLE void prepareRejection();
    /// "Kirim & Tolak": false (and a notice) while the trimmed reason is
    /// empty, so the dialog stays; otherwise the rejection starts with the
    /// trimmed reason and the dialog may close.
    Q_INVOKABLE bool submitRejection();
    /// "Lihat Grup": the group's settings as a read-only page of their own.
    Q_INVOKABLE void openGroupPreview();

    /// The two answers, awaitable (tests).
    QCoro::Task<> accept();
    QCoro::Task<> reject(QString reason);

Q_SIGNALS:
    void invitationChanged();
    void busyChanged();
    void reasonChanged();
    /// The service took the answer: the screen closes with the result true.
    void answered();

private:
    /// POSTs `action` ("accept" or "reject") for the invitation and shows
    /// the outcome; true when the service took it.
    QCoro::Task<> answer(QString action, JsonBody body, QString refusedText, bool accepting);
    void setBusy(bool busy);

    QString m_inviteId;
    QString m_groupId;
    QString m_reason;
    bool m_busy = false;
    HttpClient m_client;
};
