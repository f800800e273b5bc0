#pragma once

#include "core/services/AppNavigator.h"

#include <QUrl>

/// The pages of the sign-in flow and the home page after it, as the
/// navigator opens them.
namespace AuthPages {

inline QUrl login()
{
    return AppNavigator::pageUrl(QStringLiteral("features/auth/presentation/screens/LoginScreen.qml"));
}

inline QUrl otp()
{
    return AppNavigator::pageUrl(QStringLiteral("features/auth/presentation/screens/OtpScreen.qml"));
}

inline QUrl setPassword()
{
    return AppNavigator::pageUrl(QStringLiteral("features/auth/presentation/screens/SetPasswordScreen.qml"));
}

inline QUrl registration()
{
    return AppNavigator::pageUrl(QStringLiteral("features/auth/presentation/screens/RegisterScreen.qml"));
}

inline QUrl forgotPassword()
{
    return AppNavigator::pageUrl(QStringLiteral("features/auth/presentation/screens/ForgotPasswordScreen.qml"));
}

inline QUrl dashboard()
{
    return AppNavigator::pageUrl(QStringLiteral("features/daily_reading/presentation/DashboardScreen.qml"));
}

} // namespace AuthPages
