list(APPEND APP_SOURCES
    features/system_parameter/data/SystemParameterApi.h features/system_parameter/data/SystemParameterApi.cpp
    features/system_parameter/data/SystemParameterException.h
)
