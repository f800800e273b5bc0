/*
 * Holds what the feedback detail screen shows and does for one thread. `load` reads the user's
 * role and then the thread into `m_detail`, from which the text, flag, image and message getters
 * derive their values on each call; `detailChanged` tells the view to read them again. Sending a
 * message and closing or reopening each run as a coroutine behind a busy flag, reload the thread
 * afterwards and, in an embedded view, report the change to the list. A `QPointer` to the screen
 * is tested after waits, because the screen may close meanwhile.
 */
#include "FeedbackDetailScreenState.h"

#include "FeedbackFilters.h"
#include "core/services/AppNavigator.h"
#include "core/utils/AppScope.h"
#include "core/utils/UserRoles.h"
#include "core/widgets/AvatarPicture.h"
#include "core/widgets/ScreenMessages.h"
#include "features/auth/data/AuthTokenStorage.h"

#include <QPointer>

using namespace FeedbackFields;

FeedbackDetailScreenState::FeedbackDetailScreenState(QObject *parent)
    : ScreenState(parent)
{
}

// Only stores the id: the thread on show stays as it is until the next `load`.
void FeedbackDetailScreenState::setFeedbackId(int id)
{
    if (id == m_feedbackId)
        return;
    m_feedbackId = id;
    Q_EMIT feedbackIdChanged();
}

void FeedbackDetailScreenState::setEmbedded(bool embedded)
{
    if (embedded == m_embedded)
        return;
    m_embedded = embedded;
    Q_EMIT embeddedChanged();
}

void FeedbackDetailScreenState::reportChange()
{
    Q_EMIT changed();
}

void FeedbackDetailScreenState::componentComplete()
{
    // Set before the base class runs, so that a load started from there gets past the check at the
    // top of `load`.
    m_complete = true;
    ScreenState::componentComplete();
}

QString FeedbackDetailScreenState::title() const
{
    return m_detail ? text(*m_detail, QStringLiteral("title")).value_or(QString()) : QString();
}

QString FeedbackDetailScreenState::infoLine() const
{
    if (!m_detail)
        return {};
    QStringList parts;
    // Only an admin sees who sent the thread. Empty parts are left out, so the bullet appears only
    // between a name and a date, never at either end.
    if (m_isAdmin && hasSender(*m_detail)) {
        const QString name = senderName(*m_detail).value_or(QString());
        if (!name.isEmpty())
            parts.append(name);
    }
    const QString sent = dateTimeText(m_detail->value(QStringLiteral("created_at")));
    if (!sent.isEmpty())
        parts.append(sent);
    return parts.join(QStringLiteral(" \u2022 "));
}

QString FeedbackDetailScreenState::description() const
{
    return m_detail ? text(*m_detail, QStringLiteral("description")).value_or(QString()) : QString();
}

bool FeedbackDetailScreenState::closed() const
{
    return m_detail && isTrue(*m_detail, QStringLiteral("is_closed"));
}

bool FeedbackDetailScreenState::showChat() const
{
    return m_detail && isTrue(*m_detail, QStringLiteral("show_chat"));
}

bool FeedbackDetailScreenState::canChat() const
{
    return m_detail && isTrue(*m_detail, QStringLiteral("can_chat"));
}

QStringList FeedbackDetailScreenState::imageUrls() const
{
    QStringList urls;
    if (!m_detail)
        return urls;
    for (const QVariant &image : m_detail->value(QStringLiteral("images")).toList()) {
        // Only web addresses are fetched, as for the avatars: a file or
        // any other scheme from the server is never read.
        const QUrl url = AvatarPicture::urlOf(text(image.toMap(), QStringLiteral("url")).value_or(QString()));
        if (!url.isEmpty())
            urls.append(url.toString());
    }
    return urls;
}

QVariantList FeedbackDetailScreenState::messages() const
{
    QVariantList newestFirst;
    if (!m_detail)
        return newestFirst;
    const QVariantList list = m_detail->value(QStringLiteral("messages")).toList();
    // Walks the service's list backwards: entries a, b, c come out as c, b, a.
    for (auto it = list.crbegin(); it != list.crend(); ++it) {
        const FeedbackMessageItem message = it->toMap();
        // A message without a sender name shows "-", and the admin mark is added to whatever name
        // results, so such a message from an admin reads "- (Admin)".
        QString name = senderName(message).value_or(QStringLiteral("-"));
        if (isTrue(message, QStringLiteral("is_admin")))
            name += QStringLiteral(" (Admin)");
        newestFirst.append(QVariantMap {
                { QStringLiteral("name"), name },
                { QStringLiteral("isMe"), isTrue(message, QStringLiteral("is_me")) },
                { QStringLiteral("imageUrl"),
                  AvatarPicture::urlOf(text(message, QStringLiteral("image_url")).value_or(QString())).toString() },
                { QStringLiteral("content"), text(message, QStringLiteral("content")).value_or(QString()) },
                { QStringLiteral("time"), dateTimeText(message.value(QStringLiteral("created_at"))) },
        });
    }
    return newestFirst;
}

int FeedbackDetailScreenState::messageCount() const
{
    return m_detail ? int(m_detail->value(QStringLiteral("messages")).toList().size()) : 0;
}

QString FeedbackDetailScreenState::chatBarText() const
{
    // Every state other than closed gets the waiting text, also before a thread has been loaded.
    return QString::fromUtf8(closed() ? closedChatText : waitingChatText);
}

