import QtQuick
import Orvelia

// The developers' system parameters, the destination "/developer/system-parameters".
AdaptiveScaffold {
    objectName: "systemParameterScreen"
    currentRoute: "/developer/system-parameters"
    title: "Parameter Sistem"
}
