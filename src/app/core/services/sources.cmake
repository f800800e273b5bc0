list(APPEND APP_SOURCES core/services/AppNavigator.h core/services/AppNavigator.cpp)
list(APPEND APP_SOURCES
    core/services/AppVersionService.h core/services/AppVersionService.cpp
    core/services/DeviceActivityService.h core/services/DeviceActivityService.cpp
    core/services/ForegroundWatcher.h core/services/ForegroundWatcher.cpp
    core/services/NotificationService.h core/services/NotificationService.cpp
    core/services/SessionManager.h core/services/SessionManager.cpp
)
list(APPEND APP_SOURCES core/services/DeepLinkHandler.h core/services/DeepLinkHandler.cpp)
list(APPEND APP_SOURCES core/services/TutorialService.h core/services/TutorialService.cpp)
list(APPEND APP_SOURCES core/services/ShareService.h core/services/ShareService.cpp)
