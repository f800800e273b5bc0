/*
 * Fetches, shows, shares and replaces one group's join code. Loading and replacing both run
 * through fetch, which ends in setInfo, so a new code or its absence reaches the page through one
 * signal. Copying and sharing read the kept code and do nothing without one. A replacement takes
 * two steps, a request that only emits a signal and a confirmation that starts the call; both are
 * ignored while loading.
 */
#include "JoinCodeShareScreenState.h"

#include "core/network/ApiClientProvider.h"
#include "core/services/ShareService.h"
#include "core/theme/AppFonts.h"
#include "core/utils/AppScope.h"
#include "core/widgets/ScreenMessages.h"
#include "features/group/data/JoinCodeException.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>

JoinCodeShareScreenState::JoinCodeShareScreenState(QObject *parent)
    : ScreenState(parent)
{
}

void JoinCodeShareScreenState::setGroupId(const QString &groupId)
{
    if (groupId == m_groupId)
        return;
    m_groupId = groupId;
    Q_EMIT groupChanged();
}

void JoinCodeShareScreenState::setGroupName(const QString &groupName)
{
    if (groupName == m_groupName)
        return;
    m_groupName = groupName;
    Q_EMIT groupChanged();
}

QString JoinCodeShareScreenState::codeFontFamily()
{
    return AppFonts::use(QStringLiteral("Roboto Mono"));
}

QString JoinCodeShareScreenState::usageNote() const
{
    return m_info ? usageNoteFor(*m_info) : QString();
}

// A spent single-use code names its user when that name is known. A code for several people shows
// its count: usesCount 3 gives "Sudah dipakai 3 orang.", while 0 gives the general sentence.
QString JoinCodeShareScreenState::usageNoteFor(const JoinCodeInfo &info)
{
    if (info.singleUse) {
        if (!info.isUsedUp())
            return QStringLiteral("Kode ini hanya untuk 1 orang. Setelah dipakai, buat kode baru.");
        QString note = QStringLiteral("Kode ini sudah dipakai");
        if (info.usedByName)
            note += QStringLiteral(" oleh ") + *info.usedByName;
        return note + QStringLiteral(". Tekan \"Buat kode baru\" untuk mengundang orang lain.");
    }
    if (info.usesCount <= 0)
        return QStringLiteral("Kode bisa dipakai beberapa orang.");
    return QStringLiteral("Sudah dipakai %1 orang.").arg(info.usesCount);
}

QString JoinCodeShareScreenState::shareText(const QString &groupName, const JoinCodeInfo &info)
{
    // Joined with + instead of arg, so a group name that contains "%1" stays as typed.
    return QStringLiteral("Ayo bergabung ke grup baca \"") + groupName + QStringLiteral("\" di aplikasi Orvelia.\n\n")
            + QStringLiteral("Buka link ini: ") + info.shareUrl + QLatin1Char('\n')
            + QStringLiteral("atau di aplikasi pilih Gabung lalu masukkan kode: ") + info.displayCode;
}

void JoinCodeShareScreenState::copyCode()
{
    if (!m_info)
        return;
    QGuiApplication::clipboard()->setText(m_info->displayCode);
    ScreenMessages::plain(QString::fromUtf8(copiedNotice));
}

void JoinCodeShareScreenState::share()
{
    // A used-up code can still be copied, but it is not passed on to others.
    if (!m_info || m_info->isUsedUp())
        return;
    AppScope::current()->get<ShareService>()->shareText(shareText(m_groupName, *m_info));
}

void JoinCodeShareScreenState::requestRegeneration()
{
    if (!loading())
        Q_EMIT regenerationConfirmationRequested();
}

void JoinCodeShareScreenState::confirmRegeneration()
{
    // Checked again because loading may have started while the dialog was open.
    if (!loading())
        regenerate();
}

QCoro::Task<> JoinCodeShareScreenState::regenerate()
{
    QPointer<JoinCodeShareScreenState> self(this);
    setErrorMessage(QString());
    setLoading(true);
    auto fetching = fetch(Call::Regenerate);
    co_await fetching;
    // fetch turns a JoinCodeException into a message, so loading also ends after a refusal.
    if (self)
        setLoading(false);
}

QCoro::Task<> JoinCodeShareScreenState::load()
{
    return fetch(Call::Current);
}

QCoro::Task<> JoinCodeShareScreenState::fetch(Call call)
{
    // Turns null when the screen is destroyed during the wait; members are touched afterwards only
    // once this has been checked.
    QPointer<JoinCodeShareScreenState> self(this);
    // The call keeps its own copies: the screen may close while it runs.
    const JoinCodeApi calls = api();
    const QString groupId = m_groupId;
    try {
        auto fetching = call == Call::Current ? calls.myCode(groupId) : calls.regenerate(groupId);
        const JoinCodeInfo info = co_await fetching;
        if (!self)
            co_return;
        setInfo(info);
    } catch (const JoinCodeException &error) {
        if (!self)
            co_return;
        setInfo(std::nullopt);
        setErrorMessage(error.message());
    }
}

void JoinCodeShareScreenState::setInfo(std::optional<JoinCodeInfo> info)
{
    m_info = std::move(info);
    Q_EMIT codeChanged();
}

const JoinCodeApi &JoinCodeShareScreenState::api()
{
    // Built on first use and then kept; fetch works on a copy of it.
    if (!m_api)
        m_api.emplace(ApiClientProvider::shared());
    return *m_api;
}
