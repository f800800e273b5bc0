import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvelia

// The administrators' reading menu, the destination "/admin/menu-readings":
// one card per day of the plan, moved by dragging or with Ctrl+Up/Down, a
// day's icon from the icon sheet, its edit page and prologue editor from
// the card's menu, and the introduction texts and display settings from the
// app bar's menu.
AdaptiveScaffold {
    id: page

    objectName: "menuBacaanPage"
    currentRoute: "/admin/menu-readings"
    title: "Menu Bacaan & Prolog"
    centerTitle: true
    actions: [
        IconButton {
            id: moreButton

            objectName: "menuBacaanMoreButton"
            iconName: "more_vert"
            iconColor: AppTheme.colors.onSurface
            label: "Menu lainnya"
            onClicked: appBarMenu.popup(moreButton, 0, moreButton.height)
        }
    ]

    MenuBacaanPageState {
        id: readingMenu

        tablet: page.Window.width >= 600
        ukuran: UkuranTampilanNotifier.ukuran

        onMoveConfirmationRequested: (title, question) => moveDialog.ask(title, question)
        onIconSheetRequested: (index, current, fallback, custom) => iconSheet.openForCard(index, current, fallback, custom)
        onFocusCardRequested: index => cardList.focusCard(index)
    }

    Menu {
        id: appBarMenu

        objectName: "menuBacaanAppBarMenu"

        IconMenuItem {
            objectName: "menuKataPengantar"
            iconName: "article"
            text: "Kata Pengantar"
            onTriggered: readingMenu.chooseAppBarMenu("kata_pengantar")
        }
        IconMenuItem {
            objectName: "menuPengaturanTampilan"
            iconName: "tune"
            text: "Pengaturan Tampilan"
            onTriggered: readingMenu.chooseAppBarMenu("pengaturan_tampilan")
        }
    }

    // A card's menu, at the pointer or below the card.
    Menu {
        id: cardMenu

        property int cardIndex: -1
        property var entries: []

        function show(index, sceneX, sceneY) {
            cardIndex = index
            entries = readingMenu.cardMenuEntries(index)
            if (entries.length === 0)
                return
            const point = page.mapFromItem(null, sceneX, sceneY)
            popup(page, point.x, point.y)
        }

        objectName: "menuBacaanCardMenu"

        onClosed: cardList.focusCard(cardIndex)

        IconMenuItem {
            objectName: "cardMenuEditReading"
            iconName: "edit"
            text: cardMenu.entries.length > 0 ? cardMenu.entries[0].text : ""
            onTriggered: readingMenu.chooseCardMenu(cardMenu.cardIndex, cardMenu.entries[0].value)
        }
        IconMenuItem {
            objectName: "cardMenuEditPrologue"
            iconName: "menu_book"
            text: cardMenu.entries.length > 1 ? cardMenu.entries[1].text : ""
            onTriggered: readingMenu.chooseCardMenu(cardMenu.cardIndex, cardMenu.entries[1].value)
        }
    }

    MenuMoveDialog {
        id: moveDialog

        onAnswered: confirmed => readingMenu.answerMove(confirmed)
    }

    IconPickerSheet {
        id: iconSheet

        // The card whose icon is chosen; the keyboard goes back to it.
        property int cardIndex: -1

        function openForCard(index, current, fallback, custom) {
            cardIndex = index
            iconSheet.openFor(current, fallback, custom)
        }

        onPicked: (useDefault, emoji) => readingMenu.applyIconPick(useDefault, emoji)
        onClosed: cardList.focusCard(cardIndex)
    }

    BusyIndicator {
        objectName: "menuBacaanBusy"
        anchors.centerIn: parent
        running: readingMenu.bodyState === "loading"
        visible: running
    }

    Label {
        objectName: "menuBacaanError"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 560)
        visible: readingMenu.bodyState === "error"
        text: readingMenu.errorMessage
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        font: AppTheme.bodyFont(15)
        color: AppTheme.colors.error
    }

    Label {
        objectName: "menuBacaanEmpty"
        anchors.centerIn: parent
        visible: readingMenu.bodyState === "empty"
        text: "Belum ada data bacaan harian."
        textFormat: Text.PlainText
        font: AppTheme.bodyFont(15)
        color: AppTheme.colors.onSurfaceVariant
    }

    ConstrainedContent {
        anchors.fill: parent
        maxWidth: 760
        visible: readingMenu.bodyState === "list"

        MenuBacaanList {
            id: cardList

            menuState: readingMenu
            onCardMenuRequested: (index, sceneX, sceneY) => cardMenu.show(index, sceneX, sceneY)
        }
    }
}
