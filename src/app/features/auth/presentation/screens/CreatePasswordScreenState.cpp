/*
 * Lets a user set a password after the number has been verified, for a new account or a reset. The
 * purpose only switches the wording; both cases go through the same completing call. Input is
 * checked locally first, then the busy flag covers the request, and success replaces the open
 * pages with the dashboard. Errors are kept as state for the view instead of being shown as
 * messages.
 */
#include "CreatePasswordScreenState.h"

#include "AuthPages.h"
#include "core/services/AppNavigator.h"
#include "core/utils/AppScope.h"
#include "core/widgets/ScreenMessages.h"
#include "features/auth/data/AuthApiException.h"

#include <QPointer>
#include <QVariantMap>

CreatePasswordScreenState::CreatePasswordScreenState(QObject *parent)
    : ScreenState(parent)
{
}

void CreatePasswordScreenState::setPhone(const QString &phone)
{
    if (m_phone == phone)
        return;
    m_phone = phone;
    Q_EMIT inputChanged();
}

void CreatePasswordScreenState::setPurpose(const QString &purpose)
{
    // The title and the instruction are derived from the purpose, so the view must read them again
    // after this.
    m_purpose = WaVerifyPurposeX::parse(purpose);
    Q_EMIT inputChanged();
}

QString CreatePasswordScreenState::title() const
{
    return isReset() ? QStringLiteral("Password Baru") : QStringLiteral("Buat Password");
}

QString CreatePasswordScreenState::verifiedText() const
{
    return QStringLiteral("Nomor ") + m_phone + QStringLiteral(" terverifikasi");
}

QString CreatePasswordScreenState::instruction() const
{
    return isReset() ? QStringLiteral("Buat password baru untuk akun Anda.")
                     : QStringLiteral("Buat password untuk masuk ke aplikasi.");
}

void CreatePasswordScreenState::toggleObscured()
{
    m_obscured = !m_obscured;
    Q_EMIT obscuredChanged();
}

void CreatePasswordScreenState::submit(const QString &password, const QString &confirmation)
{
    save(password, confirmation);
}

void CreatePasswordScreenState::back()
{
    // Leaving is refused while a request runs, so its outcome still finds the page there.
    if (m_busy)
        return;
    AppScope *scope = AppScope::current();
    AppNavigator *pages = scope ? scope->get<AppNavigator>() : nullptr;
    if (pages && pages->hasCurrentState())
        pages->pop();
}

QCoro::Task<> CreatePasswordScreenState::save(QString password, QString confirmation)
{
    if (m_busy)
        co_return;
    // Taken as typed: spaces count, and the length test comes first.
    if (password.size() < minimumLength) {
        // The length is counted in UTF-16 units, so a character outside the basic plane, such as
        // most emoji, counts as two.
        setError(QString::fromUtf8(tooShortText));
        co_return;
    }
    if (confirmation != password) {
        setError(QString::fromUtf8(mismatchText));
        co_return;
    }
    // Set only after both checks, so their early returns leave no flag behind. Clearing the error
    // removes the message of an earlier attempt.
    setBusy(true);
    setError(QString());

    QPointer<CreatePasswordScreenState> self(this);
    try {
        // A copy for this request, so a setPhone call during the wait cannot change the number
        // being sent.
        const QString phone = m_phone;
        auto completing = m_api.complete(phone, password, confirmation);
        const VerifyOtpResult result = co_await completing;
        if (!self)
            co_return;
        ScreenMessages::success(isReset() ? QStringLiteral("Password berhasil diganti.")
                                          : QStringLiteral("Pendaftaran berhasil. Selamat datang!"));
        AppScope *scope = AppScope::current();
        AppNavigator *pages = scope ? scope->get<AppNavigator>() : nullptr;
        if (pages && pages->hasCurrentState()) {
            QVariantMap properties;
            properties.insert(QStringLiteral("name"), result.name);
            properties.insert(QStringLiteral("phone"), result.phone);
            // Replaces the whole stack, so going back does not lead into the sign-in pages again.
            // This object may be destroyed with them, which is why self is tested once more at the
            // end.
            pages->replaceAll(AuthPages::dashboard(), properties);
        }
    } catch (const AuthApiException &failure) {
        // The failure's own message becomes the error state, and the page stays open for another
        // attempt.
        if (self)
            setError(failure.message());
    } catch (...) {
        // A reply without a token or a user: nothing to show.
    }
    // Reached after success and after both kinds of exception, so no outcome leaves a living page
    // locked.
    if (self)
        setBusy(false);
}

void CreatePasswordScreenState::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

void CreatePasswordScreenState::setError(const QString &error)
{
    if (m_error == error)
        return;
    m_error = error;
    Q_EMIT errorChanged();
}
