#pragma once

#include "DashboardGroupModel.h"
#include "core/network/HttpClient.h"
#include "core/utils/ScreenState.h"
#include "features/group/data/GroupListRequests.h"
#include "features/group/data/GroupRealtimeService.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

/// The dashboard's state: the signed-in user it greets, the user's groups
/// with their unread chat lines and unread readings, and the user's
/// pending group invitations.
///
/// The page is opened with the name and phone of a sign-in, or without them
/// (after the splash, from the navigation); when either is missing both come
/// from the last sign-in of this run, else from the stored session.
///
/// Both lists load when the screen opens and again whenever the user comes
/// back from a group or an invitation. Each group's unread readings are
/// counted from its reading plan; its unread chat count comes from the group
/// list and rises with every chat line another member writes while the
/// dashboard is shown.
///
/// The cards show the groups a batch at a time: the first `groupBatch`, and
/// a further batch whenever the view comes within a screen of the last card
/// shown. Only shown groups have their plans fetched (a few at a time) and
/// are subscribed, so a user of thousands of groups costs what is shown. After the first frame a join code parked before
/// sign-in opens, then the onboarding is offered to a first-time user.
class DashboardScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    /// Text, or nothing (undefined or null).
    Q_PROPERTY(QVariant name READ name WRITE setName NOTIFY inputChanged)
    /// Text, or nothing.
    Q_PROPERTY(QVariant phone READ phone WRITE setPhone NOTIFY inputChanged)
    Q_PROPERTY(QString userName READ userName NOTIFY userChanged)
    Q_PROPERTY(QString userPhone READ userPhone NOTIFY userChanged)
    /// True until the name and phone are known.
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY userChanged)
    Q_PROPERTY(DashboardGroupModel *groups READ groups CONSTANT)
    /// Every group of the list, shown or not yet.
    Q_PROPERTY(int groupCount READ groupCount NOTIFY groupsChanged)
    /// The groups the cards show.
    Q_PROPERTY(int shownGroupCount READ shownGroupCount NOTIFY groupsChanged)
    /// The pending invitations as the service lists them, each a map
    /// ("invite_id", "group_id", "invited_by_name", "group_name", ...).
    Q_PROPERTY(QVariantList pendingInvitations READ pendingInvitations NOTIFY invitationsChanged)
    /// The same as rows for the invitation cards.
    Q_PROPERTY(DashboardInvitationModel *invitations READ invitations CONSTANT)
public:
    static constexpr auto defaultUserName = "Pengguna Talvero";
    static constexpr auto defaultUserPhone = "-";
    static constexpr auto emptyText = "Anda belum bergabung dengan grup OVL apa pun.";
    static constexpr auto groupPage = "features/group/presentation/GroupDetailScreen.qml";
    static constexpr auto invitationPage = "features/group/presentation/invitations/InvitationDetailBlankScreen.qml";

    /// Cards added at a time.
    static constexpr int groupBatch = 24;
    /// Reading plans fetched at the same time.
    static constexpr int maxPlanFetches = 4;

    explicit DashboardScreenState(QObject *parent = nullptr);
    ~DashboardScreenState() override;

    QVariant name() const { return m_name; }
    void setName(const QVariant &name);
    QVariant phone() const { return m_phone; }
    void setPhone(const QVariant &phone);

    QString userName() const { return m_userName; }
    QString userPhone() const { return m_userPhone; }
    bool isLoading() const { return m_isLoading; }
    DashboardGroupModel *groups() const { return m_cards; }
    int groupCount() const { return int(m_groups.size()); }
    int shownGroupCount() const { return int(m_shown); }
    QVariantList pendingInvitations() const { return m_invitations; }
    DashboardInvitationModel *invitations() const { return m_invitationRows; }

    /// The entries of the last group list, as received (live counts applied).
    const QList<QVariantMap> &groupEntries() const { return m_groups; }
    /// Each group's unread readings, by group id, as far as counted.
    const QHash<QString, int> &readingCounts() const { return m_readingCounts; }
    /// The groups this screen subscribed for live events, in order.
    QStringList subscribedGroupIds() const { return m_subscribed; }

    /// Shown: the user, both lists, then (after the first frame) a parked
    /// join code and the first-time onboarding.
    void componentComplete() override;

    /// "Gabung": the join screen as a page of its own.
    Q_INVOKABLE void openJoinScreen();
    /// A group card: the group's page; both lists load again when it closes.
    Q_INVOKABLE void openGroup(const QString &groupId);
    /// An invitation card: the invitation's page; both lists load again
    /// when it closes, whatever became of the invitation.
    Q_INVOKABLE void openInvitation(int index);
    /// The view of the cards moved or changed size: its bottom edge and its
    /// height, and the height of all it holds. Within a screen of the end,
    /// the next batch of groups is shown.
    Q_INVOKABLE void viewMoved(qreal viewBottom, qreal viewHeight, qreal contentHeight);
    /// Shows the next batch of groups, when there are more.
    Q_INVOKABLE void showMoreGroups();

    /// Loads the groups and the invitations at once; completes when both have.
    QCoro::Task<> loadDashboardData();
    /// The pages above, awaitable (tests).
    QCoro::Task<> showGroup(QString groupId);
    QCoro::Task<> showInvitation(int index);

Q_SIGNALS:
    void inputChanged();
    void userChanged();
    void groupsChanged();
    void invitationsChanged();
    /// After the first frame: offer the onboarding for this stored phone
    /// (nothing when none is stored).
    void onboardingRequested(const QVariant &phone);
    /// A reload of both lists finished (tests follow loads).
    void dashboardLoaded();

protected:
    QCoro::Task<> load() override;

private:
    QCoro::Task<> loadUserInfo();
    QCoro::Task<> loadGroups();
    QCoro::Task<> loadPendingInvitations();
    /// The stored token and one of the two lists, as they came; nothing
    /// when the list stays as it was (a failure is logged after
    /// `failureText`; a 401 has gone through the sign-out path).
    struct LoadedList
    {
        QString token;
        QList<QVariantMap> entries;
    };
    QCoro::Task<std::optional<LoadedList>> fetchList(QString path, QString failureText);
    QCoro::Task<> fetchUnreadCountForGroup(QString groupId, QVariantMap group, QString token);
    /// Plans of shown groups still to fetch: started a few at a time.
    void fetchWaitingPlans();
    /// The shown groups from `from` on: their plans are fetched and they are
    /// subscribed once the own id is known.
    void startShownGroups(qsizetype from);
    QCoro::Task<> afterFirstFrame();
    void subscribeAllGroups();
    void handleChatActivity(const QString &groupId, const QVariantMap &payload);
    void showUser(const QString &name, const QString &phone);
    void refreshCards();

    QVariant m_name;
    QVariant m_phone;
    QString m_userName;
    QString m_userPhone;
    bool m_isLoading = true;
    QList<QVariantMap> m_groups;
    qsizetype m_shown = 0;
    QList<QVariantMap> m_waitingPlans;
    int m_plansInFlight = 0;
    QString m_token;
    bool m_ownIdKnown = false;
    bool m_showMorePending = false;
    QVariantList m_invitations;
    QHash<QString, int> m_readingCounts;
    QStringList m_subscribed;
    HttpClient m_client;
    QPointer<GroupRealtimeService> m_realtime;
    OwnUserId *m_ownId;
    DashboardGroupModel *m_cards;
    DashboardInvitationModel *m_invitationRows;
};
