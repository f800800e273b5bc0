list(APPEND APP_SOURCES
    features/group/data/JoinCodeApi.h features/group/data/JoinCodeApi.cpp
    features/group/data/PendingJoinCode.h features/group/data/PendingJoinCode.cpp
)
