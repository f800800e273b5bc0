# The dashboard's pending invitation cards: their list, each card's
# countdown, and opening an invitation to answer it.
list(APPEND APP_SOURCES
    features/daily_reading/presentation/invitations/PendingInvitationModel.h
    features/daily_reading/presentation/invitations/PendingInvitationModel.cpp
    features/daily_reading/presentation/invitations/PendingInvitationCardState.h
    features/daily_reading/presentation/invitations/PendingInvitationCardState.cpp
)
list(APPEND APP_QML_FILES
    features/daily_reading/presentation/invitations/PendingInvitationCard.qml
    features/daily_reading/presentation/invitations/CountdownCharacter.qml
    features/daily_reading/presentation/invitations/PendingInvitationList.qml
)
