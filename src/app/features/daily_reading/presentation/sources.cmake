list(APPEND APP_SOURCES
    features/daily_reading/presentation/DashboardGroupModel.h
    features/daily_reading/presentation/DashboardGroupModel.cpp
    features/daily_reading/presentation/DashboardGroupRules.h
    features/daily_reading/presentation/DashboardGroupRules.cpp
    features/daily_reading/presentation/DashboardScreenState.h
    features/daily_reading/presentation/DashboardScreenState.cpp
)
list(APPEND APP_QML_FILES
    features/daily_reading/presentation/DashboardScreen.qml
    features/daily_reading/presentation/DashboardGroupCard.qml
    features/daily_reading/presentation/DashboardBadgeIcon.qml
    features/daily_reading/presentation/DashboardEmptyGroups.qml
    features/daily_reading/presentation/DashboardPhoneBody.qml
    features/daily_reading/presentation/DashboardTabletBody.qml
)
