import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmarisa.Design

// "Фото профиля": a ready-made avatar or an own photo. It answers once with `chosen` ("avatar" or "photo");
// "Отмена", Escape or a press outside close it without an answer.
K4Sheet {
    id: sheet
    objectName: "photoSourceSheet"

    signal chosen(string source)

    function answer(source) {
        sheet.close()
        sheet.chosen(source)
    }

    heightRatio: Math.min(0.9, (column.implicitHeight + 2 * ArenaTheme.space8) / (parent ? parent.height : 1))
    focus: true

    contentItem: ColumnLayout {
        id: column
        spacing: ArenaTheme.space4

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: ArenaTheme.space6
            width: 44
            height: ArenaTheme.space2
            radius: height / 2
            color: ArenaTheme.mutedText
        }
        K4Text {
            Layout.fillWidth: true
            Layout.margins: ArenaTheme.space8
            text: "Фото профиля"
            font.pixelSize: ArenaTheme.titleSize
            font.weight: Font.ExtraBold
            Accessible.role: Accessible.Heading
        }
        Repeater {
            model: [
                { source: "avatar", icon: "face", title: "Выбрать аватар", line: "Готовые образы Велмарисы" },
                { source: "photo", icon: "photo_library", title: "Загрузить своё фото",
                  line: "Выбрать изображение из галереи" }
            ]
            delegate: ItemDelegate {
                id: row
                required property var modelData
                required property int index
                objectName: "photoSource_" + modelData.source
                Layout.fillWidth: true
                focus: index === 0
                Accessible.name: modelData.title + ". " + modelData.line
                Keys.onReturnPressed: clicked()
                onClicked: sheet.answer(modelData.source)
                background: Rectangle {
                    color: row.down || row.hovered ? ArenaTheme.alpha(ArenaTheme.accent, 0.08) : "transparent"
                    border.width: row.activeFocus ? 2 : 0
                    border.color: ArenaTheme.accent
                    radius: ArenaTheme.buttonRadius
                }
                contentItem: RowLayout {
                    spacing: ArenaTheme.space7
                    K4Icon { name: row.modelData.icon; size: ArenaTheme.iconSize; color: ArenaTheme.accent }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: ArenaTheme.space1
                        K4Text {
                            Layout.fillWidth: true
                            text: row.modelData.title
                            font.pixelSize: ArenaTheme.bodySize
                            font.weight: Font.Bold
                            Accessible.ignored: true
                        }
                        K4Text {
                            Layout.fillWidth: true
                            text: row.modelData.line
                            color: ArenaTheme.mutedText
                            font.pixelSize: ArenaTheme.smallBodySize
                            Accessible.ignored: true
                        }
                    }
                }
            }
        }
        K4LinkButton {
            objectName: "photoSourceCancel"
            Layout.alignment: Qt.AlignHCenter
            Layout.bottomMargin: ArenaTheme.space8
            text: "Отмена"
            onClicked: sheet.close()
        }
    }
}
