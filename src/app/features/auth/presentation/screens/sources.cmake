list(APPEND APP_SOURCES
    features/auth/presentation/screens/AuthPages.h
    features/auth/presentation/screens/LoginScreenState.h features/auth/presentation/screens/LoginScreenState.cpp
    features/auth/presentation/screens/OtpCodeValidator.h features/auth/presentation/screens/OtpCodeValidator.cpp
    features/auth/presentation/screens/OtpScreenState.h features/auth/presentation/screens/OtpScreenState.cpp
    features/auth/presentation/screens/SetPasswordScreenState.h features/auth/presentation/screens/SetPasswordScreenState.cpp
    features/auth/presentation/screens/SignInLog.h features/auth/presentation/screens/SignInLog.cpp
    features/auth/presentation/screens/SplashScreenState.h features/auth/presentation/screens/SplashScreenState.cpp
)
list(APPEND APP_QML_FILES
    features/auth/presentation/screens/ForgotPasswordScreen.qml
    features/auth/presentation/screens/LoginScreen.qml
    features/auth/presentation/screens/OtpScreen.qml
    features/auth/presentation/screens/RegisterScreen.qml
    features/auth/presentation/screens/SetPasswordScreen.qml
    features/auth/presentation/screens/SplashScreen.qml
)
# Destination pages of the navigation shell.
list(APPEND APP_QML_FILES
    features/auth/presentation/screens/AdminUserManagementScreen.qml
    features/auth/presentation/screens/NeverLoggedInScreen.qml
    features/auth/presentation/screens/ProfileScreen.qml
)
# Verification by WhatsApp message.
list(APPEND APP_SOURCES
    features/auth/presentation/screens/CreatePasswordScreenState.h features/auth/presentation/screens/CreatePasswordScreenState.cpp
    features/auth/presentation/screens/ForgotPasswordScreenState.h features/auth/presentation/screens/ForgotPasswordScreenState.cpp
    features/auth/presentation/screens/PhoneVerificationFormState.h features/auth/presentation/screens/PhoneVerificationFormState.cpp
    features/auth/presentation/screens/RegisterScreenState.h features/auth/presentation/screens/RegisterScreenState.cpp
    features/auth/presentation/screens/WaVerifyScreen.h features/auth/presentation/screens/WaVerifyScreen.cpp
    features/auth/presentation/screens/WaVerifyScreenState.h features/auth/presentation/screens/WaVerifyScreenState.cpp
)
list(APPEND APP_QML_FILES
    features/auth/presentation/screens/CreatePasswordScreen.qml
    features/auth/presentation/screens/WaMessagePreview.qml
    features/auth/presentation/screens/WaSendButton.qml
    features/auth/presentation/screens/WaVerifyScreen.qml
)
# Administration: user management, the user editor, never-signed-in accounts
# and the device activity page.
list(APPEND APP_SOURCES
    features/auth/presentation/screens/AdminEditUserScreenState.h features/auth/presentation/screens/AdminEditUserScreenState.cpp
    features/auth/presentation/screens/AdminUserFilter.h features/auth/presentation/screens/AdminUserFilter.cpp
    features/auth/presentation/screens/AdminUserManagementScreenState.h features/auth/presentation/screens/AdminUserManagementScreenState.cpp
    features/auth/presentation/screens/DeviceActivityScreenState.h features/auth/presentation/screens/DeviceActivityScreenState.cpp
    features/auth/presentation/screens/NeverLoggedInScreenState.h features/auth/presentation/screens/NeverLoggedInScreenState.cpp
)
list(APPEND APP_QML_FILES
    features/auth/presentation/screens/AdminDialog.qml
    features/auth/presentation/screens/AdminEditUserScreen.qml
    features/auth/presentation/screens/AdminUserCard.qml
    features/auth/presentation/screens/AdminUserCardBody.qml
    features/auth/presentation/screens/DeviceActivityDeviceCard.qml
    features/auth/presentation/screens/DialogActions.qml
    features/auth/presentation/screens/DeviceActivityScreen.qml
    features/auth/presentation/screens/DeviceActivitySection.qml
    features/auth/presentation/screens/DeviceActivitySessionRow.qml
    features/auth/presentation/screens/EditorField.qml
    features/auth/presentation/screens/FilterChip.qml
    features/auth/presentation/screens/FilterChipRow.qml
    features/auth/presentation/screens/IconLabelRow.qml
)
# The own account: profile, password change, verification by code.
list(APPEND APP_SOURCES
    features/auth/presentation/screens/ChangePasswordScreenState.h features/auth/presentation/screens/ChangePasswordScreenState.cpp
    features/auth/presentation/screens/ProfileScreenState.h features/auth/presentation/screens/ProfileScreenState.cpp
    features/auth/presentation/screens/VerificationOtpFlowScreenState.h features/auth/presentation/screens/VerificationOtpFlowScreenState.cpp
)
list(APPEND APP_QML_FILES
    features/auth/presentation/screens/ChangePasswordScreen.qml
    features/auth/presentation/screens/DeleteAccountDialog.qml
    features/auth/presentation/screens/VerificationOtpFlowScreen.qml
)
