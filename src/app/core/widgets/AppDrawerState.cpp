/*
 * Supplies the drawer with the user's details, the destinations open to that user's role, and a
 * version line. `load`, started by ScreenState, takes the user from AuthNotifier's last verify
 * result if there is one, otherwise from AuthTokenStorage, and reads the version afterwards.
 * `setUser` publishes the user as a whole. Role and current route together decide `destinations`,
 * so setting either one announces the list again.
 */
#include "AppDrawerState.h"

#include "AvatarPicture.h"

#include "core/layout/AppDestinations.h"
#include "core/services/AppVersionService.h"
#include "core/utils/AppScope.h"
#include "core/utils/UserRoles.h"
#include "features/auth/data/AuthTokenStorage.h"
#include "features/auth/presentation/providers/AuthNotifier.h"

#include <QPointer>

AppDrawerState::AppDrawerState(QObject* parent)
    : ScreenState(parent)
{
}

QString AppDrawerState::initialsOf(const QString& name)
{
    // Skipping empty parts means doubled spaces give no empty words, so reading a word's first
    // character below is valid.
    const QStringList words = name.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return QStringLiteral("OVL");
    QString initials;
    // Two words at most count: "ab cd ef" gives "AC", and a single "ab" gives "A".
    for (qsizetype i = 0; i < qMin<qsizetype>(2, words.size()); ++i) {
        const QString& word = words.at(i);
        // A character outside the basic plane takes both halves of its pair.
        const qsizetype length = word.size() > 1 && word.at(0).isHighSurrogate() ? 2 : 1;
        initials += word.left(length);
    }
    return initials.toUpper();
}

QUrl AppDrawerState::safePictureUrl(const std::optional<QString>& picture)
{
    return picture ? AvatarPicture::urlOf(*picture) : QUrl();
}

QString AppDrawerState::versionTextOf(const QString& version, const QString& buildNumber)
{
    if (version.isEmpty())
        return QStringLiteral("Orvelia");
    // Both values go in with one `arg` call, so a "%2" inside the version would not be taken for a
    // placeholder.
    return QStringLiteral("Orvelia v%1 (%2)").arg(version, buildNumber);
}

void AppDrawerState::setCurrentRoute(const QString& route)
{
    if (m_currentRoute == route)
        return;
    m_currentRoute = route;
    Q_EMIT currentRouteChanged();
    // The list is worked out from the route on each read, so its observers must be told as well.
    Q_EMIT destinationsChanged();
}

QVariantList AppDrawerState::destinations() const
{
    // Until the user is read the drawer offers what every role sees.
    return AppDestinations::entriesFor(m_role.isEmpty() ? UserRoles::member : m_role, m_currentRoute);
}

bool AppDrawerState::choose(const QString& path)
{
    return AppDestinations::goToDestination(path, m_currentRoute);
}

void AppDrawerState::setUser(
    const QString& name, const QString& phone, const QString& role, const std::optional<QString>& picture)
{
    // All four fields change before the first signal, so a handler never reads the new name with
    // the old role.
    m_name = name;
    m_phone = phone;
    m_role = role;
    m_profilePicture = picture;
    Q_EMIT userChanged();
    Q_EMIT destinationsChanged();
}

QCoro::Task<> AppDrawerState::load()
{
    QPointer<AppDrawerState> self(this);
    AppScope* scope = AppScope::current();
    if (!scope)
        co_return;

    // Read once, without observing: the drawer shows the user as it was
    // when it opened.
    const std::optional<VerifyOtpResult> signedIn = scope->get<AuthNotifier>()->state().lastVerifyResult;
    if (signedIn) {
        setUser(signedIn->name, signedIn->phone, signedIn->role, signedIn->profilePicture);
    } else {
        // The storage holds nothing itself; this one lives as long as the load.
        AuthTokenStorage storage;
        // The four reads run one after another, and `setUser` waits for the last of them, so the
        // drawer does not show a half-read user.
        auto readingName = storage.getUserName();
        const std::optional<QString> name = co_await readingName;
        if (!self)
            co_return;
        auto readingPhone = storage.getUserPhone();
        const std::optional<QString> phone = co_await readingPhone;
        if (!self)
            co_return;
        auto readingRole = storage.getUserRole();
        const std::optional<QString> role = co_await readingRole;
        if (!self)
            co_return;
        auto readingPicture = storage.getUserProfilePicture();
        const std::optional<QString> picture = co_await readingPicture;
        if (!self)
            co_return;
        // A missing name, phone or role gets its own fallback, the role falling to plain member; a
        // missing picture stays absent.
        setUser(name.value_or(unknownName), phone.value_or(unknownPhone), role.value_or(UserRoles::member),
            picture);
    }

    // The user is already published here, so a failing lookup costs only the version text, and
    // nothing thrown inside reaches `runLoad`.
    try {
        auto reading = AppVersionService::packageInfo();
        const PackageInfo info = co_await reading;
        if (!self)
            co_return;
        const QString text = versionTextOf(info.version, info.buildNumber);
        // A reload that finds the same version stays silent.
        if (text != m_versionText) {
            m_versionText = text;
            Q_EMIT versionTextChanged();
        }
    } catch (...) {
        // Without package information the footer keeps its bare name.
    }
}
