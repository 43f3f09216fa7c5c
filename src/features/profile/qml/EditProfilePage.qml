pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import Velmarisa.Core
import Velmarisa.Design
import Velmarisa.Profile

// "Мои данные": names, city and birth date that tournaments require, the avatar or an own photo, and what
// other players see. Nothing is sent before "Сохранить"; a successful save closes the page.
K4DetailScaffold {
    id: page
    objectName: "editProfilePage"

    required property SessionContext session
    required property Navigator navigator
    property var publicProfile: ({})
    property var privateAccount: ({})
    // Open the photo choice as soon as the page shows.
    property bool choosePhoto: false
    property bool ageLeagueLocked: false
    readonly property alias model: editor
    readonly property bool busy: editor.saving || editor.processingPhoto

    contentWidth: 640
    header: K4TitleBar {
        title: "Мои данные"
        onBack: page.navigator.back()
        K4LinkButton {
            objectName: "saveTop"
            anchors.verticalCenter: parent.verticalCenter
            text: editor.saving ? "Сохраняем…" : "Сохранить"
            enabled: !page.busy
            onClicked: editor.save()
        }
    }

    ProfileEditor {
        id: editor
        objectName: "profileEditor"
        session: page.session
        publicProfile: page.publicProfile || {}
        privateAccount: page.privateAccount || {}
        ageLeagueLocked: page.ageLeagueLocked
        onSaved: page.navigator.back()
    }

    function startPhotoChoice() {
        if (editor.canChoosePhoto())
            sourceSheet.open()
    }

    Component.onCompleted: if (page.choosePhoto) photoChoiceLater.start()
    Timer {
        id: photoChoiceLater
        interval: 0
        onTriggered: page.startPhotoChoice()
    }

    Shortcut {
        sequences: ["Ctrl+S"]
        enabled: page.visible && !page.busy
        onActivated: editor.save()
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentHeight: form.implicitHeight + 2 * ArenaTheme.space8
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollIndicator.vertical: ScrollIndicator {}

        ColumnLayout {
            id: form
            x: ArenaTheme.space8
            y: ArenaTheme.space8
            width: flick.width - 2 * ArenaTheme.space8
            spacing: ArenaTheme.space6

            Row {
                id: identityRow
                Layout.fillWidth: true
                spacing: ArenaTheme.space8

                AbstractButton {
                    id: avatarButton
                    objectName: "avatarButton"
                    enabled: !page.busy
                    focusPolicy: Qt.StrongFocus
                    hoverEnabled: true
                    Accessible.role: Accessible.Button
                    Accessible.name: "Изменить фото профиля"
                    Accessible.onPressAction: page.startPhotoChoice()
                    Keys.onReturnPressed: page.startPhotoChoice()
                    onClicked: page.startPhotoChoice()

                    width: 84
                    height: 84

                    Rectangle {
                        anchors.fill: parent
                        radius: width / 2
                        color: "transparent"
                        border.width: avatarButton.activeFocus ? 2 : 0
                        border.color: ArenaTheme.accent
                    }
                    K4PlayerAvatar {
                        objectName: "editAvatar"
                        anchors.centerIn: parent
                        size: 76
                        avatarKey: editor.avatarKey
                        pictureSource: editor.pendingPhotoSource
                        apiBaseUrl: page.session.config.apiBaseUrl
                    }
                    Rectangle {
                        anchors.centerIn: parent
                        width: 76
                        height: 76
                        radius: 38
                        visible: editor.processingPhoto
                        color: ArenaTheme.scrim
                        BusyIndicator {
                            anchors.centerIn: parent
                            running: editor.processingPhoto
                            width: 40
                            height: 40
                        }
                    }
                    Rectangle {
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        width: 28
                        height: 28
                        radius: 14
                        color: ArenaTheme.accent
                        K4Icon {
                            anchors.centerIn: parent
                            name: "add_a_photo"
                            size: 16
                            color: ArenaTheme.textOnAccent
                        }
                    }
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: identityRow.width - avatarButton.width - identityRow.spacing
                    spacing: ArenaTheme.space2
                    K4Text {
                        width: parent.width
                        text: "Ваш игровой образ"
                        font.pixelSize: ArenaTheme.leadSize
                        font.weight: Font.Bold
                        wrapMode: Text.Wrap
                    }
                    K4Text {
                        width: parent.width
                        text: "Имя и аватар, которые видят другие игроки."
                        color: ArenaTheme.mutedText
                        font.pixelSize: ArenaTheme.smallBodySize
                        wrapMode: Text.Wrap
                    }
                }
            }

            Repeater {
                model: ["Нажмите на фото, чтобы выбрать аватар или свой снимок.",
                        "Фото и имя будут видны другим игрокам.",
                        "Для участия в турнирах укажите имя, город и дату рождения. Город и дата рождения не "
                        + "показываются другим игрокам."]
                K4Text {
                    required property string modelData
                    Layout.fillWidth: true
                    text: modelData
                    color: ArenaTheme.mutedText
                    font.pixelSize: ArenaTheme.smallBodySize
                    wrapMode: Text.Wrap
                }
            }

            K4TextField {
                objectName: "firstNameField"
                Layout.fillWidth: true
                Layout.topMargin: ArenaTheme.space4
                label: "Имя"
                iconName: "person"
                maximumLength: 40
                enabled: !editor.saving
                text: editor.firstName
                onTextEdited: editor.firstName = text
            }
            K4TextField {
                objectName: "lastNameField"
                Layout.fillWidth: true
                label: "Фамилия"
                iconName: "badge"
                maximumLength: 40
                enabled: !editor.saving
                text: editor.lastName
                onTextEdited: editor.lastName = text
            }
            K4TextField {
                objectName: "cityField"
                Layout.fillWidth: true
                label: "Город"
                iconName: "location_city"
                maximumLength: 120
                enabled: !editor.saving
                text: editor.city
                onTextEdited: editor.city = text
            }
            BirthDateField {
                objectName: "birthDateField"
                Layout.fillWidth: true
                value: editor.birthDateLabel
                locked: editor.birthDateLocked
                enabled: !editor.birthDateLocked && !editor.saving
                onOpened: datePicker.show(editor.pickerInitial)
            }

            K4Text {
                Layout.topMargin: ArenaTheme.space6
                text: "Отображение"
                font.pixelSize: ArenaTheme.sectionSize
                font.weight: Font.ExtraBold
                Accessible.role: Accessible.Heading
            }
            Repeater {
                model: [{ key: "showLeague", label: "Показывать лигу" },
                        { key: "showLevel", label: "Показывать уровень" },
                        { key: "showBadges", label: "Показывать награды" }]
                RowLayout {
                    id: switchRow
                    required property var modelData
                    Layout.fillWidth: true
                    K4Paragraph {
                        Layout.fillWidth: true
                        text: switchRow.modelData.label
                        Accessible.ignored: true
                    }
                    Switch {
                        objectName: switchRow.modelData.key + "Switch"
                        checked: editor[switchRow.modelData.key]
                        onToggled: editor[switchRow.modelData.key] = checked
                        Accessible.name: switchRow.modelData.label
                    }
                }
            }

            K4Action {
                objectName: "saveBottom"
                Layout.fillWidth: true
                Layout.topMargin: ArenaTheme.space6
                label: editor.saving ? "Сохраняем…" : "Сохранить"
                enabled: !editor.saving
                onClicked: editor.save()
            }
        }
    }

    K4SnackBar {
        objectName: "editProfileNotice"
        text: editor.notice
    }

    ProfilePhotoSourceSheet {
        id: sourceSheet
        onChosen: source => {
            if (source === "photo") {
                editor.beginPhotoPick()
                fileDialog.open()
            } else {
                avatarPicker.show(editor.pickerKey)
            }
        }
    }
    ProfileAvatarPickerSheet {
        id: avatarPicker
        onChosen: key => editor.chooseAvatar(key)
    }
    BirthDatePicker {
        id: datePicker
        first: editor.pickerFirst
        last: editor.pickerLast
        editor: editor
        onChosen: (year, month, day) => editor.chooseBirthDate(year, month, day)
    }
    FileDialog {
        id: fileDialog
        objectName: "photoFileDialog"
        title: "Фото профиля"
        fileMode: FileDialog.OpenFile
        nameFilters: ["Изображения (*.png *.jpg *.jpeg *.webp *.gif *.bmp *.tif *.tiff)", "Все файлы (*)"]
        onAccepted: editor.usePhotoFile(selectedFile)
        onRejected: editor.cancelPhotoPick()
    }
}
