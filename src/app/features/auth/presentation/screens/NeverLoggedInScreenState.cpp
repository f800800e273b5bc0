/*
 * Loads the accounts that never signed in, keeps the JSON entries as received and formats them
 * into rows whenever QML reads the list. A deletion goes to the server first and, once confirmed
 * with status 200, is repeated on the stored entries without loading again. Both the rows and the
 * header's count follow itemsChanged, so every replacement of the stored entries has to emit it.
 */
#include "NeverLoggedInScreenState.h"

#include "core/network/ApiClientProvider.h"
#include "core/network/PathSegment.h"
#include "core/utils/JsonText.h"
#include "core/widgets/DeviceActivity.h"
#include "core/widgets/ScreenMessages.h"

#include <QLocale>
#include <algorithm>
#include <QPointer>

namespace {

// A missing, unconvertible or empty value becomes a dash, so that a card has no blank spot.
QString shownText(const QJsonObject &item, const char *key)
{
    const std::optional<QString> text = jsonText(item.value(QLatin1String(key)));
    return text && !text->isEmpty() ? *text : QStringLiteral("-");
}

// A count that is missing or not an integer reads as 0.
QString countText(const QJsonObject &item, const char *key)
{
    return QString::number(jsonInteger(item.value(QLatin1String(key))).value_or(0));
}

} // namespace

NeverLoggedInScreenState::NeverLoggedInScreenState(QObject *parent)
    : ScreenState(parent)
{
}

QCoro::Task<> NeverLoggedInScreenState::load()
{
    QPointer<NeverLoggedInScreenState> self(this);
    const HttpClient &client = ApiClientProvider::shared();
    const QString path = QStringLiteral("/developer/never-logged-in");
    auto getting = client.get(path);
    const HttpResult result = co_await getting;
    if (!self)
        co_return;
    // A transport failure has no reply to read, so the value stays null and fails the array test
    // below.
    const QJsonValue data = result.isReply() ? result.reply().object().value(QLatin1String("data")) : QJsonValue();
    bool ok = result.isReply() && result.reply().status == 200 && data.isArray();
    if (ok) {
        const QJsonArray list = data.toArray();
        // One entry that is not an object rejects the whole list, which lets items() convert
        // entries without checking them. An empty array passes and gives a valid list of no
        // accounts.
        ok = std::all_of(list.begin(), list.end(), [](const QJsonValue &entry) { return entry.isObject(); });
    }
    if (!ok) {
        // The stored entries are left as they were, so a failed reload does not empty an earlier
        // list.
        setErrorMessage(QString::fromUtf8(loadFailedText));
        co_return;
    }
    m_items = data.toArray();
    Q_EMIT itemsChanged();
}

QVariantList NeverLoggedInScreenState::items() const
{
    // Built once and fixed to Indonesian, so month names do not follow the system's language.
    static const QLocale indonesian(QLocale::Indonesian, QLocale::Indonesia);
    QVariantList rows;
    for (const QJsonValue &value : m_items) {
        const QJsonObject item = value.toObject();
        const std::optional<QDateTime> created = parseActivityTime(item.value(QLatin1String("created_at")));
        const QString name = shownText(item, "name");
        const QString phone = shownText(item, "phone");
        // The question joins the name with + instead of placing it with arg, so a name containing
        // a marker such as %1 is shown unchanged.
        rows.append(QVariantMap {
                { QStringLiteral("id"), jsonText(item.value(QLatin1String("id"))).value_or(QString()) },
                { QStringLiteral("name"), name },
                { QStringLiteral("phone"), phone },
                { QStringLiteral("details"),
                  QStringLiteral("Dibuat %1 · Grup %2 · Undangan %3")
                          .arg(created ? indonesian.toString(*created, QStringLiteral("d MMM yyyy HH:mm"))
                                       : QStringLiteral("-"),
                               countText(item, "active_groups_count"), countText(item, "pending_invites_count")) },
                { QStringLiteral("question"),
                  name + QStringLiteral(" (") + phone
                          + QStringLiteral(") akan dihapus permanen beserta undangan grupnya. Tindakan ini tidak bisa "
                                           "dibatalkan.") },
        });
    }
    return rows;
}

QString NeverLoggedInScreenState::header() const
{
    return QStringLiteral("%1 akun. Akun tanpa grup & undangan dihapus otomatis setelah 7 hari.").arg(m_items.size());
}

void NeverLoggedInScreenState::remove(const QString &id)
{
    runRemove(id);
}

// Deletes one account and drops its row only after the server has agreed; on every failure the row
// stays and a message says so.
QCoro::Task<> NeverLoggedInScreenState::runRemove(QString id)
{
    QPointer<NeverLoggedInScreenState> self(this);
    QString segment;
    try {
        // The id becomes part of the URL path, so it is encoded as a single segment; one that
        // cannot be encoded ends here, before any request.
        segment = PathSegment::encode(id);
    } catch (const InvalidPathSegment &) {
        ScreenMessages::error(QStringLiteral("Gagal menghapus."));
        co_return;
    }
    const HttpClient &client = ApiClientProvider::shared();
    const QString path = QStringLiteral("/developer/never-logged-in/") + segment;
    auto deleting = client.deleteResource(path);
    const HttpResult result = co_await deleting;
    if (!self)
        co_return;
    if (result.isError()) {
        // No reply at all: said, so the developer knows the row is still there.
        ScreenMessages::error(transportFailureText(result.error()));
        co_return;
    }
    // The server's own message is preferred for success and refusal alike, with a fixed text when
    // it sends none.
    const std::optional<QString> message = replyMetaMessage(result.reply().object());
    if (result.reply().status != 200) {
        ScreenMessages::error(message.value_or(QStringLiteral("Gagal menghapus.")));
        co_return;
    }
    ScreenMessages::success(message.value_or(QStringLiteral("Akun dihapus.")));
    QJsonArray kept;
    for (const QJsonValue &value : std::as_const(m_items)) {
        // The id is converted exactly as in items(), so it compares equal to the text the row
        // handed to remove. Every entry with that id is dropped.
        if (jsonText(value.toObject().value(QLatin1String("id"))).value_or(QString()) != id)
            kept.append(value);
    }
    m_items = kept;
    Q_EMIT itemsChanged();
}
