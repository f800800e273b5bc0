/*
 * Guides the user through sending a WhatsApp message and polls the service until it has an
 * outcome. Opening WhatsApp, or arriving with a resumed verification, switches the page to waiting
 * and starts the timer; ticks and returns to the foreground both lead to check(). A final status
 * stops the timer and either replaces the page with the password creation or sets an end view. The
 * view is derived from the end and waiting fields, and viewChanged announces changes to these and
 * to the offline and long-wait flags.
 */
#include "WaVerifyScreenState.h"

#include "AuthPages.h"
#include "WaVerifyScreen.h"
#include "core/platform/PlatformChannel.h"
#include "core/services/AppNavigator.h"
#include "core/utils/AppScope.h"
#include "core/utils/Clock.h"
#include "core/widgets/ScreenMessages.h"
#include "features/auth/data/AuthApiException.h"

#include <QPointer>
#include <QRegularExpression>
#include <QUrl>
#include <QVariantMap>

namespace {

// One interval shared by all instances; a page picks it up on construction and again whenever
// polling starts.
int &pollInterval()
{
    static int s_interval = WaVerifyScreenState::defaultPollIntervalMs;
    return s_interval;
}

AppNavigator *navigator()
{
    AppScope *scope = AppScope::current();
    AppNavigator *pages = scope ? scope->get<AppNavigator>() : nullptr;
    // Null without a scope, a navigator or a current navigator state. Callers then skip the
    // navigation.
    return pages && pages->hasCurrentState() ? pages : nullptr;
}

} // namespace

WaVerifyScreenState::WaVerifyScreenState(QObject *parent)
    : ScreenState(parent)
    , m_foreground(this)
{
    m_pollTimer.setInterval(pollInterval());
    connect(&m_pollTimer, &QTimer::timeout, this, [this] { check(); });
    connect(&m_foreground, &ForegroundWatcher::resumed, this, &WaVerifyScreenState::applicationResumed);
}

void WaVerifyScreenState::setPollIntervalForTesting(int milliseconds)
{
    pollInterval() = milliseconds > 0 ? milliseconds : defaultPollIntervalMs;
}

void WaVerifyScreenState::setPhone(const QString &phone)
{
    if (m_phone == phone)
        return;
    m_phone = phone;
    Q_EMIT inputChanged();
}

void WaVerifyScreenState::setInfo(const QVariant &info)
{
    // A value of another type becomes a default WaVerifyInfo, so the page does not keep the
    // details of an earlier verification.
    m_info = info.canConvert<WaVerifyInfo>() ? info.value<WaVerifyInfo>() : WaVerifyInfo();
    Q_EMIT inputChanged();
}

void WaVerifyScreenState::setResumed(bool resumed)
{
    if (m_resumed == resumed)
        return;
    m_resumed = resumed;
    Q_EMIT inputChanged();
}

void WaVerifyScreenState::componentComplete()
{
    // The resumed flag is read here and not in the constructor, because QML has set the initial
    // properties only by now.
    ScreenState::componentComplete();
    // A resumed verification waits from the start.
    m_waiting = m_resumed;
    Q_EMIT viewChanged();
    if (m_waiting)
        startPolling();
}

WaVerifyScreenState::View WaVerifyScreenState::view() const
{
    // An end outranks waiting: m_waiting stays true after polling stops, so testing it first would
    // hide the end view.
    if (m_end)
        return *m_end;
    return m_waiting ? Waiting : Instructions;
}

QString WaVerifyScreenState::senderNote() const
{
    const bool reset = m_info.purpose == WaVerifyPurpose::ResetPassword;
    return QStringLiteral("Kirim dari WhatsApp nomor ") + m_phone + QStringLiteral(" yang Anda ")
        + (reset ? QStringLiteral("gunakan untuk akun ini") : QStringLiteral("daftarkan")) + QLatin1Char('.');
}

