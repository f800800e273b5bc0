# The signed-in user's pending group invitations as the service lists them.
list(APPEND APP_SOURCES
    features/daily_reading/data/invitations/PendingInvitationItem.h
    features/daily_reading/data/invitations/PendingInvitationItem.cpp
)
