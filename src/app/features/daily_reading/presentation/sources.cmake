list(APPEND APP_SOURCES
    features/daily_reading/presentation/DashboardScreenState.h
    features/daily_reading/presentation/DashboardScreenState.cpp
)
list(APPEND APP_QML_FILES features/daily_reading/presentation/DashboardScreen.qml)
