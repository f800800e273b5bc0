list(APPEND APP_SOURCES
    features/tutorial/presentation/OnboardingState.h
    features/tutorial/presentation/OnboardingState.cpp
)
list(APPEND APP_QML_FILES
    features/tutorial/presentation/OnboardingDialog.qml
    features/tutorial/presentation/OnboardingOption.qml
    features/tutorial/presentation/TutorialPdfScreen.qml
    features/tutorial/presentation/TutorialPageButton.qml
)
