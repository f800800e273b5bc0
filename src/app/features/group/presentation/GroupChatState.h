#pragma once

#include "core/network/HttpClient.h"
#include "features/group/presentation/GroupChatModel.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QVariantAnimation>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

class GroupDetailScreenState;


/// One item of the chat list on screen: its row and its leading (bottom)
/// and trailing (top) edges as fractions of the viewport's height, counted
/// from the viewport's bottom, since the list runs bottom to top.
struct ChatVisibleItem
{
    int index = 0;
    double leading = 0;
    double trailing = 0;

    bool isVisible() const { return trailing > 0 && leading < 1; }
    /// How much of the item shows, 0 to 1.
    double visibleFraction() const;

    bool operator==(const ChatVisibleItem &) const = default;
};

/// Where an item of the list lies, in the viewport's coordinates (y down).
struct ChatItemGeometry
{
    int index = 0;
    double top = 0;
    double height = 0;
};

/// The visible items among laid-out ones, for a viewport `viewportHeight` high.
QList<ChatVisibleItem> chatVisibleItems(const QList<ChatItemGeometry> &items, double viewportHeight);

/// The chat of a group's detail screen, owned by the screen's state: the
/// history list and its older pages, the unread divider, read marks and
/// mention reads, the composer with mention suggestions, replies and
/// sending, reactions, history search with jumps into older pages, the
/// mention navigator and the pulse of a line jumped to.
class GroupChatState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The chat belongs to its group detail screen.")
    Q_PROPERTY(GroupChatModel *model READ model CONSTANT)
    Q_PROPERTY(int initialIndex READ initialIndex NOTIFY initialIndexChanged)
    Q_PROPERTY(int unreadDividerIndex READ unreadDividerIndex NOTIFY historiesChanged)
    Q_PROPERTY(int unreadDividerCount READ unreadDividerCount NOTIFY historiesChanged)
    Q_PROPERTY(bool showScrollDown READ showScrollDown NOTIFY showScrollDownChanged)
    Q_PROPERTY(bool searchAvailable READ searchAvailable NOTIFY searchChanged)
    /// How strongly the line jumped to shows its pulse now: 0 to 1 and back
    /// every second while it pulses. One value for the whole list.
    Q_PROPERTY(double pulsePhase READ pulsePhase NOTIFY pulsePhaseChanged)
    // Composer
    Q_PROPERTY(QString composerText READ composerText NOTIFY composerChanged)
    Q_PROPERTY(QVariantList mentionSuggestions READ mentionSuggestions NOTIFY composerChanged)
    Q_PROPERTY(bool mentionMode READ mentionMode NOTIFY composerChanged)
    /// The suggestion the keyboard stands on: Enter or Tab chooses it.
    Q_PROPERTY(int suggestionIndex READ suggestionIndex NOTIFY composerChanged)
    Q_PROPERTY(bool sending READ sending NOTIFY sendingChanged)
    Q_PROPERTY(bool hasReply READ hasReply NOTIFY replyChanged)
    Q_PROPERTY(QString replyName READ replyName NOTIFY replyChanged)
    Q_PROPERTY(QString replyContent READ replyContent NOTIFY replyChanged)
    Q_PROPERTY(QStringList quickReactions READ quickReactions CONSTANT)
    /// After leaving the group, or once it is archived: lines have no menu.
    Q_PROPERTY(bool readOnly READ readOnly NOTIFY readOnlyChanged)
    // Search
    Q_PROPERTY(bool searchOpen READ searchOpen NOTIFY searchChanged)
    Q_PROPERTY(bool searching READ searching NOTIFY searchChanged)
    Q_PROPERTY(QString searchQuery READ searchQuery NOTIFY searchChanged)
    Q_PROPERTY(int searchResultCount READ searchResultCount NOTIFY searchChanged)
    Q_PROPERTY(int searchPosition READ searchPosition NOTIFY searchChanged)
    Q_PROPERTY(bool canSearchOlder READ canSearchOlder NOTIFY searchChanged)
    Q_PROPERTY(bool canSearchNewer READ canSearchNewer NOTIFY searchChanged)
    // Mention navigator
    Q_PROPERTY(bool showMentionNav READ showMentionNav NOTIFY mentionsChanged)
    Q_PROPERTY(bool hasOlderMention READ hasOlderMention NOTIFY mentionsChanged)
    Q_PROPERTY(bool hasNewerMention READ hasNewerMention NOTIFY mentionsChanged)
    Q_PROPERTY(int olderUnreadMentions READ olderUnreadMentions NOTIFY mentionsChanged)
    Q_PROPERTY(int olderReadMentions READ olderReadMentions NOTIFY mentionsChanged)
    Q_PROPERTY(int newerUnreadMentions READ newerUnreadMentions NOTIFY mentionsChanged)
    Q_PROPERTY(int newerReadMentions READ newerReadMentions NOTIFY mentionsChanged)
    Q_PROPERTY(bool suggestionsShown READ suggestionsShown NOTIFY mentionNavPlaceChanged)
    Q_PROPERTY(MentionNavPlace mentionNavPlace READ mentionNavPlace NOTIFY mentionNavPlaceChanged)
