list(APPEND APP_SOURCES
    core/utils/AppScope.h core/utils/AppScope.cpp
    core/utils/ScreenState.h core/utils/ScreenState.cpp
)
