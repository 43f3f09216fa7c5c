import QtQuick
import Velmarisa.Design

// Shown on the backdrop while the session is being restored or a sign-in runs.
Item {
    objectName: "authLoadingScene"

    Column {
        anchors.centerIn: parent
        spacing: 12

        Image {
            width: 190
            height: 150
            anchors.horizontalCenter: parent.horizontalCenter
            source: "qrc:/assets/production_visuals/v4/velmarisa_orvel.png"
            sourceSize.width: 380; sourceSize.height: 300
            fillMode: Image.PreserveAspectFit
            Accessible.ignored: true
        }
        K4Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "ВЕЛМАРИСА"
            color: ArenaTheme.text
            font.pixelSize: 24
            font.weight: Font.Black
            font.letterSpacing: 3
        }
        K4Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Открываем ваш игровой мир…"
            color: ArenaTheme.mutedText
            font.pixelSize: 15
            // A status line: screen readers announce it when it appears.
            Accessible.role: Accessible.StatusBar
            Accessible.name: text
        }
    }
}
