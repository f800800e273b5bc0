# A member's reading statistics: overall figures, a card per group with its
# summary tiles and week calendar, and each day's details.
list(APPEND APP_SOURCES
    features/group/presentation/statistics/MemberStatisticsText.h
    features/group/presentation/statistics/MemberStatisticsText.cpp
    features/group/presentation/statistics/MemberStatisticsEmoji.h
    features/group/presentation/statistics/MemberStatisticsEmoji.cpp
    features/group/presentation/statistics/MemberStatisticsScreenState.h
    features/group/presentation/statistics/MemberStatisticsScreenState.cpp
    features/group/presentation/statistics/MemberStatisticsLauncher.h
    features/group/presentation/statistics/MemberStatisticsLauncher.cpp
)
list(APPEND APP_QML_FILES
    features/group/presentation/statistics/MemberStatisticsScreen.qml
    features/group/presentation/statistics/MemberStatisticsFigureRow.qml
    features/group/presentation/statistics/MemberStatisticsOverallTile.qml
    features/group/presentation/statistics/MemberStatisticsGroupCard.qml
    features/group/presentation/statistics/MemberStatisticsStatTile.qml
    features/group/presentation/statistics/MemberStatisticsDayIcon.qml
    features/group/presentation/statistics/MemberStatisticsWeekRow.qml
    features/group/presentation/statistics/MemberStatisticsDayCell.qml
    features/group/presentation/statistics/MemberStatisticsStatSheet.qml
    features/group/presentation/statistics/MemberStatisticsDaySheet.qml
    features/group/presentation/statistics/MemberStatisticsDetailRow.qml
)
