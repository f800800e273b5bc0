import QtQuick
import Orvelia

// The administrators' list of user accounts, the destination "/admin/users".
AdaptiveScaffold {
    objectName: "adminUserManagementScreen"
    currentRoute: "/admin/users"
    title: "Pengguna"
}
