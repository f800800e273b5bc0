/*
 * Fills the editor's fields from a record, holds edits to their limits, and sends the result as a
 * creation, an update or a deletion. Whether the record map is empty decides the labels, the HTTP
 * method and the path. The saving flag is shared by saving and deleting, so only one of them runs
 * at a time. After each wait the code first checks that the object exists and its page is still on
 * the stack, and only then changes state, shows a message or closes the page.
 */
#include "TambahKataPengantarPageState.h"

#include "KataPengantarText.h"

#include "core/config/AppEnv.h"
#include "core/network/PathSegment.h"
#include "core/services/AppNavigator.h"
#include "core/utils/AppScope.h"
#include "features/menu_bacaan/data/MenuAdminRequest.h"

#include <QJsonValue>
#include <QPointer>

#include <algorithm>

namespace {

AppNavigator *navigator()
{
    // Null in three cases: no scope, no navigator in it, or a navigator without a current state.
    // Callers must test the result.
    AppScope *scope = AppScope::current();
    AppNavigator *pages = scope ? scope->get<AppNavigator>() : nullptr;
    return pages && pages->hasCurrentState() ? pages : nullptr;
}

QString failureMessage(const QString &base, const HttpResult &result)
{
    return QStringLiteral("Terjadi kesalahan ke API ") + base + QStringLiteral("\nError: ")
           + menu_admin::errorText(result);
}

/// The failure of a change to a text whose id cannot stand in a path.
HttpResult withoutId()
{
    // Wrapped as an HTTP error so that it takes the same path and message as a failed request.
    return HttpResult(HttpError(HttpError::Kind::Other, QStringLiteral("kata pengantar tanpa id")));
}

} // namespace

TambahKataPengantarPageState::TambahKataPengantarPageState(QObject *parent)
    : QObject(parent)
    , m_prologueController(new HtmlTextEditingController(this))
{
}

void TambahKataPengantarPageState::setItem(const QVariantMap &item)
{
    // Setting an equal record again leaves the fields alone, so edits made since then are kept.
    if (item == m_item)
        return;
    m_item = item;
    // A stored title is shown whole, also one longer than edits may make:
    // the field's limit grows to it first, so that the field keeps it all.
    const QString title = item.value(QStringLiteral("title")).toString();
    // A stored title of 180 code units raises the limit to 180; one of 40 leaves it at 150.
    const int limit = std::max<int>(kata_pengantar::maxTitleLength, int(title.size()));
    if (limit != m_maxTitleLength) {
        m_maxTitleLength = limit;
        Q_EMIT maxTitleLengthChanged();
    }
    if (title != m_title) {
        m_title = title;
        Q_EMIT titleTextChanged();
    }
    // Whatever the record holds is shown; the field's rule applies to edits.
    const QString schedule = kata_pengantar::daysBeforeText(item);
    if (schedule != m_schedule) {
        m_schedule = schedule;
        Q_EMIT scheduleTextChanged();
    }
    // An icon that is not a string, or is blank, counts as none; otherwise it is kept untrimmed.
    const QVariant icon = item.value(QStringLiteral("icon"));
    const QString emoji = icon.typeId() == QMetaType::QString && !icon.toString().trimmed().isEmpty()
                                  ? icon.toString()
                                  : QString();
    if (emoji != m_icon) {
        m_icon = emoji;
        Q_EMIT iconChanged();
    }
    m_prologueController->setHtml(item.value(QStringLiteral("content")).toString());
    // Comes last, when all fields already hold the new record's values.
    Q_EMIT itemChanged();
}

QString TambahKataPengantarPageState::pageTitle() const
{
    return isEditMode() ? QStringLiteral("Ubah Kata Pengantar") : QStringLiteral("Tambah Kata Pengantar");
}

QString TambahKataPengantarPageState::saveLabel() const
{
    return isEditMode() ? QStringLiteral("Simpan Perubahan") : QStringLiteral("Simpan");
}

void TambahKataPengantarPageState::setTitleText(const QString &title)
{
    // With a limit of 150, a pair that occupies units 150 and 151 would be split; its first half
    // is dropped too and 149 units remain.
    QString limited = title.left(m_maxTitleLength);
    // A cut never leaves half of a character of two code units behind.
    if (limited.size() < title.size() && !limited.isEmpty() && limited.back().isHighSurrogate())
        limited.chop(1);
    if (limited == m_title) {
        // The field shows what it was given: it goes back to the title.
        if (limited != title)
            Q_EMIT titleTextChanged();
        return;
    }
    m_title = limited;
    Q_EMIT titleTextChanged();
}

void TambahKataPengantarPageState::setScheduleText(const QString &schedule)
{
    if (schedule == m_schedule)
        return;
    // Emitting without a change makes a bound field read the old value again.
    if (!kata_pengantar::acceptsDaysBefore(schedule)) {
        // The field shows what it was given; it goes back to the schedule.
        Q_EMIT scheduleTextChanged();
        return;
    }
    m_schedule = schedule;
    Q_EMIT scheduleTextChanged();
}

QString TambahKataPengantarPageState::iconEmoji() const
{
    return m_icon.isEmpty() ? defaultIcon() : m_icon;
}

QString TambahKataPengantarPageState::defaultIcon() const
{
    return QString::fromUtf8(kata_pengantar::defaultIcon);
}

