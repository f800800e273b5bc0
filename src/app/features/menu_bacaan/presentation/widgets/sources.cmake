list(APPEND APP_SOURCES
    features/menu_bacaan/presentation/widgets/HtmlTextEditingController.h features/menu_bacaan/presentation/widgets/HtmlTextEditingController.cpp
    features/menu_bacaan/presentation/widgets/PrologueDocument.h features/menu_bacaan/presentation/widgets/PrologueDocument.cpp
    features/menu_bacaan/presentation/widgets/TextColorPalette.h features/menu_bacaan/presentation/widgets/TextColorPalette.cpp
    features/menu_bacaan/presentation/widgets/IconPickerSheetState.h features/menu_bacaan/presentation/widgets/IconPickerSheetState.cpp
)
list(APPEND APP_QML_FILES
    features/menu_bacaan/presentation/widgets/FormattingToolbar.qml
    features/menu_bacaan/presentation/widgets/IconPickerCell.qml
    features/menu_bacaan/presentation/widgets/IconPickerSheet.qml
    features/menu_bacaan/presentation/widgets/LabeledBox.qml
    features/menu_bacaan/presentation/widgets/PrologueText.qml
    features/menu_bacaan/presentation/widgets/RichTextField.qml
    features/menu_bacaan/presentation/widgets/TextColorPickerDialog.qml
)
