pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmarisa.Design

// "Выберите аватар": the ready-made avatars in catalogue order, the current one marked. A tile answers with
// its key through `chosen`; the close button, Escape or a press outside close it without an answer.
K4Sheet {
    id: sheet
    objectName: "avatarPickerSheet"

    // The key shown as chosen; empty when none is.
    property string currentKey

    signal chosen(string key)

    function show(key) {
        sheet.currentKey = key
        sheet.open()
    }

    heightRatio: 0.7
    focus: true

    contentItem: ColumnLayout {
        spacing: ArenaTheme.space6

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: ArenaTheme.space6
            width: 44
            height: ArenaTheme.space2
            radius: height / 2
            color: ArenaTheme.mutedText
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: ArenaTheme.space8
            Layout.rightMargin: ArenaTheme.space4
            K4Text {
                Layout.fillWidth: true
                text: "Выберите аватар"
                font.pixelSize: ArenaTheme.titleSize
                font.weight: Font.ExtraBold
                Accessible.role: Accessible.Heading
            }
            K4RoundIcon {
                objectName: "avatarPickerClose"
                iconName: "close"
                accessibleName: "Закрыть выбор аватара"
                onClicked: sheet.close()
            }
        }
        K4Text {
            Layout.fillWidth: true
            Layout.leftMargin: ArenaTheme.space8
            Layout.rightMargin: ArenaTheme.space8
            text: "Выбор появится в анкете. Для применения нажмите «Сохранить»."
            color: ArenaTheme.mutedText
            font.pixelSize: ArenaTheme.smallBodySize
            wrapMode: Text.Wrap
        }
        GridView {
            id: grid
            objectName: "avatarGrid"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.leftMargin: ArenaTheme.space8 - gap / 2
            Layout.rightMargin: ArenaTheme.space8 - gap / 2
            clip: true
            focus: true
            keyNavigationEnabled: true

            // Tiles at most 140 wide with 12 between them, three of them as high as they are 0.85 wide.
            readonly property real gap: 12
            readonly property int columns: Math.max(1, Math.ceil(width / (140 + gap)))
            cellWidth: width / columns
            cellHeight: (cellWidth - gap) / 0.85 + gap
            model: ProfileAvatars.options()
            currentIndex: Math.max(0, model.findIndex(option => option.key === sheet.currentKey))

            delegate: Item {
                id: cell
                required property var modelData
                required property int index
                readonly property bool selected: modelData.key === sheet.currentKey
                width: grid.cellWidth
                height: grid.cellHeight

                AbstractButton {
                    id: tile
                    objectName: "avatarTile_" + cell.modelData.key
                    anchors.fill: parent
                    anchors.margins: grid.gap / 2
                    focusPolicy: Qt.StrongFocus
                    hoverEnabled: true
                    Accessible.role: Accessible.Button
                    Accessible.name: "Аватар " + cell.modelData.label
                    Accessible.checkable: true
                    Accessible.checked: cell.selected
                    Accessible.onPressAction: tile.clicked()
                    Keys.onReturnPressed: tile.clicked()
                    onClicked: {
                        sheet.close()
                        sheet.chosen(cell.modelData.key)
                    }

                    background: Rectangle {
                        radius: ArenaTheme.buttonRadius
                        color: cell.selected ? ArenaTheme.alpha(ArenaTheme.accent, 0.09)
                                             : tile.hovered ? ArenaTheme.alpha(ArenaTheme.accent, 0.05)
                                                            : "transparent"
                        border.width: tile.activeFocus || (grid.activeFocus && grid.currentIndex === cell.index)
                                      ? 2 : cell.selected ? 1.5 : 1.0
                        border.color: cell.selected || tile.activeFocus ? ArenaTheme.accent : ArenaTheme.line
                    }
                    contentItem: Item {
                        K4PlayerAvatar {
                            id: picture
                            anchors.horizontalCenter: parent.horizontalCenter
                            anchors.top: parent.top
                            anchors.topMargin: Math.max(0, (parent.height - height - label.height - ArenaTheme.space4) / 2)
                            seed: cell.index
                            size: Math.min(76, parent.width - 8)
                            avatarKey: cell.modelData.key
                        }
                        K4Icon {
                            visible: cell.selected
                            anchors.right: parent.right
                            anchors.bottom: parent.bottom
                            anchors.margins: ArenaTheme.space3
                            name: "check_circle"
                            size: ArenaTheme.smallIconSize
                            color: ArenaTheme.accent
                        }
                        K4Text {
                            id: label
                            anchors.top: picture.bottom
                            anchors.topMargin: ArenaTheme.space4
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            text: cell.modelData.label
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            color: cell.selected ? ArenaTheme.accent : ArenaTheme.text
                            font.pixelSize: ArenaTheme.smallBodySize
                            Accessible.ignored: true
                        }
                    }
                }
            }
            Keys.onReturnPressed: currentItem.children[0].clicked()
        }
    }
}