int TambahKataPengantarPageState::maxTitleLength() const
{
    return m_maxTitleLength;
}

void TambahKataPengantarPageState::applyIconPick(bool useDefault, const QString &emoji)
{
    // The default is stored as an empty text and not as the book emoji, so that saving sends null
    // for it.
    const QString chosen = useDefault || emoji.trimmed().isEmpty() ? QString() : emoji;
    if (chosen == m_icon)
        return;
    m_icon = chosen;
    Q_EMIT iconChanged();
}

bool TambahKataPengantarPageState::shown() const
{
    AppNavigator *pages = navigator();
    // Without a navigator (a page shown on its own) it stays shown while it exists.
    return !pages || pages->isOnStack(parent());
}

void TambahKataPengantarPageState::setSaving(bool saving)
{
    if (saving == m_saving)
        return;
    m_saving = saving;
    Q_EMIT savingChanged();
}

QString TambahKataPengantarPageState::recordPath() const
{
    // Both callers build the path inside a try block, where an id that cannot be encoded becomes
    // the withoutId failure and no request is sent.
    return QStringLiteral("/admin/kata-pengantars/")
           + PathSegment::encode(m_item.value(QStringLiteral("id")).toString());
}

void TambahKataPengantarPageState::save()
{
    // The task is dropped and the coroutine runs on; saveData itself reports the outcome.
    saveData();
}

void TambahKataPengantarPageState::deleteConfirmed()
{
    deleteData();
}

QCoro::Task<> TambahKataPengantarPageState::saveData()
{
    // One request at a time, a deletion included.
    if (m_saving)
        co_return;
    // Checks use trimmed copies, so a title of spaces counts as missing. The return below comes
    // before the saving flag is set, so nothing has to be undone.
    const QString schedule = m_schedule.trimmed();
    const QString title = m_title.trimmed();
    const QString content = m_prologueController->toHtml().trimmed();
    if (schedule.isEmpty() || title.isEmpty() || content.isEmpty()) {
        menu_admin::plainSnackBar(QString::fromUtf8(missingInputText), missingInputDurationMs);
        co_return;
    }
    QPointer<TambahKataPengantarPageState> self(this);
    // Fixed before the wait, so the success message fits the request that was sent.
    const bool editing = isEditMode();
    setSaving(true);
    const QString base = AppEnv::apiBaseUrl();
    // No chosen icon is sent as an explicit JSON null, so the key is present in each request.
    const QJsonValue icon = m_icon.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(m_icon);
    JsonBody body;
    // Only a new text names its menu; an update leaves the field out.
    if (!editing)
        body.set(QStringLiteral("menu_id"), kata_pengantar::menuId);
    body.set(QStringLiteral("title"), title);
    // Goes out as a number: "07" is sent as 7. A stored schedule that was not edited may lie
    // outside 1 to 30 and is sent as it is.
    body.set(QStringLiteral("days_before"), schedule.toInt());
    body.set(QStringLiteral("content"), content);
    body.set(QStringLiteral("icon"), icon);
    const QByteArray method = editing ? QByteArrayLiteral("PUT") : QByteArrayLiteral("POST");
    HttpResult result;
    try {
        const QString path = editing ? recordPath() : QStringLiteral("/admin/kata-pengantars");
        auto sending = menu_admin::send(method, path, body);
        result = co_await sending;
    } catch (const InvalidPathSegment &) {
        result = withoutId();
    }
    // The pointer is tested first because shown() reads members of this object.
    if (!self || !shown())
        co_return;
    // Cleared before the outcome is examined, so after a failure the page stays open and can be
    // saved again.
    setSaving(false);
    if (result.isError()) {
        menu_admin::menuErrorSnackBar(failureMessage(base, result));
        co_return;
    }
    const int status = result.reply().status;
    if (status != 200 && status != 201)
        co_return;
    menu_admin::menuInfoSnackBar(QString::fromUtf8(editing ? updatedText : createdText));
    // Looked up again, since the navigator may have gone during the wait. The true reaches the
    // list page's openEditor, which then reloads.
    if (AppNavigator *pages = navigator())
        pages->pop(true);
}

QCoro::Task<> TambahKataPengantarPageState::deleteData()
{
    // A new text has no record to delete. The same condition as canDelete is tested again here
    // because the confirmation leaves time for a save to start.
    if (m_saving || !isEditMode())
        co_return;
    QPointer<TambahKataPengantarPageState> self(this);
    setSaving(true);
    const QString base = AppEnv::apiBaseUrl();
    HttpResult result;
    try {
        const QString path = recordPath();
        auto sending = menu_admin::send("DELETE", path);
        result = co_await sending;
    } catch (const InvalidPathSegment &) {
        result = withoutId();
    }
    // As in saveData, a reply for a page that has left the stack changes nothing.
    if (!self || !shown())
        co_return;
    setSaving(false);
    if (result.isError()) {
        menu_admin::menuErrorSnackBar(failureMessage(base, result));
        co_return;
    }
    // Stricter than saving: only 200 confirms the deletion and closes the page.
    if (result.reply().status != 200)
        co_return;
    menu_admin::menuInfoSnackBar(QString::fromUtf8(deletedText));
    if (AppNavigator *pages = navigator())
        pages->pop(true);
}
