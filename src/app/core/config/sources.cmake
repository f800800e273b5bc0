list(APPEND APP_SOURCES core/config/AppEnv.h core/config/AppEnv.cpp)
