import QtQuick
import Orvelia

// The signed-in user's own page, the destination "/profile".
AdaptiveScaffold {
    objectName: "profileScreen"
    currentRoute: "/profile"
    title: "Profil Saya"
}
