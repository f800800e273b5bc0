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
    const QString method = co_await api.verifyMethod();
    if (!self)
        co_return;

    if (method == QLatin1String("message")) {
        try {
            const bool resumed = co_await WaVerifyScreen::resumeIfAny(self.data(), phone);
            if (!self)
                co_return;
            if (!resumed) {
                const WaVerifyInfo info = co_await api.start(phone, WaVerifyPurpose::ResetPassword);
                if (!self)
                    co_return;
                co_await WaVerifyScreen::open(phone, info);
            }
        } catch (const AuthApiException &failure) {
            if (self)
                ScreenMessages::error(failure.message());
        } catch (...) {
        }
        if (self)
            setLoading(false);
        co_return;
    }

    setLoading(false);
    QPointer<AuthNotifier> notifier = auth();
    if (!notifier)
        co_return;
    const bool sent = co_await notifier->requestOtp(phone);
    if (!self)
        co_return;
    if (sent) {
        ScreenMessages::success(QString::fromUtf8(otpSentText));
        openOtpPage(phone);
    } else if (notifier && !notifier->errorText().isEmpty()) {
        ScreenMessages::error(notifier->errorText());
    }
}
