#pragma once

#include "GroupCardModel.h"
#include "GroupListFilters.h"
#include "core/layout/MasterDetailController.h"
#include "core/network/HttpClient.h"
#include "core/utils/ScreenState.h"
#include "features/group/data/GroupListRequests.h"
#include "features/group/data/GroupRealtimeService.h"

#include <QCoroTask>
#include <QDate>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

/// The state of the group list ("/groups"): the groups the service lists
/// for the signed-in user, the search text and filters that narrow them on
/// the device, the live unread chat counts of the groups the user belongs
/// to, the selection shown beside the list, and group creation.
///
/// Only admins and developers may ask for every group (scope "all"); every
/// other role always asks for its own ("mine"). Admins, developers and
/// moderators create groups.
class GroupListScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString role READ role NOTIFY roleChanged)
    Q_PROPERTY(bool canCreateGroup READ canCreateGroup NOTIFY roleChanged)
    Q_PROPERTY(bool canChooseScope READ canChooseScope NOTIFY roleChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(int activeFilterCount READ activeFilterCount NOTIFY filtersChanged)
    Q_PROPERTY(QVariantList summaryChips READ summaryChips NOTIFY filtersChanged)
    Q_PROPERTY(GroupCardModel *cards READ cards CONSTANT)
    Q_PROPERTY(int visibleCount READ visibleCount NOTIFY groupsChanged)
    Q_PROPERTY(int loadedCount READ loadedCount NOTIFY groupsChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY groupsChanged)
    Q_PROPERTY(MasterDetailController *selection READ selection WRITE setSelection NOTIFY selectionChanged)
    /// What the list pane shows: the selected group's id (empty for none)
    /// and whether the detail shows beside the list.
    Q_PROPERTY(QString selectedId READ selectedId WRITE setSelectedId NOTIFY selectionChanged)
    Q_PROPERTY(bool twoPane READ twoPane WRITE setTwoPane NOTIFY selectionChanged)
public:
    static constexpr auto loadFailureText = "Gagal mengambil daftar grup.";
    static constexpr auto createFailureText = "Gagal membuat grup.";
    static constexpr auto nameRequiredText = "Nama grup wajib diisi.";
    static constexpr auto dateRequiredText = "Tanggal mulai wajib diisi.";
    static constexpr auto createdText = "Grup baru berhasil dibuat.";
    static constexpr auto noMatchText = "Tidak ada grup yang cocok dengan pencarian/filter.";
    static constexpr auto noGroupsText = "Anda belum bergabung dengan grup OVL apa pun.";

    explicit GroupListScreenState(QObject *parent = nullptr);
    ~GroupListScreenState() override;

    QString role() const { return m_role; }
    /// Admins, developers and moderators.
    bool canCreateGroup() const;
    /// Admins and developers, the roles the service lists every group for.
    bool canChooseScope() const;
    QString searchText() const { return m_searchText; }
    void setSearchText(const QString &text);
    int activeFilterCount() const { return m_filters.activeCount(); }
    QVariantList summaryChips() const { return m_filters.summaryChips(canChooseScope()); }
    GroupCardModel *cards() const { return m_cards; }
    int visibleCount() const { return m_cards->rowCount(); }
    int loadedCount() const { return int(m_groups.size()); }
    QString emptyText() const;
    MasterDetailController *selection() const { return m_selection; }
    void setSelection(MasterDetailController *selection);
    QString selectedId() const { return m_selectedId; }
    void setSelectedId(const QString &id);
    bool twoPane() const { return m_twoPane; }
    void setTwoPane(bool twoPane);

    const QList<QVariantMap> &groups() const { return m_groups; }
    const GroupListFilters &filters() const { return m_filters; }
    /// The scope the next load asks for.
    QString requestScope() const;

    /// Loads the list again (pull to refresh, after joining, after a
    /// detail closed or changed).
    Q_INVOKABLE void reloadGroups();
    /// "Gabung": the join screen; the list loads again when it closes,
    /// whatever became of it.
    Q_INVOKABLE void openJoinScreen();
    /// The same, awaitable (tests).
    QCoro::Task<> joinFromScreen();
    /// Fills the filter sheet's working copy with the filters in force.
    Q_INVOKABLE void fillDraft(GroupFilterDraft *draft) const;
    /// "TERAPKAN": the working copy becomes the filters; only a changed
    /// scope loads from the service.
    Q_INVOKABLE void applyFilters(GroupFilterDraft *draft);
    /// Removes one summary chip's filter; only the scope chip reloads.
    Q_INVOKABLE void removeFilter(const QString &chipKey);

    /// "Buat Grup": reads the fewest days before a start from the service,
    /// then asks the screen to open the creation sheet (`createSheetReady`).
    Q_INVOKABLE void openCreateSheet();
    /// The sheet's "Buat Grup": false (sheet stays open, a message shown)
    /// without a name or date; otherwise starts the creation and answers
    /// true so that the sheet closes.
    Q_INVOKABLE bool submitCreate(const QString &name, const QString &description, const QString &isoDate);

    /// The creation sheet's date range: the first day `minDays` days after
    /// `now`, and the last, the same day of the next month (a day that
    /// month lacks runs over into the one after) plus 5 days, never before
    /// the first.
    static std::pair<QDate, QDate> createDateRange(const QDateTime &now, int minDays);

    void componentComplete() override;

Q_SIGNALS:
    void roleChanged();
    void searchTextChanged();
    void filtersChanged();
    void groupsChanged();
    void selectionChanged();
    /// Open the creation sheet with this range ("yyyy-MM-dd").
    void createSheetReady(const QString &earliest, const QString &latest);
    /// A request of this screen went out to the service (tests follow loads).
    void groupsRequested(const QString &scope);

protected:
    QCoro::Task<> load() override;

private:
    QCoro::Task<> bootstrap();
    QCoro::Task<> loadUserInfo();
    QCoro::Task<> loadGroups();
    QCoro::Task<> prepareCreateSheet();
    QCoro::Task<> createGroup(QString name, QString description, QDate start);
    void subscribeMemberGroups();
    void handleChatActivity(const QString &groupId, const QVariantMap &payload);
    void refreshCards();
    void setFilters(const GroupListFilters &filters);

    QList<QVariantMap> m_groups;
    quint64 m_loadCount = 0;
    QString m_role = QStringLiteral("member");
    HttpClient m_client;
    QString m_searchText;
    GroupListFilters m_filters;
    QSet<QString> m_subscribed;
    QPointer<MasterDetailController> m_selection;
    QString m_selectedId;
    bool m_twoPane = false;
    QPointer<GroupRealtimeService> m_realtime;
    OwnUserId *m_ownId;
    GroupCardModel *m_cards;
};
