/*
 * Decides whether to offer the onboarding dialog and runs the tutorial choice made in it. The gate
 * keeps a "seen" flag per phone in QSettings and emits a signal the first time. Each option then
 * has TutorialService provide its file, reports progress while busy, and opens the file only if
 * the dialog has stayed open since the choice. A PDF opens on a page inside the app; other files
 * go to the platform's launcher.
 */
#include "OnboardingState.h"

#include "core/platform/PlatformChannel.h"
#include "core/services/AppNavigator.h"
#include "core/widgets/ScreenMessages.h"

#include <QDebug>
#include <QPointer>
#include <QSettings>
#include <QUrl>
#include <QVariantMap>

#include <cmath>

namespace {

constexpr auto kPdfPage = "features/tutorial/presentation/TutorialPdfScreen.qml";

// Shared by the whole process, so a test that sets it affects every gate until it is reset.
bool suppressedForTesting = false;

} // namespace

OnboardingGate::OnboardingGate(QObject *parent)
    : QObject(parent)
{
}

QString OnboardingGate::seenKey(const QVariant &phone)
{
    // An invalid, null or empty phone shares the one "anon" key, so those users are offered the
    // dialog once between them.
    const QString text = phone.isValid() && !phone.isNull() ? phone.toString() : QString();
    return QLatin1String(seenKeyPrefix) + (text.isEmpty() ? QStringLiteral("anon") : text);
}

void OnboardingGate::setSuppressedForTesting(bool suppressed)
{
    suppressedForTesting = suppressed;
}

void OnboardingGate::showIfFirstTime(const QVariant &phone)
{
    if (suppressedForTesting)
        return;
    const QString key = seenKey(phone);
    QSettings settings;
    if (settings.value(key).toBool())
        return;
    // Written before the dialog shows: it is offered once, whatever happens next.
    settings.setValue(key, true);
    // Pushes the flag to permanent storage before anyone reacts to the signal, so a crash in the
    // dialog does not bring it back.
    settings.sync();
    Q_EMIT showRequested();
}

OnboardingOptionState::OnboardingOptionState(QObject *parent)
    : QObject(parent)
{
    if (TutorialService *tutorials = TutorialService::instance()) {
        // The service reports progress for all types, so other types are filtered out. An unknown
        // m_type gives an empty optional, which equals no type.
        connect(tutorials, &TutorialService::progressChanged, this, [this](TutorialType changed) {
            if (TutorialService::typeFromName(m_type) == changed)
                Q_EMIT progressChanged();
        });
    }
}

void OnboardingOptionState::setType(const QString &type)
{
    if (m_type == type)
        return;
    m_type = type;
    Q_EMIT typeChanged();
    Q_EMIT progressChanged();
}

void OnboardingOptionState::setShown(bool shown)
{
    if (m_shown == shown)
        return;
    m_shown = shown;
    // Counting each close lets a running download tell one showing of the dialog from the next.
    if (!shown)
        ++m_showing;
    Q_EMIT shownChanged();
}

void OnboardingOptionState::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
    // progress() depends on m_busy as well as on the service, so its readers must be told too.
    Q_EMIT progressChanged();
}

double OnboardingOptionState::progress() const
{
    const std::optional<TutorialType> type = TutorialService::typeFromName(m_type);
    TutorialService *tutorials = TutorialService::instance();
    // A negative number means there is no progress to show, and progressText() turns it into an
    // empty text.
    if (!m_busy || !type || !tutorials)
        return -1;
    return tutorials->progress(*type).value_or(-1);
}

QString OnboardingOptionState::progressText() const
{
    const double share = progress();
    return share < 0 ? QString() : progressLine(share);
}

QString OnboardingOptionState::progressLine(double share)
{
    // Halves round away from zero: 0.125 reads 13 %.
    return QStringLiteral("Mengunduh %1%").arg(qint64(std::round(share * 100)));
}

void OnboardingOptionState::open()
{
    // One download at a time per option: further taps are ignored until runOpen clears the flag.
    if (m_busy)
        return;
    runOpen();
}

QCoro::Task<> OnboardingOptionState::runOpen()
{
    const std::optional<TutorialType> type = TutorialService::typeFromName(m_type);
    TutorialService *tutorials = TutorialService::instance();
    if (!type || !tutorials)
        co_return;
    QPointer<OnboardingOptionState> self(this);
    // Remembers which showing the choice belongs to. If the count is 0 here and the dialog is
    // closed and reopened during the download, m_shown is true again but the count is 1, so the
    // check after the await still stops the opening.
    const quint64 showing = m_showing;
    setBusy(true);
    auto ensuring = tutorials->ensure(*type);
    const std::optional<QString> file = co_await ensuring;
    if (!self)
        co_return;
    // Cleared before the checks below that may return, otherwise a reopened dialog would find the
    // option busy for good.
    self->setBusy(false);
    // The dialog was closed meanwhile, and maybe opened again: the file is
    // not opened, only a choice made while the dialog is shown opens one.
    if (!self->m_shown || self->m_showing != showing)
        co_return;
    if (!file) {
        ScreenMessages::plain(QString::fromUtf8(unavailableText));
        co_return;
    }
    // The object is not used after this signal, so a listener may close the dialog; the opening
    // works from its own copy of the path.
    Q_EMIT self->fileReady();
    auto opening = openTutorialFile(*file, *type == TutorialType::Pdf);
    co_await opening;
}

QCoro::Task<> OnboardingOptionState::openTutorialFile(QString file, bool isPdf)
{
    if (isPdf) {
        AppNavigator *navigator = AppScope::current() ? AppScope::current()->get<AppNavigator>() : nullptr;
        if (!navigator || !navigator->hasCurrentState())
            co_return;
        const QUrl page = AppNavigator::pageUrl(QLatin1String(kPdfPage));
        const QVariantMap properties { { QStringLiteral("file"), file } };
        auto showing = navigator->pushForResult(page, properties);
        co_await showing;
        co_return;
    }
    const PlatformChannel launcher(QStringLiteral("orvelia/url_launcher"));
    const QString method = QStringLiteral("launch");
    // Full encoding keeps the URL valid for paths with special characters; a space becomes %20.
    const QVariant arguments = QVariantMap { { QStringLiteral("url"), QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded) } };
    auto launching = launcher.invoke(method, arguments);
    const ChannelReply reply = co_await launching;
    // The call succeeding is not enough: the launcher must also answer true. Any other outcome
    // shows the message below, and only an Error reply is logged as well.
    if (reply.ok() && reply.value.toBool())
        co_return;
    if (reply.kind == ChannelReply::Kind::Error)
        qDebug().noquote() << QStringLiteral("openTutorialFile: gagal membuka %1: %2 %3\n")
                                      .arg(file, reply.errorCode, reply.errorMessage);
    ScreenMessages::plain(QString::fromUtf8(cannotOpenText));
}
