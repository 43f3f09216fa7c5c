import QtQuick
import QtQuick.Layouts
import Velmarisa.Design
import Velmarisa.Auth

// A sign-in card: a transparent page on the backdrop with a centred, scrollable column at most 430 px wide —
// the brand mark (login) or the icon, the title, the subtitle, the children 12 px apart appearing with the
// reveal, and in the login variant the secure-connection footer. The back button sits at the top left.
Item {
    id: card

    // "login", "registration", "verification", "recovery" or "recoveryError".
    property string variant
    property string title
    property string subtitle
    property string iconName
    property color iconColour: ArenaTheme.accent
    property bool hasBack: false
    default property alias content: body.data

    signal back()

    readonly property bool login: variant === "login"
    readonly property real topMargin: width >= 700 || !hasBack ? ArenaTheme.space10 : ArenaTheme.space32

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, column.implicitHeight + card.topMargin + 24)
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ColumnLayout {
            id: column
            width: Math.min(430, card.width - 40)
            x: (scroller.width - width) / 2
            y: Math.max(card.topMargin, (scroller.contentHeight - implicitHeight) / 2)
            spacing: 0

            AuthBrandLanding {
                Layout.alignment: Qt.AlignHCenter
                visible: card.login
            }
            K4Icon {
                Layout.alignment: Qt.AlignHCenter
                visible: !card.login && card.iconName.length > 0
                name: card.iconName
                size: 58
                color: card.iconColour
            }
            K4Paragraph {
                objectName: "authCardTitle"
                Layout.fillWidth: true
                Layout.topMargin: ArenaTheme.space6
                text: card.title
                font.pixelSize: ArenaTheme.displaySize
                font.weight: Font.Bold
                horizontalAlignment: Text.AlignHCenter
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            K4Paragraph {
                objectName: "authCardSubtitle"
                Layout.fillWidth: true
                Layout.topMargin: ArenaTheme.space4
                text: card.subtitle
                color: ArenaTheme.mutedText
                font.pixelSize: ArenaTheme.middleBodySize
                horizontalAlignment: Text.AlignHCenter
            }
            ColumnLayout {
                id: body
                Layout.fillWidth: true
                Layout.topMargin: ArenaTheme.space12
                spacing: ArenaTheme.space6
                opacity: 0
                transform: Translate { id: rise; y: 24 }
            }
            Row {
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: ArenaTheme.space10
                visible: card.login
                spacing: ArenaTheme.space3
                K4Icon { name: "shield"; size: 16; color: ArenaTheme.accent; anchors.verticalCenter: parent.verticalCenter }
                K4Paragraph {
                    text: "Защищённое соединение"
                    color: ArenaTheme.mutedText
                    font.pixelSize: ArenaTheme.smallLabelSize
                    wrapMode: Text.NoWrap
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }
    }

    // The reveal of the children: they fade in and rise 24 px; at once when animations are off.
    ParallelAnimation {
        id: reveal
        NumberAnimation { target: body; property: "opacity"; from: 0; to: 1; duration: 1100; easing.type: Easing.OutCubic }
        NumberAnimation { target: rise; property: "y"; from: 24; to: 0; duration: 1100; easing.type: Easing.OutCubic }
    }
    Component.onCompleted: {
        if (ArenaTheme.animationsEnabled) {
            reveal.start()
        } else {
            body.opacity = 1
            rise.y = 0
        }
    }

    K4RoundIcon {
        objectName: "authBackButton"
        visible: card.hasBack
        x: 12
        y: 12
        iconName: "arrow_back"
        accessibleName: "Назад"
        onClicked: card.back()
    }
}
