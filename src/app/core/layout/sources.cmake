list(APPEND APP_SOURCES
    core/layout/AppShortcuts.h core/layout/AppShortcuts.cpp
    core/layout/FocusScroller.h core/layout/FocusScroller.cpp
    core/layout/FoldState.h core/layout/FoldState.cpp
    core/layout/GridRows.h core/layout/GridRows.cpp
    core/layout/MasterDetailController.h core/layout/MasterDetailController.cpp
    core/layout/MasterDetailGeometry.h core/layout/MasterDetailGeometry.cpp
    core/layout/MasterDetailScope.h core/layout/MasterDetailScope.cpp
    core/layout/PageFrame.h core/layout/PageFrame.cpp
    core/layout/PageWidth.h core/layout/PageWidth.cpp
    core/layout/ResponsiveGrid.h core/layout/ResponsiveGrid.cpp
    core/layout/WindowSize.h core/layout/WindowSize.cpp
)
list(APPEND APP_QML_FILES
    core/layout/ConstrainedContent.qml
    core/layout/MasterDetailLayout.qml
    core/layout/MasterDetailPage.qml
    core/layout/TabletPage.qml
)
list(APPEND APP_SOURCES
    core/layout/AdaptiveScaffoldState.h core/layout/AdaptiveScaffoldState.cpp
    core/layout/AppDestinations.h core/layout/AppDestinations.cpp
    core/layout/NavRailExpandedNotifier.h core/layout/NavRailExpandedNotifier.cpp
)
list(APPEND APP_QML_FILES
    core/layout/AdaptiveScaffold.qml
    core/layout/AppNavigationRail.qml
    core/layout/AppSidebar.qml
    core/layout/RailDestinationButton.qml
)
