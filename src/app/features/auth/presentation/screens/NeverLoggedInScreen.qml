import QtQuick
import Orvelia

// The developers' list of accounts that never signed in, the destination
// "/developer/never-logged-in".
AdaptiveScaffold {
    objectName: "neverLoggedInScreen"
    currentRoute: "/developer/never-logged-in"
    title: "Belum Pernah Login"
}
