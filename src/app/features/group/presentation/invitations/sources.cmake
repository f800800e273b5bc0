# Bringing people in: a group's join code as QR picture and text, and the
# answer to an invitation.
list(APPEND APP_SOURCES
    features/group/presentation/invitations/QrCodeView.h features/group/presentation/invitations/QrCodeView.cpp
    features/group/presentation/invitations/JoinCodeShareScreenState.h
    features/group/presentation/invitations/JoinCodeShareScreenState.cpp
    features/group/presentation/invitations/InvitationDetailBlankScreenState.h
    features/group/presentation/invitations/InvitationDetailBlankScreenState.cpp
)
list(APPEND APP_QML_FILES
    features/group/presentation/invitations/JoinCodeShareScreen.qml
    features/group/presentation/invitations/InvitationDetailBlankScreen.qml
)
