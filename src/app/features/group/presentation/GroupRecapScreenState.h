#pragma once

#include "core/network/HttpClient.h"
#include "core/utils/ScreenState.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

/// The state of a group's recap page: the group's members in the order the
/// service sends them, each with the emoji of the readings of their current
/// week, filtered by a name search and numbered as shown. A tap on a member
/// asks for that member's statistics.
class GroupRecapScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString groupId READ groupId WRITE setGroupId NOTIFY groupIdChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    /// The rows shown: maps of "number", "name", "emojis" and "userId"
    /// (empty when the member has none).
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
    /// "Belum ada anggota.", "Anggota tidak ditemukan." or empty while rows are shown.
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY rowsChanged)
    /// A load runs, or the session ended and the sign-out path takes over:
    /// the page shows its progress indicator.
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
public:
    static constexpr auto loadFailedText = "Gagal memuat rekap grup.";
    static constexpr auto connectionFailedText = "Gagal memuat rekap grup. Periksa koneksi Anda.";
    static constexpr auto noMembersText = "Belum ada anggota.";
    static constexpr auto noMatchText = "Anggota tidak ditemukan.";

    explicit GroupRecapScreenState(QObject *parent = nullptr);

    QString groupId() const { return m_groupId; }
    void setGroupId(const QString &groupId);
    QString query() const { return m_query; }
    void setQuery(const QString &query);
    QVariantList rows() const;
    QString emptyText() const;
    bool busy() const { return loading() || m_sessionEnded; }

    /// The members as the service sent them.
    const QList<QVariantMap> &members() const { return m_members; }
    /// The members whose name holds the trimmed query, in any letter case
    /// (all of them for a blank query); a member without a name matches
    /// no query.
    QList<QVariantMap> filteredMembers() const;

    /// The emoji of a member's week, joined without a separator.
    static QString weekEmojis(const QVariantMap &member);
    /// The name shown for a member: "-" when it has none.
    static QString displayName(const QVariantMap &member);

    /// A tap on the shown row `row`: asks for that member's statistics with
    /// the group id, the member's user id and, when known, name and
    /// picture; nothing when the member has no id.
    Q_INVOKABLE void openMemberStatistics(int row);

Q_SIGNALS:
    void groupIdChanged();
    void queryChanged();
    void rowsChanged();
    void busyChanged();
    /// The statistics of a member are asked for: "groupId", "userId" and,
    /// when known, "name" and "profilePicture".
    void memberStatisticsRequested(const QVariantMap &properties);

protected:
    QCoro::Task<> load() override;

private:
    void setMembers(const QList<QVariantMap> &members);

    HttpClient m_client;
    QString m_groupId;
    QString m_query;
    QList<QVariantMap> m_members;
    bool m_sessionEnded = false;
};
