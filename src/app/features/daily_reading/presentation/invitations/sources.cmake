# The dashboard's pending invitation cards: their column and each card's
# countdown, with the one clock of all countdowns.
list(APPEND APP_SOURCES
    features/daily_reading/presentation/invitations/PendingInvitationCardState.h
    features/daily_reading/presentation/invitations/PendingInvitationCardState.cpp
    features/daily_reading/presentation/invitations/CountdownClock.h
    features/daily_reading/presentation/invitations/CountdownClock.cpp
)
list(APPEND APP_QML_FILES
    features/daily_reading/presentation/invitations/PendingInvitationCard.qml
    features/daily_reading/presentation/invitations/CountdownCharacter.qml
    features/daily_reading/presentation/invitations/PendingInvitationList.qml
)
