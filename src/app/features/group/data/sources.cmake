list(APPEND APP_SOURCES
    features/group/data/GroupRealtimeService.h features/group/data/GroupRealtimeService.cpp
    features/group/data/GroupDetailRecords.h features/group/data/GroupDetailRecords.cpp
    features/group/data/ReadingDayEmoji.h features/group/data/ReadingDayEmoji.cpp
    features/group/data/JoinCodeApi.h features/group/data/JoinCodeApi.cpp
    features/group/data/JoinCodeException.h
    features/group/data/JoinCodeRecords.h features/group/data/JoinCodeRecords.cpp
    features/group/data/PendingJoinCode.h features/group/data/PendingJoinCode.cpp
)
list(APPEND APP_SOURCES
    features/group/data/GroupDetailInfo.h features/group/data/GroupDetailInfo.cpp
    features/group/data/GroupMemberItem.h features/group/data/GroupMemberItem.cpp
)
list(APPEND APP_SOURCES
    features/group/data/GroupActionReply.h features/group/data/GroupActionReply.cpp
    features/group/data/AttendanceRecords.h features/group/data/AttendanceRecords.cpp
)
list(APPEND APP_SOURCES
    features/group/data/MemberStatisticsInfo.h features/group/data/MemberStatisticsInfo.cpp
)
list(APPEND APP_SOURCES
    features/group/data/GroupListRequests.h features/group/data/GroupListRequests.cpp
)
