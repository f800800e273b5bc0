# The dashboard's pending invitation cards: their column and each card's
# countdown.
list(APPEND APP_SOURCES
    features/daily_reading/presentation/invitations/PendingInvitationCardState.h
    features/daily_reading/presentation/invitations/PendingInvitationCardState.cpp
)
list(APPEND APP_QML_FILES
    features/daily_reading/presentation/invitations/PendingInvitationCard.qml
    features/daily_reading/presentation/invitations/CountdownCharacter.qml
    features/daily_reading/presentation/invitations/PendingInvitationList.qml
)
