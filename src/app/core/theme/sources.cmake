list(APPEND APP_SOURCES
    core/theme/AppFonts.h core/theme/AppFonts.cpp
    core/theme/AppTheme.h core/theme/AppTheme.cpp
    core/theme/BrandColors.h core/theme/BrandColors.cpp
    core/theme/ColorMath.h core/theme/ColorMath.cpp
    core/theme/ColorScheme.h core/theme/ColorScheme.cpp
    core/theme/ReadableHtmlStyles.h core/theme/ReadableHtmlStyles.cpp
    core/theme/StatusColors.h core/theme/StatusColors.cpp
    core/theme/ThemeModeNotifier.h core/theme/ThemeModeNotifier.cpp
)
list(APPEND APP_QML_FILES
    core/theme/AppIcon.qml
    core/theme/FilledButton.qml
    core/theme/FocusRing.qml
    core/theme/IconButton.qml
    core/theme/TextButton.qml
    core/theme/ThemeModeCycleButton.qml
    core/theme/ThemeModeSelector.qml
)
list(APPEND APP_QML_FILES core/theme/OutlinedButton.qml)
