list(APPEND APP_SOURCES core/config/AppEnv.h core/config/AppEnv.cpp)
list(APPEND APP_SOURCES core/config/RenderingDefaults.h core/config/RenderingDefaults.cpp)
