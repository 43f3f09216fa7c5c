pragma ComponentBehavior: Bound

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

    component SourceRow: ItemDelegate {
        id: row
        property string source
        property string iconName
        property string title
        property string line
        Layout.fillWidth: true
        Layout.leftMargin: ArenaTheme.space4
        Layout.rightMargin: ArenaTheme.space4
        Accessible.name: title + ". " + line
        Keys.onReturnPressed: clicked()
        onClicked: sheet.answer(source)
        background: Rectangle {
            color: row.down || row.hovered ? ArenaTheme.alpha(ArenaTheme.accent, 0.08) : "transparent"
            border.width: row.activeFocus ? 2 : 0
            border.color: ArenaTheme.accent
            radius: ArenaTheme.buttonRadius
        }
        contentItem: RowLayout {
            spacing: ArenaTheme.space7
            K4Icon { name: row.iconName; size: ArenaTheme.iconSize; color: ArenaTheme.accent }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: ArenaTheme.space1
                K4Text {
                    Layout.fillWidth: true
                    text: row.title
                    font.pixelSize: ArenaTheme.bodySize
                    font.weight: Font.Bold
                    Accessible.ignored: true
                }
                K4Text {
                    Layout.fillWidth: true
                    text: row.line
                    color: ArenaTheme.mutedText
                    font.pixelSize: ArenaTheme.smallBodySize
                    Accessible.ignored: true
                }
            }
        }
    }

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
        SourceRow {
            objectName: "photoSource_avatar"
            focus: true
            source: "avatar"
            iconName: "face"
            title: "Выбрать аватар"
            line: "Готовые образы Велмарисы"
        }
        SourceRow {
            objectName: "photoSource_photo"
            source: "photo"
            iconName: "photo_library"
            title: "Загрузить своё фото"
            line: "Выбрать изображение из галереи"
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
