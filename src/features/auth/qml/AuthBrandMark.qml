import QtQuick
import Velmarisa

// The brand mark of the login card: the mascot, landed, above "ВЕЛМАРИСА".
Column {
    spacing: 6
    Accessible.role: Accessible.Graphic
    Accessible.name: "Велмариса"

    Item {
        width: 190
        height: 150
        anchors.horizontalCenter: parent.horizontalCenter
        Image {
            anchors.centerIn: parent
            width: 150
            height: 150
            source: "qrc:/assets/production_visuals/v4/velmarisa_orvel.png"
            sourceSize: Qt.size(300, 300)
            fillMode: Image.PreserveAspectFit
            smooth: true
            mipmap: true
            Accessible.ignored: true
        }
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        text: "ВЕЛМАРИСА"
        color: ArenaTheme.text
        font.family: ArenaTheme.fontFamily
        font.pixelSize: 12
        font.weight: Font.Black
        font.letterSpacing: 3.2
        Accessible.ignored: true
    }
}
