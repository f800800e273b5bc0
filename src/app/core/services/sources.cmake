list(APPEND APP_SOURCES core/services/AppNavigator.h core/services/AppNavigator.cpp)
