import QtQuick
import Orvelia

// The administrators' reading menu, the destination "/admin/menu-readings".
AdaptiveScaffold {
    objectName: "menuBacaanPage"
    currentRoute: "/admin/menu-readings"
    title: "Menu Bacaan"
}
