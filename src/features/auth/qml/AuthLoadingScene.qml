import QtQuick
import Velmarisa

// Shown while the session is restored or a sign-in runs: the mascot, the name and what is happening.
Item {
    objectName: "authLoadingScene"

    Column {
        anchors.centerIn: parent
        spacing: 12

        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 190
            height: 150
            source: "qrc:/assets/production_visuals/v4/velmarisa_orvel.png"
            sourceSize: Qt.size(380, 300)
            fillMode: Image.PreserveAspectFit
            smooth: true
            mipmap: true
            Accessible.ignored: true
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "ВЕЛМАРИСА"
            color: ArenaTheme.text
            font.family: ArenaTheme.fontFamily
            font.pixelSize: 24
            font.weight: Font.Black
            font.letterSpacing: 3
            Accessible.ignored: true
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Открываем ваш игровой мир…"
            color: ArenaTheme.mutedText
            font.family: ArenaTheme.fontFamily
            font.pixelSize: ArenaTheme.middleBodySize
            // A status line: screen readers announce it when it appears.
            Accessible.role: Accessible.StatusBar
            Accessible.name: text
        }
    }
}
