import QtQuick
import Velmarisa.Design
import QtQuick.Controls
import QtQuick.Layouts

// A centred block for empty, error and blocked states: picture or icon, title, message and an optional action
// (with a forward arrow). Scrolls when space is short; centred vertically in the available height.
Flickable {
    id: state

    property string iconName
    property string title
    property string message
    property string imageSource
    property string actionLabel: "Повторить"
    property bool hasAction: false
    // The action drawn in the energetic style, for what the player should do first.
    property bool actionEnergetic: false

    signal action()

    contentWidth: width
    contentHeight: Math.max(height, column.implicitHeight + 48)
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

    ColumnLayout {
        id: column
        width: Math.min(340, state.width - 32)
        anchors.horizontalCenter: parent.horizontalCenter
        y: Math.max(24, (state.contentHeight - implicitHeight) / 2)
        spacing: 12

        Image {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredHeight: 108
            Layout.preferredWidth: 108
            visible: state.imageSource.length > 0
            source: state.imageSource
            sourceSize.width: 216; sourceSize.height: 216
            fillMode: Image.PreserveAspectFit
            Accessible.ignored: true
        }
        K4Icon {
            Layout.alignment: Qt.AlignHCenter
            visible: state.imageSource.length === 0 && state.iconName.length > 0
            name: state.iconName
            size: 36
            color: ArenaTheme.mutedText
        }
        K4Paragraph {
            objectName: "stateTitle"
            Layout.fillWidth: true
            text: state.title
            font.pixelSize: ArenaTheme.titleSize
            font.weight: Font.ExtraBold
            horizontalAlignment: Text.AlignHCenter
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        K4Paragraph {
            objectName: "stateMessage"
            Layout.fillWidth: true
            visible: state.message.length > 0
            text: state.message
            color: ArenaTheme.mutedText
            font.pixelSize: 14
            lineHeight: 1.5
            horizontalAlignment: Text.AlignHCenter
        }
        K4Action {
            objectName: "stateAction"
            Layout.fillWidth: true
            Layout.topMargin: 8
            visible: state.hasAction
            label: state.actionLabel
            energetic: state.actionEnergetic
            iconName: "arrow_forward"
            onClicked: state.action()
        }
    }
}
