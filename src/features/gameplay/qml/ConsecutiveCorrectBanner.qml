import QtQuick
import Velmarisa.Design
import Velmarisa.Gameplay

// The quick-choice mode's streak bonus.
Rectangle {
    implicitHeight: label.implicitHeight + 20
    radius: 14
    color: ArenaTheme.alpha(ArenaTheme.secondary, 0.16)
    border.width: ArenaTheme.lineWidth
    border.color: ArenaTheme.alpha(ArenaTheme.secondary, 0.6)
    Accessible.role: Accessible.StaticText
    Accessible.name: "Локальная механика игрового режима"

    K4Paragraph {
        id: label
        anchors.verticalCenter: parent.verticalCenter
        x: 14
        width: parent.width - 28
        text: "Бонус за серию правильных ответов активен"
        font.pixelSize: ArenaTheme.smallBodySize
        font.weight: Font.Bold
        Accessible.ignored: true
    }
}
