#pragma once

#include "core/network/HttpClient.h"
#include "core/utils/ScreenState.h"
#include "features/group/data/GroupRealtimeService.h"
#include "features/group/presentation/GroupChatState.h"

#include <QAbstractListModel>
#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

class GroupDetailScreenState;

/// The endless page view of a group's detail screen: page p shows the tab
/// of p modulo 4 (readings, settings, recap, chat); the view opens at page
/// `initialPage`, far enough from both ends that nobody swipes to one.
class GroupDetailPageModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS
public:
    static constexpr int initialPage = 3000;
    static constexpr int pageCount = 2 * initialPage;

    enum Role { TabRole = Qt::UserRole + 1, ScreenRole };

    explicit GroupDetailPageModel(GroupDetailScreenState *screen);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    GroupDetailScreenState *m_screen;
};

/// The state of a group's detail screen: the group's record, its activity
/// lines (newest first) kept live through the realtime service, its reading
/// entries, the signed-in user's id, and the page shown. Loading sends GET
/// "/user", the group, its newest history page and its readings one after
/// another with the token read once; a 401 on the group ends the session.
class GroupDetailScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString groupId READ groupId WRITE setGroupId NOTIFY groupIdChanged)
    // Shown as the group list's detail pane rather than as a page of its own.
    Q_PROPERTY(bool embedded MEMBER m_embedded NOTIFY embeddedChanged)
    Q_PROPERTY(QString title READ title NOTIFY groupChanged)
    Q_PROPERTY(QString dayLabel READ dayLabel NOTIFY groupChanged)
    Q_PROPERTY(bool hasLeft READ hasLeft NOTIFY groupChanged)
    Q_PROPERTY(bool isArchived READ isArchived NOTIFY groupChanged)
    Q_PROPERTY(bool isMemberOrModerator READ isUserMemberOrModerator NOTIFY groupChanged)
    /// What closes the chat page: "left", "archived", "composer" or "notMember".
    Q_PROPERTY(QString bottomArea READ bottomArea NOTIFY groupChanged)
    Q_PROPERTY(QString bottomNotice READ bottomNotice NOTIFY groupChanged)
    Q_PROPERTY(int currentTab READ currentTab NOTIFY currentTabChanged)
    Q_PROPERTY(bool chatActive READ chatActive NOTIFY chatActiveChanged)
    Q_PROPERTY(int unreadChatCount READ unreadChatCount NOTIFY countsChanged)
    Q_PROPERTY(int unopenedReadingsCount READ unopenedReadingsCount NOTIFY readingsChanged)
    /// The readings page's cards, in the page's order.
    Q_PROPERTY(QVariantList readingCards READ readingCards NOTIFY readingsChanged)
    /// The chat page's state: its list (newest first), composer, search and jumps.
    Q_PROPERTY(GroupChatState *chat READ chat CONSTANT)
    Q_PROPERTY(GroupDetailPageModel *pages READ pages CONSTANT)
    Q_PROPERTY(int initialPage READ initialPage CONSTANT)
