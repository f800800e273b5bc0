/*
 * Loads the records of one reading menu and turns each into a display map for QML. A load sends
 * the request, checks the status and the shape of the reply, and ends in setItems, with an error
 * message when something failed. The records and their cards are rebuilt together in the same
 * order, so a card's index also finds its record when the editor opens. The coroutines hold a
 * guarded pointer across their waits, because the page state may be destroyed before they resume.
 */
#include "KataPengantarPageState.h"

#include "KataPengantarText.h"

#include "core/config/AppEnv.h"
#include "core/services/AppNavigator.h"
#include "core/utils/AppScope.h"
#include "features/menu_bacaan/data/MenuAdminRequest.h"

#include <QJsonArray>
#include <QPointer>
#include <QUrlQuery>

#include <optional>

namespace {

/// The reply's "data" as records; none when the reply is not of that shape
/// (not an object, "data" neither absent, null nor a list of objects).
std::optional<QList<QVariantMap>> recordsOf(const HttpReply &reply)
{
    if (!reply.json.isObject())
        return std::nullopt;
    const QJsonValue data = reply.object().value(QStringLiteral("data"));
    // A reply of {"data": null} counts as zero records, so the page shows its empty text and not
    // an error.
    if (data.isUndefined() || data.isNull())
        return QList<QVariantMap>();
    if (!data.isArray())
        return std::nullopt;
    QList<QVariantMap> records;
    const QJsonArray list = data.toArray();
    for (const QJsonValue &entry : list) {
        // One entry of another type refuses the whole reply, so a partly readable list is not
        // shown as if it were complete.
        if (!entry.isObject())
            return std::nullopt;
        records.append(entry.toObject().toVariantMap());
    }
    return records;
}

} // namespace

KataPengantarPageState::KataPengantarPageState(QObject *parent)
    : ScreenState(parent)
{
    // The page opens loading: nothing but the progress indicator shows
    // before the first load starts.
    setLoading(true);
    // empty() also reads the loading flag and the error message but notifies through cardsChanged;
    // without these two connections its bindings would go stale.
    connect(this, &ScreenState::loadingChanged, this, &KataPengantarPageState::cardsChanged);
    connect(this, &ScreenState::errorMessageChanged, this, &KataPengantarPageState::cardsChanged);
}

QVariantMap KataPengantarPageState::cardFor(const QVariantMap &item)
{
    const QString title = item.value(QStringLiteral("title")).toString().trimmed();
    const QString label = kata_pengantar::scheduleLabel(item);
    // A title " Doa " with days_before 7 gives the accessible name "Doa, H-7 Sebelum Mulai"; a
    // blank title is read as "Tanpa judul", while the card's own title stays empty.
    return {
        { QStringLiteral("label"), label },
        { QStringLiteral("emoji"), kata_pengantar::itemEmoji(item) },
        { QStringLiteral("title"), title },
        { QStringLiteral("preview"), kata_pengantar::stripHtmlTags(item.value(QStringLiteral("content")).toString()) },
        { QStringLiteral("accessibleName"),
          (title.isEmpty() ? QString::fromUtf8(untitledText) : title) + QStringLiteral(", ") + label },
    };
}

void KataPengantarPageState::setItems(QList<QVariantMap> items)
{
    m_items = std::move(items);
    m_cards.clear();
    for (const QVariantMap &item : std::as_const(m_items))
        m_cards.append(cardFor(item));
    // Sent only after both lists are rebuilt, so a listener does not see new records beside old
    // cards.
    Q_EMIT cardsChanged();
}

QCoro::Task<> KataPengantarPageState::load()
{
    auto fetching = fetchKataPengantars();
    co_await fetching;
}

QCoro::Task<> KataPengantarPageState::fetchKataPengantars()
{
    QPointer<KataPengantarPageState> self(this);
    const QString base = AppEnv::apiBaseUrl();
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("menu_id"), QString::number(kata_pengantar::menuId));
    const QString path = QStringLiteral("/admin/kata-pengantars?") + query.toString(QUrl::FullyEncoded);
    auto sending = menu_admin::send("GET", path);
    const HttpResult result = co_await sending;
    // After the wait, members may be touched only if the object still exists; the locals live in
    // the coroutine frame and stay valid either way.
    if (!self)
        co_return;
    QString failure;
    if (result.isError()) {
        failure = menu_admin::errorText(result);
    } else if (result.reply().status != 200) {
        // The old cards go before the message is set. Any status but 200 ends here, so a 404 reads
        // "Gagal memuat data: 404" followed by the API line.
        setItems({});
        setErrorMessage(QStringLiteral("Gagal memuat data: ") + QString::number(result.reply().status)
                        + QStringLiteral("\nAPI: ") + base);
        co_return;
    } else if (std::optional<QList<QVariantMap>> records = recordsOf(result.reply())) {
        setItems(std::move(*records));
        co_return;
    } else {
        failure = QStringLiteral("balasan server tidak sesuai");
    }
    // Two cases arrive here: a request that failed, and a 200 reply that recordsOf refused.
    setItems({});
    setErrorMessage(QStringLiteral("Tidak dapat terhubung ke server.\nAPI: ") + base + QStringLiteral("\nError: ")
                    + failure);
}

void KataPengantarPageState::addNew()
{
    // The returned task is dropped; a QCoro coroutine runs on without it.
    openEditor({});
}

void KataPengantarPageState::openAt(int index)
{
    // With three records only 0 to 2 pass; any other index is ignored, as QList::at requires a
    // valid one.
    if (index < 0 || index >= m_items.size())
        return;
    openEditor(m_items.at(index));
}

QCoro::Task<> KataPengantarPageState::openEditor(QVariantMap item)
{
    QPointer<KataPengantarPageState> self(this);
    AppScope *scope = AppScope::current();
    if (!scope)
        co_return;
    const QUrl page = AppNavigator::pageUrl(QString::fromUtf8(editorPage));
    const QVariantMap properties { { QStringLiteral("item"), item } };
    auto opening = scope->get<AppNavigator>()->pushForResult(page, properties);
    const QVariant result = co_await opening;
    // The type is checked first because QVariant would also convert other values, such as the text
    // "true" or a nonzero number, to true. A page closed without a result gives no Bool and causes
    // no load.
    if (!self || result.typeId() != QMetaType::Bool || !result.toBool())
        co_return;
    reload();
}
