import QtQuick
import QtQuick.Controls
import Orvelia

// The recap page after the user left the group.
Item {
    objectName: "recapLeftNotice"

    Label {
        anchors.centerIn: parent
        width: parent.width - 48
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: "Anda sudah keluar dari grup ini, sehingga perkembangan absen anggota lain tidak lagi ditampilkan."
        textFormat: Text.PlainText
        font: AppTheme.bodyFont(14)
        color: AppTheme.colors.onSurfaceVariant
    }
}
