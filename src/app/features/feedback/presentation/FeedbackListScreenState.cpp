/*
 * Loads the feedback threads that suit the user's role and narrows them on the device. fetch() is
 * the one path that fills m_items: load() awaits it with progress shown, and reloadSilently()
 * starts it without, also when FeedbackApi reports a changed thread. The cards and the empty notes
 * are computed on each read from the items, filters and search text, so code that changes one of
 * these must emit cardsChanged(). Accepting filters does not test the scope; the service applies
 * it, so a changed scope needs a new load.
 */
#include "FeedbackListScreenState.h"

#include "core/services/AppNavigator.h"
#include "core/utils/AppScope.h"
#include "core/utils/UserRoles.h"
#include "features/auth/data/AuthTokenStorage.h"

FeedbackListScreenState::FeedbackListScreenState(QObject *parent)
    : ScreenState(parent)
{
    connect(FeedbackApi::instance(), &FeedbackApi::threadChanged, this, &FeedbackListScreenState::reloadSilently);
}

void FeedbackListScreenState::setSearchText(const QString &text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    Q_EMIT searchTextChanged();
    Q_EMIT cardsChanged();
}

QString FeedbackListScreenState::searchHint() const
{
    return m_isAdmin ? QStringLiteral("Cari judul, isi, atau pengirim...") : QStringLiteral("Cari judul atau isi...");
}

QList<FeedbackItem> FeedbackListScreenState::visible() const
{
    QList<FeedbackItem> shown;
    for (const FeedbackItem &item : m_items) {
        if (m_filters.accepts(item, m_searchText))
            shown.append(item);
    }
    return shown;
}

QVariantList FeedbackListScreenState::cards() const
{
    using namespace FeedbackFields;
    QVariantList cards;
    for (const FeedbackItem &item : visible()) {
        const qint64 id = item.value(QStringLiteral("id")).toLongLong();
        QString sender;
        // The sender stays empty for non-admins and for threads without a "user" object; "-" marks
        // a user object that has no name.
        if (m_isAdmin && hasSender(item))
            sender = senderName(item).value_or(QStringLiteral("-"));
        // An item without an id reads as 0, the value that also stands for no selection, so
        // "selected" requires a selected id other than 0.
        cards.append(QVariantMap {
                { QStringLiteral("id"), id },
                { QStringLiteral("title"), text(item, QStringLiteral("title")).value_or(QStringLiteral("-")) },
                { QStringLiteral("description"), text(item, QStringLiteral("description")).value_or(QString()) },
                { QStringLiteral("closed"), isTrue(item, QStringLiteral("is_closed")) },
                { QStringLiteral("sender"), sender },
                { QStringLiteral("imagesCount"), count(item, QStringLiteral("images_count")) },
                { QStringLiteral("messagesCount"), count(item, QStringLiteral("messages_count")) },
                { QStringLiteral("lastActivity"), dateTimeText(item.value(QStringLiteral("last_activity_at"))) },
                { QStringLiteral("selected"), m_twoPane && m_selectedId != 0 && id == m_selectedId },
        });
    }
    return cards;
}

QString FeedbackListScreenState::emptyText() const
{
    // Nothing loaded is told apart from nothing matching; an empty result means that at least one
    // card is visible.
    if (m_items.isEmpty())
        return QString::fromUtf8(m_isAdmin ? noThreadsAdminText : noThreadsText);
    return visible().isEmpty() ? QString::fromUtf8(noMatchText) : QString();
}

void FeedbackListScreenState::setSelection(MasterDetailController *selection)
{
    if (m_selection == selection)
        return;
    m_selection = selection;
    Q_EMIT selectionChanged();
}

void FeedbackListScreenState::setSelectedId(qint64 id)
{
    if (id == m_selectedId)
        return;
    m_selectedId = id;
    Q_EMIT selectionChanged();
    Q_EMIT cardsChanged();
}

// The cards change as well, because "selected" is set only in two-pane mode.
void FeedbackListScreenState::setTwoPane(bool twoPane)
{
    if (twoPane == m_twoPane)
        return;
    m_twoPane = twoPane;
    Q_EMIT selectionChanged();
    Q_EMIT cardsChanged();
}

