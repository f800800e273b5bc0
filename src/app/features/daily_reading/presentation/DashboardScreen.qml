import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvelia

// The home page after sign-in, the destination "/dashboard": it greets the
// signed-in user by name and phone.
AdaptiveScaffold {
    id: page

    // Undefined or null when not given.
    property var name
    property var phone

    objectName: "dashboardScreen"
    currentRoute: "/dashboard"
    title: "Dashboard"
    fabLocation: "startFloat"
    actions: [
        JoinActionButton {
            onClicked: dashboard.openJoinScreen()
        }
    ]

    floatingActionButton: RoundButton {
        id: helpButton

        objectName: "helpButton"
        width: 56
        height: 56
        padding: 0
        ToolTip.visible: hovered
        ToolTip.delay: 500
        ToolTip.text: "Bantuan"
        Accessible.name: "Bantuan"
        Accessible.onPressAction: clicked()
        onClicked: onboarding.open()

        contentItem: AppIcon {
            name: "help_outline"
            color: AppTheme.colors.onPrimaryContainer
        }

        // The Material 3 floating button: a rounded square in the primary
        // container colour, tinted while hovered or pressed.
        background: Rectangle {
            radius: 16
            color: AppTheme.colors.primaryContainer

            Rectangle {
                anchors.fill: parent
                radius: parent.radius
                color: AppTheme.colors.onPrimaryContainer
                opacity: helpButton.down ? 0.12 : helpButton.hovered || helpButton.visualFocus ? 0.08 : 0
            }

            FocusRing {
                shown: helpButton.visualFocus
                shapeRadius: parent.radius
            }
        }
    }

    DashboardScreenState {
        id: dashboard

        name: page.name
        phone: page.phone
        // The signed-in user is known: first-time users get the onboarding.
        onUserChanged: onboarding.showIfFirstTime(dashboard.userPhone)
    }

    OnboardingDialog {
        id: onboarding
    }

    TabletPage {
        anchors.fill: parent
        pageWidth: PageWidth.Content

        Label {
            objectName: "dashboardUserName"
            width: parent.width
            wrapMode: Text.Wrap
            text: dashboard.userName
            textFormat: Text.PlainText
            font: AppTheme.titleFont(28)
            color: AppTheme.displayTextColor
        }

        Label {
            objectName: "dashboardUserPhone"
            width: parent.width
            topPadding: 4
            wrapMode: Text.Wrap
            text: dashboard.userPhone
            textFormat: Text.PlainText
            font: AppTheme.bodyFont(16)
            color: AppTheme.colors.onSurfaceVariant
        }
    }
}