public:
    /// Where the mention navigator stands: nowhere, floating over the
    /// lines, or beside the member suggestions above the composer.
    enum MentionNavPlace { NavHidden, NavOverLines, NavBesideSuggestions };
    Q_ENUM(MentionNavPlace)

    /// The waits of the chat, in milliseconds; tests shorten them.
    struct Delays
    {
        int markRead = 600;
        int mentionDwell = 1500;
        int mentionSeenAfter = 1450;
        int mentionFlush = 700;
        int searchDebounce = 400;
        int pulse = 10000;
    };

    static constexpr int maxPreloadPages = 10;
    static constexpr int searchVisibleFrom = 50;
    static constexpr auto sendFailed = "Gagal mengirim pesan";
    static constexpr auto reactFailed = "Gagal memberi reaksi";
    static constexpr auto mentionNotFound = "Pesan tidak ditemukan.";
    static constexpr auto dividerSuffix = " pesan belum dibaca";

    explicit GroupChatState(GroupDetailScreenState *screen);
    ~GroupChatState() override;

    static void setDelaysForTesting(const Delays &delays);

    GroupChatModel *model() const { return m_model; }
    const QList<GroupChatLine> &lines() const { return m_model->lines(); }

    /// A load's first history page is being asked for: live lines and
    /// reaction lists arriving until it ends are kept over its page.
    void historyRequestStarted();
    /// That load has its answer, whatever it was.
    void historyRequestEnded();
    /// The first history page of a load, with the unread count it reported.
    void applyFirstPage(const QVariantMap &reply, int unreadChatCount);
    /// Brings older pages in until the last-read line is loaded (at most 10).
    QCoro::Task<> preloadUntilUnreadDivider();
    /// One older page; false when there is none, it failed or the chat is gone.
    QCoro::Task<bool> loadOlderHistoryPage();

    /// A live line: added at the front unless loaded; a mention of the user
    /// by someone else joins the mention lists. False when already there.
    bool addLiveLine(const QVariantMap &item, bool mentionsMe);
    void applyReactions(qint64 historyId, const QVariantList &reactions);
    void setMyUserId(const std::optional<QString> &userId);

    int initialIndex() const { return m_initialIndex; }
    int unreadDividerIndex() const;
    int unreadDividerCount() const;
    qint64 lastReadHistoryId() const { return m_lastReadHistoryId; }
    std::optional<qint64> unreadDividerAnchorId() const { return m_dividerAnchorId; }
    int currentPage() const { return m_currentPage; }
    int lastPage() const { return m_lastPage; }
    int totalHistories() const { return m_totalHistories; }
    const QList<qint64> &mentionHistoryIds() const { return m_mentionHistoryIds; }
    const QSet<qint64> &unreadMentionIds() const { return m_unreadMentionIds; }
    bool showScrollDown() const { return m_showScrollDown; }
    bool searchAvailable() const { return m_totalHistories >= searchVisibleFrom || m_searchOpen; }

    // Visible items and read marks
    /// The list reports what it shows now.
    void onItemPositionsChanged(const QList<ChatVisibleItem> &items);
    /// The same from the list view itself: its laid-out delegates (each
    /// with an `index`) measured against its height.
    Q_INVOKABLE void reportView(QQuickItem *listView);
    /// The chat page became the current page, or stopped being it.
    void chatActiveChanged(bool active);
    Q_INVOKABLE void scrollToBottom();
    /// The last report shows the newest line with its end at the bottom
    /// edge (within a twentieth of the height): the reader is at the bottom.
    Q_INVOKABLE bool showsNewest() const;

    // Composer
    QString composerText() const { return m_composerText; }
    QVariantList mentionSuggestions() const { return m_mentionSuggestions; }
    bool mentionMode() const { return m_mentionMode; }
    int suggestionIndex() const { return m_suggestionIndex; }
    bool sending() const { return m_sending; }
    bool hasReply() const { return m_replyTo.has_value(); }
    QString replyName() const;
    QString replyContent() const;
    QStringList quickReactions() const;
    const std::optional<QVariantMap> &replyTo() const { return m_replyTo; }
    const QList<QPair<QString, QString>> &mentionedMembers() const { return m_mentionedMembers; }

    /// The composer's text and cursor after any change of either.
    Q_INVOKABLE void composerChanged(const QString &text, int cursor);
    /// The mention token before the cursor, or nothing.
    std::optional<QString> activeMentionToken() const;
    QList<QVariantMap> mentionableMembers() const;
    Q_INVOKABLE void insertMention(const QVariantMap &member);
    /// A key pressed in the composer (a `Qt::Key` with its modifiers); true
    /// when the chat took it. While suggestions show, Up and Down move
    /// through them, Enter or Tab chooses one and Escape closes the list
    /// until another mention is begun; otherwise Enter sends and Shift+Enter
    /// is left to the field.
    Q_INVOKABLE bool composerKey(int key, int modifiers);
    Q_INVOKABLE void sendChat();
    Q_INVOKABLE void replyToRow(int row);
    Q_INVOKABLE void clearReply();
    Q_INVOKABLE void react(int row, const QString &emoji);
    /// "Copy" in the line's menu: its text to the clipboard.
    Q_INVOKABLE void copyRow(int row);
    /// A long press on a line: its menu opens for a chat line, unless the
    /// user left the group or it is archived.
    Q_INVOKABLE void openLineMenu(int row);
    /// The menu's quick reactions and the emoji picker opened from it: a
    /// reaction to the line the menu was opened for.
    Q_INVOKABLE void reactToMenuLine(const QString &emoji);
    /// The menu's "Reply": the line the menu was opened for is answered.
    Q_INVOKABLE void replyToMenuLine();
    /// A tap on a line's reactions: their details open.
    Q_INVOKABLE void showReactions(int row);
    bool readOnly() const;

    // Search
    bool searchOpen() const { return m_searchOpen; }
    bool searching() const { return m_searching; }
    QString searchQuery() const { return m_searchQuery; }
    int searchResultCount() const { return int(m_searchResultIds.size()); }
    int searchPosition() const { return m_searchIndex + 1; }
    bool canSearchOlder() const { return m_searchIndex < m_searchResultIds.size() - 1; }
    bool canSearchNewer() const { return m_searchIndex >= 1; }
    const QList<qint64> &searchResultIds() const { return m_searchResultIds; }
    Q_INVOKABLE void openSearch();
    Q_INVOKABLE void closeSearch();
    /// The search field's text after a change.
    Q_INVOKABLE void searchTextChanged(const QString &text);
    Q_INVOKABLE void searchOlder();
    Q_INVOKABLE void searchNewer();

    // Jumps
    std::optional<qint64> pulsingHistoryId() const { return m_pulsingId; }
    double pulsePhase() const { return m_pulsePhase; }
    Q_INVOKABLE void scrollToMessage(qint64 id);
    Q_INVOKABLE void stopPulse();
    bool showMentionNav() const;
    /// The member suggestions show above the composer: there are some, and
    /// the user may still write in this group.
    bool suggestionsShown() const;
    MentionNavPlace mentionNavPlace() const;
    int cursorIndex() const;
    bool hasOlderMention() const { return cursorIndex() > 0; }
    bool hasNewerMention() const;
    int olderUnreadMentions() const { return mentionSideCount(true, true); }
    int olderReadMentions() const { return mentionSideCount(true, false); }
    int newerUnreadMentions() const { return mentionSideCount(false, true); }
    int newerReadMentions() const { return mentionSideCount(false, false); }
    std::optional<qint64> mentionCursorId() const { return m_mentionCursorId; }
    Q_INVOKABLE void onMentionUp();
    Q_INVOKABLE void onMentionDown();
    Q_INVOKABLE void onMentionButton();

