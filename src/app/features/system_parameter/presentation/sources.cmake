list(APPEND APP_SOURCES
    features/system_parameter/presentation/SystemParameterScreenState.h
    features/system_parameter/presentation/SystemParameterScreenState.cpp
)
list(APPEND APP_QML_FILES
    features/system_parameter/presentation/SystemParameterScreen.qml
    features/system_parameter/presentation/SystemParameterCard.qml
    features/system_parameter/presentation/SystemParameterEditDialog.qml
)