QString WaVerifyScreenState::waitingNote() const
{
    return QStringLiteral("Halaman ini akan lanjut otomatis setelah pesan diterima oleh nomor OVL ")
        + displaySystemNumber(m_info.systemNumber.value_or(QString())) + QLatin1Char('.');
}

QString WaVerifyScreenState::endTitle() const
{
    // Any view but NotRegistered gets the expired wording, so the end texts mean something only
    // once an end is set.
    return view() == NotRegistered ? QStringLiteral("Nomor ini belum terdaftar") : QStringLiteral("Permintaan kedaluwarsa");
}

QString WaVerifyScreenState::endText() const
{
    if (view() == NotRegistered)
        return QStringLiteral("Nomor ") + m_phone
            + QStringLiteral(" belum terdaftar di Orvelia. Silakan daftar terlebih dahulu.");
    return QStringLiteral("Silakan ulangi dari awal.");
}

QString WaVerifyScreenState::endButton() const
{
    return view() == NotRegistered ? QStringLiteral("Daftar") : QStringLiteral("Ulangi");
}

QString WaVerifyScreenState::displaySystemNumber(const QString &systemNumber)
{
    if (!systemNumber.startsWith(QLatin1String("62")))
        return systemNumber;
    // The country code 62 becomes a leading 0, then digits are grouped 4-4-rest: "6281234567890"
    // gives "081234567890" and then "0812-3456-7890". Fewer than nine local digits do not match
    // and come back ungrouped; a number without the 62 is returned unchanged.
    const QString local = QLatin1Char('0') + systemNumber.mid(2);
    static const QRegularExpression groups(QStringLiteral("^(\\d{4})(\\d{4})(\\d+)$"));
    const QRegularExpressionMatch match = groups.match(local);
    if (!match.hasMatch())
        return local;
    return match.captured(1) + QLatin1Char('-') + match.captured(2) + QLatin1Char('-') + match.captured(3);
}

QString WaVerifyScreenState::messagePreviewOf(const QString &messageText)
{
    QString preview = messageText;
    // Asterisks are WhatsApp's bold marks, so "*Kode* 12" is previewed as "Kode 12".
    preview.remove(QLatin1Char('*'));
    return preview;
}

bool WaVerifyScreenState::isWhatsAppLink(const QString &link)
{
    const QUrl url(link, QUrl::StrictMode);
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("whatsapp"))
        return true;
    // A port of -1 means the link names none. User info is refused because text before an @ can
    // make a link look as if it led to another host.
    if (scheme != QLatin1String("https") || !url.userInfo().isEmpty() || (url.port() != -1 && url.port() != 443))
        return false;
    const QString host = url.host().toLower();
    // The host must match exactly; a longer name that merely contains one of these is refused.
    return host == QLatin1String("wa.me") || host == QLatin1String("api.whatsapp.com");
}

void WaVerifyScreenState::sendWhatsApp()
{
    openWhatsApp();
}

QCoro::Task<> WaVerifyScreenState::openWhatsApp()
{
    const QString link = m_info.waUrl.value_or(QString());
    if (link.isEmpty())
        co_return;
    QPointer<WaVerifyScreenState> self(this);
    // Stays false for a refused link too, so that case ends in the same message as a failed
    // launch.
    bool opened = false;
    // Only WhatsApp's own links go to the system: a forged reply must not
    // start another program or open a local file.
    if (isWhatsAppLink(link)) {
        QVariantMap arguments;
        arguments.insert(QStringLiteral("url"), link);
        const PlatformChannel launcher(QStringLiteral("orvelia/url_launcher"));
        const QString method = QStringLiteral("launch");
        const QVariant launchArguments = arguments;
        auto launching = launcher.invoke(method, launchArguments);
        const ChannelReply reply = co_await launching;
        opened = reply.ok() && reply.value.toBool();
    }
    if (!self)
        co_return;
    if (!opened) {
        ScreenMessages::error(QString::fromUtf8(launchFailedText));
        co_return;
    }
    // Opening WhatsApp again while already waiting just launches it; polling is not restarted.
    if (!m_waiting) {
        m_waiting = true;
        Q_EMIT viewChanged();
        startPolling();
    }
}