Q_SIGNALS:
    void historiesChanged();
    void initialIndexChanged();
    void showScrollDownChanged();
    void composerChanged();
    void sendingChanged();
    void replyChanged();
    void searchChanged();
    void mentionsChanged();
    /// The server's answer to a read mark: its unread count.
    void unreadCountReported(int count);
    /// The composer's field takes this text with the cursor at `cursor`.
    void composerReplaced(const QString &text, int cursor);
    /// The search field is emptied and loses focus.
    void searchFieldCleared();
    /// The list scrolls to `index`, placing it at `position` (0 bottom, 1
    /// top) of the viewport, animated over `durationMs` (0: at once) along
    /// the curve `easing` (a `QEasingCurve::Type`).
    void scrollRequested(int index, double position, int durationMs, int easing);
    /// The menu of a chat line opens.
    void lineMenuRequested(int row);
    /// The details of a line's reactions open.
    void reactionDetailsRequested(const QVariantList &reactions);
    void readOnlyChanged();
    void mentionNavPlaceChanged();
    void pulsePhaseChanged();

private:
    QCoro::Task<> callMarkRead(qint64 id);
    void scheduleMarkRead(qint64 id);
    void trackMentionDwell(const QList<qint64> &ids);
    void mentionDwellElapsed();
    void markMentionsSeen(const QList<qint64> &ids);
    QCoro::Task<> flushMentionReads();
    void updateScrollDownButton(const QList<ChatVisibleItem> &items);
    QCoro::Task<> runSend();
    QCoro::Task<> runReact(QVariant historyId, QString emoji);
    QCoro::Task<> runSearch(QString query);
    QCoro::Task<> jumpToSearchResult();
    QCoro::Task<> jumpToMention(qint64 id);
    void refreshComposer(const QVariantList &suggestions, bool mode);
    /// The composer's cursor: the end of the text when unknown, within the text.
    int clampedCursor() const;
    int mentionSideCount(bool older, bool unread) const;
    void updateDivider();
    /// Adds to a fresh first page what came live while it was asked for.
    void keepLiveArrivals(QList<GroupChatLine> &page) const;
    /// "/groups/<group>/histories" and `tail`, the group's id as one encoded
    /// path segment; nothing when the id cannot stand as one.
    std::optional<QString> historiesPath(const QString &tail = QString()) const;
    QCoro::Task<std::optional<QString>> readToken() const;

    GroupDetailScreenState *m_screen;
    GroupChatModel *m_model;
    HttpClient m_client;

    qint64 m_lastReadHistoryId = 0;
    std::optional<qint64> m_dividerAnchorId;
    int m_currentPage = 1;
    int m_lastPage = 1;
    int m_totalHistories = 0;
    int m_initialIndex = 0;
    QList<qint64> m_mentionHistoryIds;
    QSet<qint64> m_unreadMentionIds;
    QList<ChatVisibleItem> m_lastReport;
    bool m_showScrollDown = false;

    QTimer m_markReadTimer;
    qint64 m_markReadId = 0;
    QHash<qint64, QDateTime> m_mentionFirstSeen;
    QTimer m_mentionDwellTimer;
    QList<qint64> m_pendingMentionReads;
    QTimer m_mentionFlushTimer;

    QString m_composerText;
    int m_composerCursor = 0;
    QVariantList m_mentionSuggestions;
    QList<QPair<QString, QString>> m_mentionedMembers; // name -> user id, first insertion order
    bool m_mentionMode = false;
    int m_suggestionIndex = 0;
    /// Where the mention closed with Escape begins: its "@"; -1 for none.
    int m_dismissedMentionAt = -1;
    bool m_sending = false;
    std::optional<QVariantMap> m_replyTo;
    std::optional<GroupChatLine> m_menuLine;

    bool m_searchOpen = false;
    QString m_searchFieldText;
    QTimer m_searchDebounce;
    QString m_pendingSearch;
    bool m_searching = false;
    QString m_searchQuery;
    QList<qint64> m_searchResultIds;
    int m_searchIndex = -1;

    std::optional<qint64> m_pulsingId;
    QTimer m_pulseTimer;
    QVariantAnimation m_pulseAnimation;
    double m_pulsePhase = 0;
    std::optional<qint64> m_mentionCursorId;
    bool m_jumpingToMention = false;
    quint64 m_searchGeneration = 0;

    int m_historyRequests = 0;
    QList<GroupChatLine> m_liveLinesDuringLoad;
    QHash<qint64, QVariantList> m_liveReactionsDuringLoad;
    /// Live reaction lists counted as they come; per line the count at its last.
    quint64 m_liveReactionCount = 0;
    QHash<qint64, quint64> m_liveReactionSeen;
};
