#pragma once

#include "core/network/HttpClient.h"
#include "features/group/data/MemberStatisticsInfo.h"

#include <QCoroTask>
#include <QColor>
#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

/// The state of "Statistik Anggota": one member's reading figures over all
/// their groups and, per group, the summary, the week calendar and each
/// day's details. Everything shown is computed by the service; this object
/// loads the record, turns it into texts and colours, and says how each day
/// icon is drawn.
///
/// Loading starts when the screen is complete and again on "Coba Lagi" or a
/// pull; every load passes through the loading state, so a second load never
/// starts while one runs. A reply that arrives after the screen closed is
/// dropped. A 401 hands over to the session-expiry path and keeps the
/// spinner while the app returns to the login screen.
class MemberStatisticsScreenState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString groupId READ groupId WRITE setGroupId NOTIFY inputChanged)
    Q_PROPERTY(QString userId READ userId WRITE setUserId NOTIFY inputChanged)
    /// The member's name as the caller knows it; null when unknown.
    Q_PROPERTY(QVariant name READ name WRITE setName NOTIFY inputChanged)
    /// The member's picture as the caller knows it; null when unknown.
    Q_PROPERTY(QVariant profilePicture READ profilePicture WRITE setProfilePicture NOTIFY inputChanged)

    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)
    /// A record is loaded and no error is shown: the page content.
    Q_PROPERTY(bool showsStatistics READ showsStatistics NOTIFY statisticsChanged)

    Q_PROPERTY(QString displayName READ displayName NOTIFY statisticsChanged)
    /// The picture's full URL; empty when the avatar shows a letter.
    Q_PROPERTY(QString avatarUrl READ avatarUrl NOTIFY statisticsChanged)
    Q_PROPERTY(QString avatarLetter READ avatarLetter NOTIFY statisticsChanged)
    /// "Grup Aktif : 2  |  Khatam : 1".
    Q_PROPERTY(QString headerLine READ headerLine NOTIFY statisticsChanged)
    /// The six overall figures in order: maps of "icon", "color", "tint" (the colour at 12 % opacity), "label", "value".
    Q_PROPERTY(QVariantList overallFigures READ overallFigures NOTIFY statisticsChanged)
    /// One map per group card; see `groupCard`.
    Q_PROPERTY(QVariantList groups READ groups NOTIFY statisticsChanged)

    Q_PROPERTY(QColor onTimeColor READ onTimeColor NOTIFY statisticsChanged)
    Q_PROPERTY(QColor lateDotColor READ lateDotColor NOTIFY statisticsChanged)
    Q_PROPERTY(QColor lateColor READ lateColor NOTIFY statisticsChanged)
public:
    static constexpr auto loadFailedText = "Gagal memuat statistik.";
    static constexpr auto noReadingsText = "Belum ada bacaan.";

    explicit MemberStatisticsScreenState(QObject *parent = nullptr);

    QString groupId() const { return m_groupId; }
    void setGroupId(const QString &groupId);
    QString userId() const { return m_userId; }
    void setUserId(const QString &userId);
    QVariant name() const { return m_name; }
    void setName(const QVariant &name);
    QVariant profilePicture() const { return m_profilePicture; }
    void setProfilePicture(const QVariant &picture);

    bool loading() const { return m_loading; }
    QString errorMessage() const { return m_errorMessage; }
    bool showsStatistics() const { return m_info.has_value() && m_errorMessage.isEmpty(); }
    const std::optional<MemberStatisticsInfo> &info() const { return m_info; }

    QString displayName() const;
    QString avatarUrl() const;
    QString avatarLetter() const;
    QString headerLine() const;
    QVariantList overallFigures() const;
    QVariantList groups() const;

    QColor onTimeColor() const;
    QColor lateDotColor() const;
    QColor lateColor() const;

    /// A group card: "title", "subtitle", "current", "tiles" (four maps of
    /// "icon", "color", "label", "value", "definition"), "hasWeeks",
    /// "header" (the tablet calendar's labels; empty: no header) and
    /// "weeks" (maps of "label" and "days", each day a map of `dayIcon`).
    QVariantMap groupCard(int index) const;
    /// How a day icon is drawn: "emoji", "status", "dot" (bool), "dotColor",
    /// "opacity", "grey" (bool) and "greySource" (the greyscale picture).
    QVariantMap dayIcon(const MemberStatisticsDay &day) const;
    /// The day sheet of one day: the icon's keys and "title", "menuText",
    /// "scheduleText", "attendanceText" (empty: no "Absen" row),
    /// "statusLabel" and "statusColor". Empty for indices out of range.
    Q_INVOKABLE QVariantMap dayDetail(int group, int week, int day) const;

    /// Overall tiles per line on a tablet.
    Q_INVOKABLE static int overallColumns(double availableWidth);
    /// Side padding of the tablet layout: centres the content at the wide
    /// page width, at least 24.
    Q_INVOKABLE static double tabletSidePadding(double availableWidth);

    /// Shows `data` (a reply's "data" object) as the loaded record.
    void showRecord(const QJsonObject &data);

    /// "Coba Lagi" and pull to refresh; nothing while a load runs.
    Q_INVOKABLE void reload();
    /// Loads or reloads the record (awaitable for tests).
    QCoro::Task<> loadStatistics();

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void inputChanged();
    void loadingChanged();
    void errorMessageChanged();
    void statisticsChanged();

private:
    void setLoading(bool loading);
    void setErrorMessage(const QString &message);

    QString m_groupId;
    QString m_userId;
    QVariant m_name;
    QVariant m_profilePicture;
    bool m_loading = true;
    QString m_errorMessage;
    std::optional<MemberStatisticsInfo> m_info;
    HttpClient m_client;
};
