#pragma once

#include "FeedbackFilters.h"
#include "core/layout/MasterDetailController.h"
#include "core/utils/ScreenState.h"
#include "features/feedback/data/FeedbackApi.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

/// The state of the feedback list ("/feedback", "Kritik & Saran"): the
/// threads the service lists for the signed-in user, the search text and
/// filters that narrow them on the device, and the thread shown in detail.
///
/// Admins and developers see every thread ("all") unless they narrow the
/// list to their own; every other role always asks for its own ("mine").
/// The role is read afresh at every load.
class FeedbackListScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isAdmin READ isAdmin NOTIFY itemsChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(QString searchHint READ searchHint NOTIFY itemsChanged)
    Q_PROPERTY(int activeFilterCount READ activeFilterCount NOTIFY filtersChanged)
    Q_PROPERTY(QVariantList summaryChips READ summaryChips NOTIFY filtersChanged)
    /// The visible threads as cards: "id", "title", "description", "closed",
    /// "sender" (shown when not empty), "imagesCount", "messagesCount",
    /// "lastActivity" and "selected".
    Q_PROPERTY(QVariantList cards READ cards NOTIFY cardsChanged)
    Q_PROPERTY(int loadedCount READ loadedCount NOTIFY itemsChanged)
    /// The note shown instead of the list when no card is visible.
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY cardsChanged)
    Q_PROPERTY(bool noMatch READ noMatch NOTIFY cardsChanged)
    Q_PROPERTY(MasterDetailController *selection READ selection WRITE setSelection NOTIFY selectionChanged)
    /// Which card is highlighted: the selected thread's id (0 for none) while
    /// the detail stands beside the list.
    Q_PROPERTY(qint64 selectedId READ selectedId WRITE setSelectedId NOTIFY selectionChanged)
    Q_PROPERTY(bool twoPane READ twoPane WRITE setTwoPane NOTIFY selectionChanged)
public:
    static constexpr auto noMatchText = "Tidak ada yang cocok dengan pencarian/filter.";
    static constexpr auto noThreadsAdminText = "Belum ada kritik & saran.";
    static constexpr auto noThreadsText = "Anda belum mengirim kritik & saran.";

    explicit FeedbackListScreenState(QObject *parent = nullptr);

    bool isAdmin() const { return m_isAdmin; }
    QString searchText() const { return m_searchText; }
    void setSearchText(const QString &text);
    QString searchHint() const;
    int activeFilterCount() const { return m_filters.activeCount(); }
    QVariantList summaryChips() const { return m_filters.summaryChips(m_isAdmin); }
    QVariantList cards() const;
    int loadedCount() const { return int(m_items.size()); }
    QString emptyText() const;
    bool noMatch() const { return !m_items.isEmpty() && visible().isEmpty(); }
    MasterDetailController *selection() const { return m_selection; }
    void setSelection(MasterDetailController *selection);
    qint64 selectedId() const { return m_selectedId; }
    void setSelectedId(qint64 id);
    bool twoPane() const { return m_twoPane; }
    void setTwoPane(bool twoPane);

    const QList<FeedbackItem> &items() const { return m_items; }
    const FeedbackFilters &filters() const { return m_filters; }
    /// The threads that pass the search and the filters, in the list's order.
    QList<FeedbackItem> visible() const;

    /// Loads again without the progress indicator, keeping the list on a
    /// failure (a change reported by the thread beside the list).
    Q_INVOKABLE void reloadSilently();
    /// Fills the filter sheet's working copy with the filters in force.
    Q_INVOKABLE void fillDraft(FeedbackFilterDraft *draft) const;
    /// "TERAPKAN": the working copy becomes the filters; only a changed
    /// scope loads from the service.
    Q_INVOKABLE void applyFilters(FeedbackFilterDraft *draft);
    /// Removes one summary chip's filter; only the scope chip reloads.
    Q_INVOKABLE void removeFilter(const QString &chipKey);
    /// "Tambah": opens the feedback form and reloads when it sent a thread.
    Q_INVOKABLE void openCreate();

Q_SIGNALS:
    void searchTextChanged();
    void filtersChanged();
    void itemsChanged();
    void cardsChanged();
    void selectionChanged();
    /// A list request went out with this scope (tests follow loads).
    void listRequested(const QString &scope);

protected:
    QCoro::Task<> load() override;

private:
    QCoro::Task<> fetch(bool silent);
    QCoro::Task<> runCreate();

    QList<FeedbackItem> m_items;
    bool m_isAdmin = false;
    QString m_searchText;
    FeedbackFilters m_filters;
    QPointer<MasterDetailController> m_selection;
    qint64 m_selectedId = 0;
    bool m_twoPane = false;
};
