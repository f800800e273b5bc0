/*
 * Registers an account from a name and a phone number, by one of two ways that the service's
 * verify method selects. With "message" the WaVerifyScreen flow takes over; with another value the
 * notifier registers the user and the OTP page replaces this form.
 */
#include "RegisterScreenState.h"

#include "AuthPages.h"
#include "WaVerifyScreen.h"
#include "core/services/AppNavigator.h"
#include "core/utils/AppScope.h"
#include "core/utils/PhoneFormatter.h"
#include "core/widgets/ScreenMessages.h"
#include "features/auth/data/AuthApiException.h"
#include "features/auth/data/WaVerifyApi.h"
#include "features/auth/presentation/providers/AuthNotifier.h"

#include <QVariantMap>

RegisterScreenState::RegisterScreenState(QObject *parent)
    : PhoneVerificationFormState(parent)
{
}

void RegisterScreenState::submit(const QString &name, const QString &phone)
{
    registerAccount(name, phone);
}

QCoro::Task<> RegisterScreenState::registerAccount(QString nameText, QString phoneText)
{
    if (busy())
        co_return;
    const QString name = nameText.trimmed();
    const QString phone = PhoneFormatter::format(phoneText);
    if (name.isEmpty() || phone.isEmpty()) {
        ScreenMessages::error(QString::fromUtf8(missingFieldsText));
        co_return;
    }
    // Set before the first wait, so a second submit during it is stopped by the busy() check
    // above.
    setLoading(true);
    QPointer<RegisterScreenState> self(this);

    const WaVerifyApi api;
    auto asking = api.verifyMethod();
    const QString method = co_await asking;
    if (!self)
        co_return;

    // The own flag is released first, because from here busy() follows the notifier's loading
    // state. registerWithOtp() starts without a wait in between.
    if (method != QLatin1String("message")) {
        setLoading(false);
        auto registering = registerWithOtp(name, phone);
        co_await registering;
        co_return;
    }

    try {
        auto resuming = WaVerifyScreen::resumeIfAny(self.data(), phone);
        const bool resumed = co_await resuming;
        if (!self)
            co_return;
        // A new verification is started only if none was resumed for this number.
        if (!resumed) {
            auto starting = api.start(phone, WaVerifyPurpose::Register, name);
            const WaVerifyInfo info = co_await starting;
            if (!self)
                co_return;
            auto opening = WaVerifyScreen::open(phone, info);
            co_await opening;
        }
    } catch (const AuthApiException &failure) {
        if (self)
            ScreenMessages::error(failure.message());
    } catch (...) {
    }
    // Reached after success and after a caught failure alike, so the form can be submitted again.
    if (self)
        setLoading(false);
}

QCoro::Task<> RegisterScreenState::registerWithOtp(QString name, QString phone)
{
    QPointer<RegisterScreenState> self(this);
    // Held weakly, since the notifier may be destroyed while its request runs; the failure branch
    // tests it again before reading the error text.
    QPointer<AuthNotifier> notifier = auth();
    if (!notifier)
        co_return;
    auto registering = notifier->registerUser(name, phone);
    const bool registered = co_await registering;
    if (!self)
        co_return;
    if (registered) {
        ScreenMessages::success(QString::fromUtf8(registeredText));
        // The registration sends no code: the user asks for it there.
        openOtpPage(phone, false);
    } else if (notifier && !notifier->errorText().isEmpty()) {
        ScreenMessages::error(notifier->errorText());
    }
}
