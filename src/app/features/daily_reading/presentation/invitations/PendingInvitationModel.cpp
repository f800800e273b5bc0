/*
 * Fetches the pending invitations over HTTP and offers them to QML as a flat list model. `load`
 * gathers the entries of a reply in a local list and hands it to `setItems`, which swaps it in
 * under a model reset. Opening a row pushes the detail page, waits for its result, announces that
 * and then runs `load` again. The coroutines watch the model through a `QPointer`, since it can be
 * destroyed while they wait.
 */
#include "PendingInvitationModel.h"

#include "core/network/ScreenHttpClient.h"
#include "core/services/AppNavigator.h"
#include "core/services/SessionManager.h"
#include "core/utils/AppScope.h"
#include "features/auth/data/AuthTokenStorage.h"

#include <QJsonArray>
#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcPendingInvitations, "orvelia.dashboard.invitations", QtInfoMsg)

PendingInvitationModel::PendingInvitationModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

// Rows have no children, so a valid parent gets 0; only the root holds the invitations.
int PendingInvitationModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant PendingInvitationModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_items.size())
        return {};
    const PendingInvitationItem &item = m_items.at(index.row());
    switch (role) {
    case InvitationRole:
        return item.json().toVariantMap();
    case InviteIdRole:
        return item.inviteId();
    default:
        return {};
    }
}

QHash<int, QByteArray> PendingInvitationModel::roleNames() const
{
    return { { InvitationRole, "invitation" }, { InviteIdRole, "inviteId" } };
}

const HttpClient &PendingInvitationModel::client()
{
    // Built at first use: the base URL is read once the configuration is loaded.
    if (!m_client)
        m_client = ScreenHttpClient();
    return *m_client;
}

void PendingInvitationModel::reload()
{
    load();
}

QCoro::Task<> PendingInvitationModel::load()
{
    QPointer<PendingInvitationModel> self(this);
    auto readingToken = AppScope::current()->get<AuthTokenStorage>()->getToken();
    const std::optional<QString> token = co_await readingToken;
    if (!self)
        co_return;

    // Without a stored token the request still goes out, just with no Authorization header.
    HttpHeaders headers;
    if (token && !token->isEmpty())
        headers.set("Authorization", "Bearer " + token->toUtf8());
    const QString path = QStringLiteral("/groups/invitations/pending");
    // A copy in the coroutine's own frame: `m_client` goes with the model, which may be destroyed
    // while the request is under way.
    const HttpClient requestClient = client();
    auto sending = requestClient.get(path, {}, headers);
    const HttpResult result = co_await sending;
    if (!self)
        co_return;

    if (result.isError()) {
        qCInfo(lcPendingInvitations).noquote()
                << QStringLiteral("Error loading pending invitations: ") + result.error().description();
        co_return;
    }
    const HttpReply &reply = result.reply();
    if (reply.status == 401) {
        auto expiring = SessionManager::instance()->handleSessionExpired();
        co_await expiring;
        co_return;
    }
    // A body that is no object, or has no "data", gives a value that is not an array and ends the
    // load below. An empty array passes and clears the list.
    const QJsonValue data = reply.json.isObject() ? reply.json.toObject().value(QLatin1String("data")) : QJsonValue();
    if (reply.status != 200 || !data.isArray())
        co_return;

    QList<PendingInvitationItem> items;
    for (const QJsonValue &entry : data.toArray()) {
        if (!entry.isObject()) {
            // A malformed list is not shown in part.
            qCInfo(lcPendingInvitations).noquote()
                    << "Error loading pending invitations: an entry of the list is not an object";
            co_return;
        }
        items.append(PendingInvitationItem(entry.toObject()));
    }
    setItems(std::move(items));
}

void PendingInvitationModel::setItems(QList<PendingInvitationItem> items)
{
    // Compared before the move overwrites the old list. Three invitations replaced by three others
    // emit `loaded` but not `countChanged`.
    const bool countChanges = items.size() != m_items.size();
    beginResetModel();
    m_items = std::move(items);
    endResetModel();
    if (countChanges)
        Q_EMIT countChanged();
    Q_EMIT loaded();
}

QString PendingInvitationModel::detailScreenPath()
{
    return QStringLiteral("features/group/presentation/invitations/InvitationDetailBlankScreen.qml");
}

void PendingInvitationModel::openInvitation(int row)
{
    open(row);
}

QCoro::Task<QVariant> PendingInvitationModel::open(int row)
{
    if (row < 0 || row >= m_items.size())
        co_return QVariant();
    AppNavigator *navigator = AppScope::current()->get<AppNavigator>();
    if (!navigator->hasCurrentState())
        co_return QVariant();
    QPointer<PendingInvitationModel> self(this);
    // Taken before the wait: a load that finishes while the page is open may replace `m_items`,
    // and `row` could then mean another invitation.
    const QVariantMap properties = m_items.at(row).detailProperties();
    const QUrl page = AppNavigator::pageUrl(detailScreenPath());
    auto showing = navigator->pushForResult(page, properties);
    const QVariant result = co_await showing;
    // The awaiting caller still gets the result when the model is gone; only the signal and the
    // reload are skipped.
    if (!self)
        co_return result;
    Q_EMIT invitationClosed(result);
    auto loading = load();
    co_await loading;
    co_return result;
}
