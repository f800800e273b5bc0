list(APPEND APP_QML_FILES
    features/auth/presentation/widgets/AuthAppBar.qml
    features/auth/presentation/widgets/AuthTextField.qml
    features/auth/presentation/widgets/BrandButton.qml
    features/auth/presentation/widgets/OtpCodeCell.qml
    features/auth/presentation/widgets/OtpCodeField.qml
)
