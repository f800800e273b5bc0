/*
 * Holds the one text being shared and lets a coroutine wait until its dialog is gone. share()
 * stores the text and suspends on closed(); copy() and sendViaWhatsApp() do their work and then
 * end through dismiss(), which emits that signal.
 */
#include "ShareService.h"

#include "core/platform/PlatformChannel.h"
#include "core/widgets/ScreenMessages.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QUrlQuery>
#include <QVariantMap>

#include <QCoroSignal>

ShareService::ShareService(QObject *parent)
    : QObject(parent)
{
}

QCoro::Task<> ShareService::share(QString text)
{
    // Emitted before this call starts its own wait below, so it releases the earlier share() and
    // not this one.
    if (m_showing)
        Q_EMIT closed();
    m_text = text;
    m_showing = true;
    Q_EMIT textChanged();
    auto closing = qCoro(this, &ShareService::closed);
    co_await closing;
}

void ShareService::shareText(const QString &text)
{
    // The task is dropped on purpose of the call: a QCoro coroutine starts at once and runs on
    // without anyone awaiting it.
    share(text);
}

void ShareService::copy()
{
    if (!m_showing)
        return;
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(m_text);
    ScreenMessages::plain(QString::fromUtf8(copiedNotice));
    dismiss();
}

void ShareService::sendViaWhatsApp()
{
    if (!m_showing)
        return;
    // Comes before dismiss(), which clears m_text. The coroutine takes the text by value and so
    // keeps its copy across its await.
    launchWhatsApp(m_text);
    dismiss();
}

void ShareService::dismiss()
{
    if (!m_showing)
        return;
    // The state changes before the signals go out, so a slot that calls dismiss() again returns at
    // the guard above.
    m_showing = false;
    m_text.clear();
    Q_EMIT textChanged();
    Q_EMIT closed();
}

QUrl ShareService::whatsAppUrl(const QString &text)
{
    // The value goes in fully encoded, so that "+", "&", "=" and "#" of the
    // text stay part of it.
    QUrlQuery query;
    // For example, "a+b & c" becomes "a%2Bb%20%26%20c".
    query.addQueryItem(QStringLiteral("text"), QString::fromLatin1(QUrl::toPercentEncoding(text)));
    QUrl url(QStringLiteral("https://wa.me/"));
    url.setQuery(query);
    return url;
}

QCoro::Task<> ShareService::launchWhatsApp(QString text)
{
    QPointer<ShareService> self(this);
    const QVariant arguments = QVariantMap {
        { QStringLiteral("url"), whatsAppUrl(text).toString(QUrl::FullyEncoded) },
    };
    const PlatformChannel launcher(QString::fromLatin1(urlLauncherChannel));
    const QString method = QStringLiteral("launch");
    auto launching = launcher.invoke(method, arguments);
    const ChannelReply reply = co_await launching;
    if (!self)
        co_return;
    // A failed call and a reply of false both count as not opened.
    if (!(reply.ok() && reply.value.toBool()))
        ScreenMessages::plain(QString::fromUtf8(cannotOpenWhatsAppNotice));
}