void WaVerifyScreenState::startPolling()
{
    // Set once and kept, so the long wait is counted from the first start of polling.
    if (!m_pollStartedAt)
        m_pollStartedAt = Clock::now();
    m_pollTimer.setInterval(pollInterval());
    m_pollTimer.start();
    // Asks at once, since the timer's first tick comes a full interval later.
    check();
}

void WaVerifyScreenState::stopPolling()
{
    m_pollTimer.stop();
}

QCoro::Task<> WaVerifyScreenState::check()
{
    // A tick or a return to the foreground during an unanswered request is dropped, so a slow
    // service never has two status requests from this page at once.
    if (m_checking)
        co_return;
    m_checking = true;
    QPointer<WaVerifyScreenState> self(this);
    try {
        const QString phone = m_phone;
        auto asking = m_api.status(phone);
        const QString status = co_await asking;
        if (!self)
            co_return;
        // An answer of whatever status proves the service is reachable. One that matches no branch
        // below, such as "pending", leaves the timer running.
        setOffline(false);
        if (status == QLatin1String("verified")) {
            stopPolling();
            goCreatePassword();
        } else if (status == QLatin1String("expired") || status == QLatin1String("none")) {
            stopPolling();
            setEnd(Expired);
        } else if (status == QLatin1String("not_registered")) {
            stopPolling();
            setEnd(NotRegistered);
        }
    } catch (const AuthApiException &) {
        // A refused request counts as a failed one: polling goes on.
        if (self)
            setOffline(true);
    } catch (...) {
    }
    // Exceptions also end up here, possibly after the page was destroyed, and the replacement
    // above may have removed it, so the pointer is checked once more before the flag is released.
    if (!self)
        co_return;
    m_checking = false;
    refreshLongWait();
}

void WaVerifyScreenState::applicationResumed()
{
    // Checks right away when the user comes back from WhatsApp instead of waiting for the next
    // tick. Before sending and after an end there is nothing to ask.
    if (m_waiting && !m_end)
        check();
}

void WaVerifyScreenState::refreshLongWait()
{
    // Evaluated after a check, so the hint can appear somewhat later than the limit. The
    // comparison is strict: exactly longWaitSeconds is not yet long.
    const bool longWait = m_pollStartedAt && m_pollStartedAt->secsTo(Clock::now()) > longWaitSeconds;
    if (longWait == m_longWait)
        return;
    m_longWait = longWait;
    Q_EMIT viewChanged();
}

void WaVerifyScreenState::setOffline(bool offline)
{
    if (m_offline == offline)
        return;
    m_offline = offline;
    Q_EMIT viewChanged();
}

void WaVerifyScreenState::setEnd(View end)
{
    m_end = end;
    Q_EMIT viewChanged();
}

void WaVerifyScreenState::goCreatePassword()
{
    ScreenMessages::success(QString::fromUtf8(verifiedNotice));
    if (AppNavigator *pages = navigator()) {
        QVariantMap properties;
        properties.insert(QStringLiteral("phone"), m_phone);
        properties.insert(QStringLiteral("purpose"), WaVerifyPurposeX::wireValue(m_info.purpose));
        // Replaces this page instead of pushing on top of it, so going back does not return to a
        // finished verification.
        pages->replace(WaVerifyScreen::createPasswordPageUrl(), properties);
    }
}

void WaVerifyScreenState::changeNumber()
{
    if (AppNavigator *pages = navigator())
        pages->pop();
}

void WaVerifyScreenState::endAction()
{
    AppNavigator *pages = navigator();
    if (!pages)
        return;
    // An unknown number continues to registration with the phone filled in, while an expired
    // request returns to the page below to start over. In the other views this does nothing.
    if (view() == NotRegistered) {
        QVariantMap properties;
        properties.insert(QStringLiteral("initialPhone"), m_phone);
        pages->replace(AuthPages::registration(), properties);
    } else if (view() == Expired) {
        pages->pop();
    }
}
