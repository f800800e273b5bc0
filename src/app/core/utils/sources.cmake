list(APPEND APP_SOURCES
    core/utils/AppAssets.h core/utils/AppAssets.cpp
    core/utils/AppLibrary.h core/utils/AppLibrary.cpp
    core/utils/AppScope.h core/utils/AppScope.cpp
    core/utils/Clock.h core/utils/Clock.cpp
    core/utils/DiskSync.h core/utils/DiskSync.cpp
    core/utils/JsonText.h core/utils/JsonText.cpp
    core/utils/IndonesianDates.h core/utils/IndonesianDates.cpp
    core/utils/MessageException.h
    core/utils/PhoneFormatter.h core/utils/PhoneFormatter.cpp
    core/utils/ScreenState.h core/utils/ScreenState.cpp
    core/utils/UserRoles.h
)
