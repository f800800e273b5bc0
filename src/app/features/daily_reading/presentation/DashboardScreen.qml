import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvelia

// The home page after sign-in, the destination "/dashboard": a welcome with
// the user's name and phone, the pending invitations, and the user's groups
// with their unread chat lines and readings. "Gabung" leads to the join
// screen, the help button to the onboarding. Below 600 the phone
// arrangement (only the group list scrolls), from 600 the tablet one (the
// page scrolls as a whole, the groups in a grid).
AdaptiveScaffold {
    id: page

    // Undefined or null when not given.
    property var name
    property var phone
    readonly property DashboardScreenState screenState: dashboard
    readonly property bool tablet: WindowSize.isTablet(Window.width)

    function loadBody() {
        body.setSource(tablet ? "DashboardTabletBody.qml" : "DashboardPhoneBody.qml", { "dashboard": dashboard })
    }

    objectName: "dashboardScreen"
    currentRoute: "/dashboard"
    title: "Orvelia"
    fabLocation: "startFloat"
    actions: [
        JoinActionButton {
            onClicked: dashboard.openJoinScreen()
        }
    ]
    onTabletChanged: loadBody()
    Component.onCompleted: loadBody()

    floatingActionButton: RoundButton {
        id: helpButton

        objectName: "helpButton"
        width: 56
        height: 56
        padding: 0
        ToolTip.visible: hovered || visualFocus
        ToolTip.delay: 500
        ToolTip.text: "Bantuan dan tutorial"
        Accessible.name: "Bantuan dan tutorial"
        Accessible.onPressAction: clicked()
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        onClicked: onboarding.open()

        contentItem: AppIcon {
            name: "help_outline"
            color: AppTheme.brand.onNavy
        }

        background: Rectangle {
            radius: width / 2
            color: AppTheme.brand.navy

            Rectangle {
                anchors.fill: parent
                radius: parent.radius
                color: AppTheme.brand.onNavy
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
        // After the first frame (and a parked join code): first-time users get the onboarding.
        onOnboardingRequested: phone => onboarding.showIfFirstTime(phone)
    }

    OnboardingDialog {
        id: onboarding
    }

    BusyIndicator {
        objectName: "dashboardLoading"
        anchors.centerIn: parent
        visible: dashboard.isLoading
        running: visible
    }

    Loader {
        id: body

        objectName: "dashboardBody"
        anchors.fill: parent
        visible: !dashboard.isLoading
    }
}
