list(APPEND APP_SOURCES core/widgets/SnackBarHost.h core/widgets/SnackBarHost.cpp)
list(APPEND APP_SOURCES core/widgets/ScreenMessages.h core/widgets/ScreenMessages.cpp)
list(APPEND APP_QML_FILES core/widgets/SnackBarView.qml core/widgets/AppToolTip.qml)
list(APPEND APP_SOURCES
    core/widgets/AppDrawerState.h core/widgets/AppDrawerState.cpp
    core/widgets/AppSessionActions.h core/widgets/AppSessionActions.cpp
    core/widgets/PasswordFieldAccessible.h core/widgets/PasswordFieldAccessible.cpp
)
list(APPEND APP_QML_FILES core/widgets/AppDrawer.qml core/widgets/AppDrawerTile.qml core/widgets/UserAvatar.qml core/widgets/AvatarPictureMask.qml core/widgets/IconMenuItem.qml)
# The device activity view: its texts and rows, and the summary card.
list(APPEND APP_SOURCES
    core/widgets/DeviceActivity.h core/widgets/DeviceActivity.cpp
    core/widgets/DeviceActivityCardState.h core/widgets/DeviceActivityCardState.cpp
)
list(APPEND APP_QML_FILES core/widgets/DeviceActivityCard.qml)
list(APPEND APP_QML_FILES core/widgets/BottomSheet.qml core/widgets/DatePickerDialog.qml core/widgets/DatePickerDay.qml)
# The shared 24-hour time picker.
list(APPEND APP_SOURCES core/widgets/TimePickerState.h core/widgets/TimePickerState.cpp)
list(APPEND APP_QML_FILES core/widgets/TimePickerDialog.qml)
# Pictures: picking from the system's file dialog (scaled and re-encoded
# before they are sent) and the zoomable full-screen view.
list(APPEND APP_SOURCES core/widgets/ImagePicker.h core/widgets/ImagePicker.cpp)
list(APPEND APP_QML_FILES core/widgets/ImagePickerDialog.qml core/widgets/PictureViewer.qml)
# The one rule for which profile pictures an avatar loads.
list(APPEND APP_SOURCES core/widgets/AvatarPicture.h core/widgets/AvatarPicture.cpp)
# The share dialog of ShareService.
list(APPEND APP_QML_FILES core/widgets/ShareDialog.qml)
