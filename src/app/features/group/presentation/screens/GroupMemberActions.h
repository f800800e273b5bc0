#pragma once

#include "core/network/HttpClient.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

/// What a tap on a person of the group settings page offers, and the calls
/// that change a member's role, remove, block or unblock a member.
///
/// A row (a map of GroupSettingsScreenState's lists) already carries what
/// the user may do with that person ("canChangeRole", "canModerate",
/// "canUnblock"); a person with none of them opens the reading statistics
/// at once, any other gets a sheet of actions. A role changes without
/// confirmation; removing, blocking and unblocking ask first. After every
/// change the service accepted, `changed` asks the page to reload.
class GroupMemberActions : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the group settings page")
public:
    static constexpr auto roleFailureText = "Gagal mengubah peran.";
    static constexpr auto moderationFailureText = "Gagal memproses.";

    explicit GroupMemberActions(QObject *parent = nullptr);

    void setGroupId(const QString &groupId) { m_groupId = groupId; }
    QString groupId() const { return m_groupId; }

    /// The entries of a person's sheet, in order, below the name line:
    /// maps of "action", "title", "subtitle", "icon" and "tone" ("",
    /// "warning", "error" or "success"). An "info" entry does nothing.
    Q_INVOKABLE static QVariantList sheetEntries(const QVariantMap &row);
    /// The dialog that asks before "remove", "block" or "unblock": "title",
    /// "text", "confirmText" and "tone" ("error", or "success" to unblock).
    Q_INVOKABLE static QVariantMap confirmation(const QVariantMap &row, const QString &action);

    /// A tap on a person's row: the sheet (`sheetRequested`) when anything
    /// may be done with the person, else the statistics.
    Q_INVOKABLE void tap(const QVariantMap &row);
    /// An entry of the sheet was chosen (the sheet has closed).
    Q_INVOKABLE void choose(const QVariantMap &row, const QString &action);
    /// The user answered yes to the dialog of `action`.
    Q_INVOKABLE void confirm(const QVariantMap &row, const QString &action);
    /// The member's reading statistics; nothing without a user id.
    Q_INVOKABLE void openStatistics(const QVariantMap &row);

    /// "Undang via nomor WhatsApp": the add-member page; the group is
    /// reloaded when it closes, however it closes.
    Q_INVOKABLE void addByWhatsApp() { openAddMember(); }
    QCoro::Task<> openAddMember();

    /// Sends the role change and waits for its end (tests).
    QCoro::Task<> updateRole(QString userId, QString role);
    /// Sends "remove", "block" or "unblock" and waits for its end (tests).
    QCoro::Task<> moderate(QString userId, QString action);

Q_SIGNALS:
    void sheetRequested(const QVariantMap &row, const QVariantList &entries);
    void confirmationRequested(const QVariantMap &row, const QString &action, const QVariantMap &dialog);
    /// The statistics page of a member: "groupId", "userId", "name" and
    /// "profilePicture" (absent when the record has none).
    void statisticsRequested(const QVariantMap &properties);
    /// The service accepted a change: the page reloads.
    void changed();

private:
    QCoro::Task<> send(QByteArray method, QString path, JsonBody body, QString failureText);

    QString m_groupId;
    HttpClient m_client;
};
