/*
 * Collects a title, a description and screenshot paths and sends them as one new thread. submit()
 * checks the trimmed texts and hands copies to the coroutine runSubmit(), which waits for
 * FeedbackApi and then either shows a notice and pops the page, or shows the error and keeps the
 * form filled. m_sending lets only one send run at a time.
 */
#include "FeedbackFormScreenState.h"

#include "core/services/AppNavigator.h"
#include "core/utils/AppScope.h"
#include "core/widgets/ScreenMessages.h"
#include "features/feedback/data/FeedbackApi.h"

#include <QPointer>

FeedbackFormScreenState::FeedbackFormScreenState(QObject *parent)
    : QObject(parent)
{
}

void FeedbackFormScreenState::setTitle(const QString &title)
{
    // The limit counts UTF-16 units, so a character stored as a surrogate pair takes two of the
    // 150.
    const QString limited = title.left(maxTitleLength);
    if (limited == m_title)
        return;
    m_title = limited;
    Q_EMIT titleChanged();
}

void FeedbackFormScreenState::setDescription(const QString &description)
{
    const QString limited = description.left(maxDescriptionLength);
    if (limited == m_description)
        return;
    m_description = limited;
    Q_EMIT descriptionChanged();
}

QList<QUrl> FeedbackFormScreenState::screenshotUrls() const
{
    QList<QUrl> urls;
    for (const QString &path : m_screenshots)
        urls.append(QUrl::fromLocalFile(path));
    return urls;
}

void FeedbackFormScreenState::addScreenshots(const QStringList &paths)
{
    // Read before appending, because room() shrinks with the list. With 3 attached and 2 picked,
    // room() would be 0 afterwards and the notice would show although both fitted.
    const int space = room();
    if (space <= 0 || paths.isEmpty())
        return;
    m_screenshots.append(paths.mid(0, space));
    Q_EMIT screenshotsChanged();
    if (paths.size() > space)
        ScreenMessages::plain(QString::fromUtf8(tooManyText));
}

void FeedbackFormScreenState::removeScreenshot(int index)
{
    if (index < 0 || index >= m_screenshots.size())
        return;
    m_screenshots.removeAt(index);
    Q_EMIT screenshotsChanged();
}

QString FeedbackFormScreenState::sentNotice(int failedUploads)
{
    if (failedUploads == 0)
        return QString::fromUtf8(sentText);
    return QStringLiteral("Kritik & saran terkirim, tetapi %1 gambar gagal diunggah (ukuran terlalu besar).")
            .arg(failedUploads);
}

void FeedbackFormScreenState::setSending(bool sending)
{
    if (sending == m_sending)
        return;
    m_sending = sending;
    Q_EMIT sendingChanged();
}

void FeedbackFormScreenState::submit()
{
    if (m_sending)
        return;
    const QString title = m_title.trimmed();
    const QString description = m_description.trimmed();
    if (title.isEmpty() || description.isEmpty()) {
        ScreenMessages::plain(QString::fromUtf8(requiredText));
        return;
    }
    runSubmit(title, description, m_screenshots);
}

// The arguments are taken by value because the coroutine can outlive the call in submit(), whose
// local texts are gone by the time it resumes.
QCoro::Task<> FeedbackFormScreenState::runSubmit(QString title, QString description, QStringList screenshots)
{
    QPointer<FeedbackFormScreenState> self(this);
    setSending(true);
    try {
        auto creating = FeedbackApi::instance()->create(title, description, screenshots);
        const int failed = co_await creating;
        // The form may have been destroyed during the wait; self is then null and no member may be
        // touched.
        if (!self)
            co_return;
        // With refused screenshots the thread still counts as sent; only the notice differs.
        if (failed == 0)
            ScreenMessages::success(sentNotice(failed));
        else
            ScreenMessages::plain(sentNotice(failed));
        // m_sending stays true after a success, so submit() does nothing more while the page
        // closes. The true result makes the list's runCreate() reload.
        Q_EMIT sent();
        AppScope::current()->get<AppNavigator>()->pop(true);
    } catch (const std::exception &error) {
        if (!self)
            co_return;
        setSending(false);
        QString text = QString::fromUtf8(error.what());
        // Cuts out the first "Exception: ", which is 11 characters long, and keeps the text on
        // both sides of it.
        const qsizetype at = text.indexOf(QLatin1String("Exception: "));
        if (at >= 0)
            text.remove(at, 11);
        ScreenMessages::error(text);
    }
}
