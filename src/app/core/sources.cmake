# Shared code: configuration, platform channels, services, state helpers, widgets.
list(APPEND APP_SOURCES
    core/config/AppEnv.h core/config/AppEnv.cpp
    core/platform/PlatformChannel.h core/platform/PlatformChannel.cpp
    core/services/AppNavigator.h core/services/AppNavigator.cpp
    core/utils/AppScope.h core/utils/AppScope.cpp
    core/utils/ScreenState.h core/utils/ScreenState.cpp
    core/widgets/SnackBarHost.h core/widgets/SnackBarHost.cpp
)
list(APPEND APP_QML_FILES
    core/widgets/SnackBarView.qml
)
