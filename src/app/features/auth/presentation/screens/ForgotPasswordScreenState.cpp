/*
 * Turns a typed phone number into a proof of ownership, asking the service first which method
 * applies. The message method runs to its end here, the loading flag staying set until the
 * verification page has closed, while the other method requests a code through the notifier and
 * opens the OTP page. Each wait is followed by a check that the page still exists.
 */
#include "ForgotPasswordScreenState.h"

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

ForgotPasswordScreenState::ForgotPasswordScreenState(QObject *parent)
    : PhoneVerificationFormState(parent)
{
}

void ForgotPasswordScreenState::submit(const QString &phone)
{
    recover(phone);
}

QCoro::Task<> ForgotPasswordScreenState::recover(QString phoneText)
{
    // A second tap during a running submission is dropped before it can start another
    // verification.
    if (busy())
        co_return;
    const QString phone = PhoneFormatter::format(phoneText);
    if (phone.isEmpty()) {
        ScreenMessages::error(QString::fromUtf8(missingPhoneText));
        co_return;
    }
    setLoading(true);
    QPointer<ForgotPasswordScreenState> self(this);

    const WaVerifyApi api;
    auto asking = api.verifyMethod();
    const QString method = co_await asking;
    if (!self)
        co_return;

    if (method == QLatin1String("message")) {
        try {
            // An open verification is tried first, so that start does not begin a second one for
            // the same number.
            auto resuming = WaVerifyScreen::resumeIfAny(self.data(), phone);
            const bool resumed = co_await resuming;
            if (!self)
                co_return;
            if (!resumed) {
                auto starting = api.start(phone, WaVerifyPurpose::ResetPassword);
                const WaVerifyInfo info = co_await starting;
                if (!self)
                    co_return;
                auto opening = WaVerifyScreen::open(phone, info);
                co_await opening;
            }
        } catch (const AuthApiException &failure) {
            // Only an AuthApiException has its text shown; other exceptions end the attempt
            // silently and still reach the reset of the loading flag.
            if (self)
                ScreenMessages::error(failure.message());
        } catch (...) {
        }
        if (self)
            setLoading(false);
        co_return;
    }

    setLoading(false);
    // Held weakly because the notifier is read again after the wait, when it may be gone.
    QPointer<AuthNotifier> notifier = auth();
    if (!notifier)
        co_return;
    auto requesting = notifier->requestOtp(phone);
    const bool sent = co_await requesting;
    if (!self)
        co_return;
    if (sent) {
        ScreenMessages::success(QString::fromUtf8(otpSentText));
        // The code is on its way: the OTP page opens on its field, with the
        // resend countdown of this first request running.
        openOtpPage(phone, true);
    } else if (notifier && !notifier->errorText().isEmpty()) {
        ScreenMessages::error(notifier->errorText());
    }
}
