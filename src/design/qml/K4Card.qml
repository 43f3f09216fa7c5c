import QtQuick
import Velmarisa.Design

// A rounded surface card. Its border is the accent at 25 % (or the line colour itself when the accent is the
// line colour); 70 % white at 1.5 px in high contrast. Tappable only when `tappable` is set.
Rectangle {
    id: card

    property color accent: ArenaTheme.line
    property int padding: 18
    property bool tappable: false
    default property alias content: holder.data

    signal tapped()

    readonly property bool accentIsLine: Qt.colorEqual(accent, ArenaTheme.line)

    implicitWidth: holder.childrenRect.width + 2 * padding
    implicitHeight: holder.childrenRect.height + 2 * padding
    radius: ArenaTheme.cardRadius
    color: hover.hovered && tappable ? Qt.lighter(ArenaTheme.surface, 1.15) : ArenaTheme.surface
    border.width: ArenaTheme.lineWidth
    border.color: ArenaTheme.highContrast ? Qt.rgba(1, 1, 1, 0.7)
                                          : accentIsLine ? accent : ArenaTheme.alpha(accent, 0.25)
    activeFocusOnTab: tappable
    Accessible.role: tappable ? Accessible.Button : Accessible.Grouping
    Accessible.onPressAction: if (tappable) card.tapped()
    Keys.onReturnPressed: if (tappable) card.tapped()
    Keys.onSpacePressed: if (tappable) card.tapped()

    Item {
        id: holder
        anchors.fill: parent
        anchors.margins: card.padding
    }
    HoverHandler {
        id: hover
        enabled: card.tappable
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        enabled: card.tappable
        onTapped: card.tapped()
    }
    Rectangle {
        anchors.fill: parent
        anchors.margins: -3
        radius: card.radius + 3
        color: "transparent"
        border.width: 2
        border.color: ArenaTheme.accent
        visible: card.activeFocus
    }
}