void FeedbackDetailScreenState::setMessageText(const QString &text)
{
    if (text == m_messageText)
        return;
    m_messageText = text;
    Q_EMIT messageTextChanged();
}

void FeedbackDetailScreenState::setAttachmentPath(const QString &path)
{
    if (path == m_attachmentPath)
        return;
    m_attachmentPath = path;
    Q_EMIT attachmentPathChanged();
}

void FeedbackDetailScreenState::setSending(bool sending)
{
    if (sending == m_sending)
        return;
    m_sending = sending;
    Q_EMIT sendingChanged();
}

void FeedbackDetailScreenState::setToggling(bool toggling)
{
    if (toggling == m_toggling)
        return;
    m_toggling = toggling;
    Q_EMIT togglingChanged();
}

QCoro::Task<> FeedbackDetailScreenState::load()
{
    // QML may set properties in any order, so nothing is fetched until the component is complete
    // and has a positive id.
    if (!m_complete || m_feedbackId <= 0)
        co_return;
    QPointer<FeedbackDetailScreenState> self(this);
    QPointer<AuthTokenStorage> storage(AppScope::current()->get<AuthTokenStorage>());
    auto readingRole = storage->getUserRole();
    const std::optional<QString> role = co_await readingRole;
    if (!self)
        co_return;
    try {
        auto reading = FeedbackApi::instance()->detail(m_feedbackId);
        FeedbackItem detail = co_await reading;
        if (!self)
            co_return;
        // Role and thread are stored together, after both reads: `infoLine` depends on both, and
        // one `detailChanged` covers them.
        m_isAdmin = isAdminRole(role);
        m_detail = std::move(detail);
        m_failure.clear();
        Q_EMIT detailChanged();
    } catch (const std::exception &error) {
        if (!self)
            co_return;
        // `m_detail` is left alone, so a failed reload keeps the thread already loaded beside the
        // failure text. The same signal announces both.
        m_failure = QString::fromUtf8(error.what());
        Q_EMIT detailChanged();
    }
}

void FeedbackDetailScreenState::send()
{
    // QCoro tasks start at once, so `runSend` has set `m_sending` before this method returns, and
    // a second tap finds it set. The task is dropped on purpose; the coroutine runs on without it.
    if (m_sending)
        return;
    runSend();
}

QCoro::Task<> FeedbackDetailScreenState::runSend()
{
    const QString content = m_messageText.trimmed();
    const std::optional<QString> picture
            = m_attachmentPath.isEmpty() ? std::nullopt : std::optional<QString>(m_attachmentPath);
    // Text of only spaces counts as empty after trimming. This returns before the busy flag is
    // set, so there is nothing to undo.
    if (content.isEmpty() && !picture)
        co_return;
    QPointer<FeedbackDetailScreenState> self(this);
    setSending(true);
    // Copied before the wait, since the members cannot be read once the screen is gone, yet the
    // list must still be told which thread changed.
    const bool embedded = m_embedded;
    const int id = m_feedbackId;
    try {
        auto sending = FeedbackApi::instance()->sendMessage(m_feedbackId, content, picture);
        co_await sending;
        if (self) {
            // Cleared only after the service took the message; on a failure the text and picture
            // stay for another try.
            setMessageText(QString());
            setAttachmentPath(QString());
            // `load` catches its own failures, so a reload that goes wrong is not reported as a
            // message that was not sent.
            auto reloading = load();
            co_await reloading;
        }
        // The list learns of the message even when the view has closed meanwhile.
        if (embedded) {
            FeedbackApi::instance()->reportThreadChanged(id);
            if (self)
                reportChange();
        }
    } catch (const std::exception &error) {
        if (self)
            ScreenMessages::error(QString::fromUtf8(error.what()));
    }
    if (self)
        setSending(false);
}

void FeedbackDetailScreenState::toggleClosed()
{
    // A loaded thread is required because its flag decides the direction: without one `closed` is
    // false, and the call would always be a close.
    if (m_toggling || !m_detail)
        return;
    runToggle();
}

QCoro::Task<> FeedbackDetailScreenState::runToggle()
{
    QPointer<FeedbackDetailScreenState> self(this);
    const bool reopen = closed();
    setToggling(true);
    try {
        // The second argument is the new state: a closed thread has `reopen` true, passes false
        // and is reopened.
        auto switching = FeedbackApi::instance()->setClosed(m_feedbackId, !reopen);
        FeedbackItem thread = co_await switching;
        if (!self)
            co_return;
        // Shows the new state before the reload, and keeps it if the reload fails, as `load` then
        // leaves `m_detail` untouched.
        m_detail = std::move(thread);
        Q_EMIT detailChanged();
        auto reloading = load();
        co_await reloading;
        if (!self)
            co_return;
        if (m_embedded) {
            FeedbackApi::instance()->reportThreadChanged(m_feedbackId);
            reportChange();
        }
    } catch (const std::exception &error) {
        if (self)
            ScreenMessages::error(QString::fromUtf8(error.what()));
    }
    if (self)
        setToggling(false);
}

void FeedbackDetailScreenState::openImage(const QString &url)
{
    // The address comes in from the caller, so it goes through the same filter as in `imageUrls`;
    // one that yields no URL opens no page.
    if (AvatarPicture::urlOf(url).isEmpty())
        return;
    const QUrl page = AppNavigator::pageUrl(QStringLiteral("core/widgets/PictureViewer.qml"));
    AppScope::current()->get<AppNavigator>()->push(page, { { QStringLiteral("source"), url } });
}
