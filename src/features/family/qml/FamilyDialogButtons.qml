import QtQuick
import QtQuick.Layouts
import Velmarisa.Design

// The two buttons at the foot of a family dialog: a text button that cancels and the main action.
RowLayout {
    id: buttons

    property string cancelText: "Отмена"
    property string acceptText
    property bool busy: false
    property bool acceptEnabled: true

    signal cancelled()
    signal accepted()

    spacing: ArenaTheme.space6
    Item { Layout.fillWidth: true }
    K4LinkButton {
        objectName: "dialogCancel"
        text: buttons.cancelText
        enabled: !buttons.busy
        onClicked: buttons.cancelled()
    }
    K4Action {
        objectName: "dialogAccept"
        label: buttons.acceptText
        enabled: !buttons.busy && buttons.acceptEnabled
        onClicked: buttons.accepted()
    }
}
