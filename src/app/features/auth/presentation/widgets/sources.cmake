list(APPEND APP_QML_FILES
    features/auth/presentation/widgets/AuthAppBar.qml
    features/auth/presentation/widgets/AuthTextField.qml
    features/auth/presentation/widgets/BrandButton.qml
    features/auth/presentation/widgets/OtpCodeCell.qml
    features/auth/presentation/widgets/OtpCodeField.qml
    features/auth/presentation/widgets/OtpCodeForm.qml
)
# The profile's notification settings card.
list(APPEND APP_SOURCES
    features/auth/presentation/widgets/NotificationSettingsCardState.h
    features/auth/presentation/widgets/NotificationSettingsCardState.cpp
)
list(APPEND APP_QML_FILES features/auth/presentation/widgets/NotificationSettingsCard.qml)
