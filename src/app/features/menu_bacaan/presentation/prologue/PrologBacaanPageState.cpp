/*
 * Edits the prologue of one reading day and posts it to the service. The reading and the prologue
 * flag are set first, componentComplete() fills the editor from them, and save() sends the
 * editor's markup through runSave(). A 200 pops the page with true, while other outcomes show an
 * error and leave the page open. m_saving guards the whole path: save() returns early while it is
 * set, and it drops once the reply is in.
 */
#include "PrologBacaanPageState.h"

#include "core/services/AppNavigator.h"
#include "core/utils/AppScope.h"
#include "core/utils/JsonText.h"
#include "features/menu_bacaan/data/MenuAdminRequest.h"

#include <QJsonValue>
#include <QPointer>

namespace {

QJsonValue field(const QVariantMap &reading, const char *key)
{
    return QJsonValue::fromVariant(reading.value(QLatin1String(key)));
}

} // namespace

PrologBacaanPageState::PrologBacaanPageState(QObject *parent)
    : QObject(parent)
    , m_editor(new HtmlTextEditingController(this))
{
}

void PrologBacaanPageState::setReading(const QVariantMap &reading)
{
    m_reading = reading;
    Q_EMIT readingChanged();
}

void PrologBacaanPageState::setHasPrologue(bool hasPrologue)
{
    if (hasPrologue == m_hasPrologue)
        return;
    m_hasPrologue = hasPrologue;
    Q_EMIT readingChanged();
}

QString PrologBacaanPageState::menuText() const
{
    return jsonTextOr(field(m_reading, "menu_text"), QString());
}

void PrologBacaanPageState::componentComplete()
{
    // A day without a prologue starts empty, whatever stale text it carries.
    const QJsonValue stored = field(m_reading, "prologue_text");
    // A missing or non-string value gives an empty editor. The setters never touch the editor, so
    // a reading set later does not overwrite typed text.
    m_editor->setHtml(m_hasPrologue && stored.isString() ? stored.toString() : QString());
}

void PrologBacaanPageState::setSaving(bool saving)
{
    if (saving == m_saving)
        return;
    m_saving = saving;
    Q_EMIT savingChanged();
}

void PrologBacaanPageState::cancel()
{
    if (AppScope *scope = AppScope::current())
        scope->get<AppNavigator>()->pop();
}

void PrologBacaanPageState::save()
{
    if (m_saving)
        return;
    setSaving(true);
    // The returned task is dropped: a QCoro coroutine starts at once and runs on without its Task
    // object.
    runSave();
}

QCoro::Task<> PrologBacaanPageState::runSave()
{
    // The page can be destroyed while the request is pending; after the wait no member may be used
    // before this pointer is checked.
    QPointer<PrologBacaanPageState> self(this);
    const JsonBody body { { QStringLiteral("menu_id"), field(m_reading, "menu_id") },
                          { QStringLiteral("day"), field(m_reading, "day") },
                          { QStringLiteral("prolog"), m_editor->toHtml() } };
    const QString path = QStringLiteral("/admin/menu-readings/prologue");
    QCoro::Task<HttpResult> sending = menu_admin::send("POST", path, body);
    const HttpResult result = co_await sending;
    if (!self)
        co_return;
    // Cleared before the result is examined, so that each failure path below leaves the page ready
    // for another try.
    setSaving(false);
    if (result.isError()) {
        menu_admin::menuErrorSnackBar(QString::fromUtf8(saveFailedPrefix) + menu_admin::errorText(result));
        co_return;
    }
    const int status = result.reply().status;
    // Other success codes, such as 204, count as failures too.
    if (status != 200) {
        menu_admin::menuErrorSnackBar(QString::fromUtf8(statusFailedPrefix) + QString::number(status));
        co_return;
    }
    menu_admin::menuInfoSnackBar(QString::fromUtf8(savedText));
    if (AppScope *scope = AppScope::current())
        scope->get<AppNavigator>()->pop(true);
}
