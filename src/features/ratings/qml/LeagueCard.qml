import QtQuick
import QtQuick.Layouts
import Velmarisa.Design

// One league of the standard catalogue: picture, name, membership, description, terms and what the player
// may do about it. The row's values come from the catalogue's model.
K4Card {
    id: card

    required property string code
    required property string name
    required property string badgeAsset
    required property string description
    required property bool member
    required property string terms
    required property string remaining
    required property string offer
    required property string applyLabel
    required property string dialogTitle
    required property bool busy

    signal applyRequested(string code, string title)
    signal withdrawRequested(string code)

    objectName: "leagueCard_" + code
    width: parent ? parent.width : implicitWidth
    implicitHeight: column.implicitHeight + 2 * padding
    accent: member ? ArenaTheme.accent : ArenaTheme.line
    Accessible.name: name

    ColumnLayout {
        id: column
        width: parent.width
        spacing: ArenaTheme.space4

        RowLayout {
            Layout.fillWidth: true
            spacing: ArenaTheme.space6
            LeaguePicture {
                size: 52
                asset: card.badgeAsset
                name: card.name
            }
            K4Text {
                Layout.fillWidth: true
                text: card.name
                font.pixelSize: ArenaTheme.leadSize
                font.weight: Font.ExtraBold
                wrapMode: Text.WordWrap
                Accessible.role: Accessible.Heading
            }
            Rectangle {
                objectName: "memberChip"
                visible: card.member
                implicitWidth: chipText.implicitWidth + 2 * ArenaTheme.space5
                implicitHeight: chipText.implicitHeight + 2 * ArenaTheme.space2
                radius: height / 2
                color: ArenaTheme.alpha(ArenaTheme.accent, 0.14)
                Accessible.role: Accessible.StaticText
                Accessible.name: chipText.text
                K4Text {
                    id: chipText
                    anchors.centerIn: parent
                    text: "Вы участник"
                    color: ArenaTheme.accent
                    font.pixelSize: ArenaTheme.smallLabelSize
                    font.weight: Font.ExtraBold
                    Accessible.ignored: true
                }
            }
        }
        K4Paragraph {
            Layout.fillWidth: true
            visible: text.length > 0
            text: card.description
            color: ArenaTheme.mutedText
            font.pixelSize: ArenaTheme.middleBodySize
        }
        K4Text {
            objectName: "leagueTerms"
            Layout.fillWidth: true
            text: card.terms
            font.pixelSize: ArenaTheme.middleBodySize
            font.weight: Font.DemiBold
            wrapMode: Text.WordWrap
        }
        K4Text {
            objectName: "leagueRemaining"
            Layout.fillWidth: true
            visible: text.length > 0
            text: card.remaining
            color: ArenaTheme.accent
            font.pixelSize: ArenaTheme.middleBodySize
            font.weight: Font.DemiBold
        }
        RowLayout {
            Layout.fillWidth: true
            visible: card.offer === "withdraw"
            spacing: ArenaTheme.space6
            K4Text {
                Layout.fillWidth: true
                text: "Заявка рассматривается"
                color: ArenaTheme.warning
                font.pixelSize: ArenaTheme.middleBodySize
                font.weight: Font.DemiBold
            }
            K4LinkButton {
                objectName: "withdrawButton"
                text: "Отозвать"
                enabled: !card.busy
                onClicked: card.withdrawRequested(card.code)
            }
        }
        K4Action {
            objectName: "applyButton"
            Layout.alignment: Qt.AlignLeft
            visible: card.offer === "apply"
            label: card.applyLabel
            iconName: "send"
            enabled: !card.busy
            onClicked: card.applyRequested(card.code, card.dialogTitle)
        }
        K4Text {
            Layout.fillWidth: true
            visible: card.offer === "organiser"
            text: "Вступление назначает организатор"
            color: ArenaTheme.warning
            font.pixelSize: ArenaTheme.middleBodySize
            font.weight: Font.DemiBold
        }
    }
}
