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
    setLoading(true);
    QPointer<RegisterScreenState> self(this);

    const WaVerifyApi api;
    const QString method = co_await api.verifyMethod();
    if (!self)
        co_return;

    if (method != QLatin1String("message")) {
        setLoading(false);
        co_await registerWithOtp(name, phone);
        co_return;
    }

    try {
        const bool resumed = co_await WaVerifyScreen::resumeIfAny(self.data(), phone);
        if (!self)
            co_return;
        if (!resumed) {
            const WaVerifyInfo info = co_await api.start(phone, WaVerifyPurpose::Register, name);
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
}

QCoro::Task<> RegisterScreenState::registerWithOtp(QString name, QString phone)
{
    QPointer<RegisterScreenState> self(this);
    QPointer<AuthNotifier> notifier = auth();
    if (!notifier)
        co_return;
    const bool registered = co_await notifier->registerUser(name, phone);
    if (!self)
        co_return;
    if (registered) {
        ScreenMessages::success(QString::fromUtf8(registeredText));
        openOtpPage(phone);
    } else if (notifier && !notifier->errorText().isEmpty()) {
        ScreenMessages::error(notifier->errorText());
    }
}