QCoro::Task<> FeedbackListScreenState::load()
{
    auto fetching = fetch(false);
    co_await fetching;
}

void FeedbackListScreenState::reloadSilently()
{
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle, and fetch() checks after each wait that the screen still exists.
    fetch(true);
}

QCoro::Task<> FeedbackListScreenState::fetch(bool silent)
{
    QPointer<FeedbackListScreenState> self(this);
    if (!silent) {
        setErrorMessage(QString());
        setLoading(true);
    }
    QPointer<AuthTokenStorage> storage(AppScope::current()->get<AuthTokenStorage>());
    auto readingRole = storage->getUserRole();
    const std::optional<QString> role = co_await readingRole;
    if (!self)
        co_return;
    // The role comes before the filter: a non-admin asks for "mine" even while m_filters.scope
    // holds its default "all".
    const bool admin = isAdminRole(role);
    const QString scope = admin ? m_filters.scope : QStringLiteral("mine");
    Q_EMIT listRequested(scope);
    try {
        auto listing = FeedbackApi::instance()->list(scope);
        QList<FeedbackItem> items = co_await listing;
        if (!self)
            co_return;
        // The role is stored only together with the items requested for it, so after a failed load
        // the old list keeps its old role.
        m_isAdmin = admin;
        m_items = std::move(items);
        setErrorMessage(QString());
        setLoading(false);
        // All three signals are needed, since the role also affects the search hint, the summary
        // chips and the sender on the cards.
        Q_EMIT itemsChanged();
        Q_EMIT filtersChanged();
        Q_EMIT cardsChanged();
    } catch (const std::exception &error) {
        // A silent failure changes nothing on screen. Otherwise the message is set, but m_items
        // still keeps the threads of the last successful load.
        if (!self || silent)
            co_return;
        setErrorMessage(QString::fromUtf8(error.what()));
        setLoading(false);
        co_return;
    }

    // Clears the selection when its thread is gone from the loaded list. The test uses m_items and
    // not visible(), so a thread merely hidden by the search or a filter stays selected.
    if (m_selection && m_selection->hasValue()) {
        const qint64 selected = m_selection->value().toLongLong();
        const bool listed = std::any_of(m_items.cbegin(), m_items.cend(), [selected](const FeedbackItem &item) {
            return item.value(QStringLiteral("id")).toLongLong() == selected;
        });
        if (!listed)
            m_selection->clear();
    }
}

void FeedbackListScreenState::fillDraft(FeedbackFilterDraft *draft) const
{
    if (draft)
        draft->setFilters(m_filters);
}

void FeedbackListScreenState::applyFilters(FeedbackFilterDraft *draft)
{
    if (!draft)
        return;
    // Compared before m_filters is overwritten; afterwards the two scopes would be equal and no
    // reload would start.
    const bool scopeChanged = draft->filters().scope != m_filters.scope;
    m_filters = draft->filters();
    Q_EMIT filtersChanged();
    Q_EMIT cardsChanged();
    if (scopeChanged)
        reload();
}

void FeedbackListScreenState::removeFilter(const QString &chipKey)
{
    m_filters.clear(chipKey);
    Q_EMIT filtersChanged();
    Q_EMIT cardsChanged();
    // Back at "all", the list can include threads that a "mine" request did not return, so they
    // have to be fetched.
    if (chipKey == QLatin1String("scope"))
        reload();
}

void FeedbackListScreenState::openCreate()
{
    runCreate();
}

QCoro::Task<> FeedbackListScreenState::runCreate()
{
    QPointer<FeedbackListScreenState> self(this);
    const QUrl page = AppNavigator::pageUrl(QStringLiteral("features/feedback/presentation/FeedbackFormScreen.qml"));
    const QVariantMap properties;
    auto opening = AppScope::current()->get<AppNavigator>()->pushForResult(page, properties);
    const QVariant result = co_await opening;
    // Only a real boolean true counts, which the form passes to pop() after a send; any other
    // result leaves the list as it is.
    if (!self || result.typeId() != QMetaType::Bool || !result.toBool())
        co_return;
    reload();
}
