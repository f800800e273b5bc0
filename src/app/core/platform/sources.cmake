list(APPEND APP_SOURCES core/platform/PlatformChannel.h core/platform/PlatformChannel.cpp)