public:
    static constexpr auto hasLeftChatNotice = "Anda sudah keluar dari grup ini. Riwayat chat sampai saat Anda keluar "
                                              "tetap bisa dilihat, tetapi tidak bisa mengirim pesan.";
    static constexpr auto archivedChatNotice
            = "Grup ini sudah ditutup (arsip). Riwayat chat tetap bisa dilihat, tetapi tidak bisa mengirim pesan.";
    static constexpr auto notMemberChatNotice
            = "Anda tidak dapat mengirimkan chat karena bukan Anggota maupun Moderator.";
    static constexpr auto hasLeftRecapNotice = "Anda sudah keluar dari grup ini, sehingga perkembangan absen anggota "
                                               "lain tidak lagi ditampilkan.";
    static constexpr auto readingPage = "features/group/presentation/ReadingDetailScreen.qml";

    explicit GroupDetailScreenState(QObject *parent = nullptr);
    ~GroupDetailScreenState() override;

    QString groupId() const { return m_groupId; }
    void setGroupId(const QString &groupId);

    QString title() const;
    QString dayLabel() const;
    bool hasLeft() const;
    bool isArchived() const;
    bool isUserMemberOrModerator() const;
    QString bottomArea() const;
    QString bottomNotice() const;
    int currentTab() const { return m_currentTab; }
    bool chatActive() const { return m_chatActive; }
    int unreadChatCount() const { return m_unreadChatCount; }
    int unopenedReadingsCount() const;
    QVariantList readingCards() const;
    GroupChatState *chat() const { return m_chat; }
    GroupDetailPageModel *pages() const { return m_pages; }
    int initialPage() const { return GroupDetailPageModel::initialPage; }

    const std::optional<QVariantMap> &group() const { return m_group; }
    /// The activity lines, newest first, as history items.
    QList<QVariantMap> histories() const;
    const QList<QVariantMap> &readings() const { return m_readings; }
    const std::optional<QString> &myUserId() const { return m_myUserId; }
    qint64 lastReadHistoryId() const { return m_chat->lastReadHistoryId(); }
    std::optional<qint64> unreadDividerAnchorId() const { return m_chat->unreadDividerAnchorId(); }
    int currentPage() const { return m_chat->currentPage(); }
    int lastPage() const { return m_chat->lastPage(); }
    int totalHistories() const { return m_chat->totalHistories(); }
    const QList<qint64> &mentionHistoryIds() const { return m_chat->mentionHistoryIds(); }
    const QSet<qint64> &unreadMentionIds() const { return m_chat->unreadMentionIds(); }
    bool realtimeSubscribed() const { return m_realtimeSubscribed; }

    /// The page view's page-changed callback.
    Q_INVOKABLE void onPageChanged(int page);
    /// The page to animate to from `current` for a tab (the shorter way).
    Q_INVOKABLE static int targetPage(int current, int tab);
    /// Opens the reading of the card at `entryIndex` (an index into the
    /// reading entries, as the cards carry it).
    Q_INVOKABLE void openReading(int entryIndex);
    /// The settings page reports that the user left the group.
    Q_INVOKABLE void settingsLeft();
    /// A stored profile picture as an address for an image; empty for none.
    Q_INVOKABLE static QString avatarSource(const QString &picture);
    Q_INVOKABLE static QString avatarInitial(const QString &name);

    /// A "GroupActivityCreated" payload: its line is added at the front
    /// unless a line of that id is loaded; someone else's chat line raises
    /// the unread count while the chat page is not shown.
    void handleActivityEvent(const QVariantMap &payload);
    /// A "GroupHistoryReactionUpdated" payload: the line's reactions are replaced.
    void handleReactionEvent(const QVariantMap &payload);
    /// The line the service returned for the user's own chat post: added at
    /// the front unless the live event brought it first. False when a line
    /// of that id is already there.
    bool addOwnLine(const QVariantMap &line);

Q_SIGNALS:
    void groupIdChanged();
    void embeddedChanged();
    void groupChanged();
    void currentTabChanged();
    void chatActiveChanged();
    void countsChanged();
    void readingsChanged();
    void historiesChanged();
    /// The chat list shows its newest line (a live line came in while the chat is shown).
    void scrollToNewest();
    /// The user left the group from the settings page.
    void leftGroup();

protected:
    QCoro::Task<> load() override;

private:
    QCoro::Task<> loadInitialData();
    QCoro::Task<> subscribeRealtime();
    QCoro::Task<> openReadingEntry(int entryIndex);
    // A 401 to a request sent with `sentToken`.
    QCoro::Task<> handleSessionFailure(QString sentToken);
    void applyHistoryPage(const QVariantMap &reply);

    QString m_groupId;
    bool m_embedded = false;
    HttpClient m_client;
    std::optional<QVariantMap> m_group;
    QList<QVariantMap> m_readings;
    std::optional<QString> m_myUserId;
    bool m_realtimeSubscribed = false;
    int m_unreadChatCount = 0;
    int m_currentTab = 0;
    bool m_chatActive = false;
    QPointer<GroupRealtimeService> m_realtime;
    GroupDetailPageModel *m_pages;
    GroupChatState *m_chat;
};
