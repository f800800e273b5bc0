import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvelia

// A one-line field of the sign-in pages: text of 18, outlined with corners
// of 12. With `revealable` it is a password field: the characters show as
// "•" while `hidden`, and a trailing eye button asks to flip that.
//
// `inputEnabled: false` shuts the text off (drawn as disabled) while the
// eye button stays usable; `enabled: false` shuts off both.
//
// `accessibleName` names the field for screen readers (give it instead of
// `Accessible.name`, which goes unheard on a password field). A password
// field shows screen readers its name and its masked text only.
TextField {
    id: field

    property string accessibleName
    property bool revealable: false
    property bool hidden: true
    property bool inputEnabled: true
    readonly property bool inputActive: enabled && inputEnabled

    signal revealToggled()

    font.pixelSize: 18
    leftPadding: 16
    rightPadding: revealable ? 56 : 16
    topPadding: 16
    bottomPadding: 16
    readOnly: !inputEnabled
    activeFocusOnPress: inputEnabled
    color: inputActive ? Material.foreground : Material.hintTextColor
    echoMode: revealable && hidden ? TextInput.Password : TextInput.Normal
    passwordCharacter: "•"
    Accessible.name: accessibleName
    Accessible.passwordEdit: revealable

    onInputEnabledChanged: {
        if (!inputEnabled)
            deselect()
    }

    background: Rectangle {
        implicitWidth: 200
        implicitHeight: 56
        radius: 12
        color: "transparent"
        border.width: field.activeFocus && field.inputActive ? 2 : 1
        border.color: !field.inputActive ? Qt.rgba(AppTheme.colors.onSurface.r, AppTheme.colors.onSurface.g,
                                                   AppTheme.colors.onSurface.b, 0.12)
                                         : field.activeFocus ? AppTheme.colors.primary : AppTheme.colors.outline
    }

    IconButton {
        objectName: "revealButton"
        visible: field.revealable
        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        focusPolicy: Qt.TabFocus
        iconName: field.hidden ? "visibility_off" : "visibility"
        iconColor: Qt.rgba(AppTheme.colors.primary.r, AppTheme.colors.primary.g, AppTheme.colors.primary.b, 0.6)
        label: field.hidden ? "Tampilkan password" : "Sembunyikan password"
        showsToolTip: false
        onClicked: field.revealToggled()
    }
}
