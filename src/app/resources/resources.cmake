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
        resources/fonts/PlayfairDisplay-OFL.txt
        # The reader's font choices.
        resources/fonts/Merriweather-Regular.ttf
        resources/fonts/Merriweather-Italic.ttf
        resources/fonts/Merriweather-Bold.ttf
        resources/fonts/Merriweather-OFL.txt
        resources/fonts/Lora-Regular.ttf
        resources/fonts/Lora-Italic.ttf
        resources/fonts/Lora-Bold.ttf
        resources/fonts/Lora-OFL.txt
        resources/fonts/OpenSans-Regular.ttf
        resources/fonts/OpenSans-Italic.ttf
        resources/fonts/OpenSans-Bold.ttf
        resources/fonts/OpenSans-LICENSE.txt
        resources/fonts/Roboto-Regular.ttf
        resources/fonts/Roboto-Italic.ttf
        resources/fonts/Roboto-Bold.ttf
        resources/fonts/Roboto-LICENSE.txt)
qt_add_resources(app "icons"
    PREFIX /
    BASE resources
    FILES
        resources/icons/MaterialIcons-Regular.woff2
        resources/icons/MaterialIconsOutlined-Regular.woff2
        resources/icons/MaterialIcons-LICENSE.txt)
