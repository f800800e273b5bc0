# Fonts and icon fonts shipped inside the app library, at :/fonts/ and
# :/icons/; AppFonts registers them at start. Licences travel beside them.
qt_add_resources(app "fonts"
    PREFIX /
    BASE resources
    BIG_RESOURCES
    FILES
        resources/fonts/Lato-Regular.ttf
        resources/fonts/Lato-Italic.ttf
        resources/fonts/Lato-Medium.ttf
        resources/fonts/Lato-Semibold.ttf
        resources/fonts/Lato-Bold.ttf
        resources/fonts/Lato-OFL.txt
        resources/fonts/PlayfairDisplay-Regular.ttf
        resources/fonts/PlayfairDisplay-Italic.ttf
        resources/fonts/PlayfairDisplay-SemiBold.ttf
        resources/fonts/PlayfairDisplay-Bold.ttf
        resources/fonts/PlayfairDisplay-OFL.txt)
qt_add_resources(app "icons"
    PREFIX /
    BASE resources
    FILES
        resources/icons/MaterialIcons-Regular.woff2
        resources/icons/MaterialIconsOutlined-Regular.woff2
        resources/icons/MaterialIcons-LICENSE.txt)
