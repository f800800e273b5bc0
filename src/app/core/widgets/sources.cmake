list(APPEND APP_SOURCES core/widgets/SnackBarHost.h core/widgets/SnackBarHost.cpp)
list(APPEND APP_QML_FILES core/widgets/SnackBarView.qml)
