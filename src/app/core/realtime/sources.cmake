list(APPEND APP_SOURCES
    core/realtime/PusherClient.h core/realtime/PusherClient.cpp
)
