import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmarisa.Core
import Velmarisa.Design
import Velmarisa.Profile

// "Имя и город в турнирах": the one-time confirmation that the player's name and city, or a child's, may be
// shown in tournaments, and its withdrawal.
K4DetailScaffold {
    id: page
    objectName: "tournamentIdentityPage"

    required property SessionContext session
    required property Navigator navigator
    // The guardian's child whose data this is; empty for the player's own.
    property string childId
    readonly property alias model: identity

    contentWidth: 760
    header: K4TitleBar {
        title: "Имя и город в турнирах"
        onBack: page.navigator.back()
    }

    TournamentIdentity {
        id: identity
        objectName: "tournamentIdentity"
        session: page.session
        childId: page.childId
    }

    BusyIndicator {
        objectName: "identityLoading"
        anchors.centerIn: parent
        running: identity.state === TournamentIdentity.Loading
        visible: running
        Accessible.name: "Загрузка"
    }

    K4State {
        objectName: "identityState"
        anchors.fill: parent
        visible: identity.state === TournamentIdentity.Failed
        iconName: "cloud_off"
        title: "Не удалось загрузить подтверждение"
        hasAction: true
        onAction: identity.load()
    }

    Flickable {
        id: scroller
        objectName: "identityContent"
        anchors.fill: parent
        visible: identity.state === TournamentIdentity.Ready
        contentWidth: width
        contentHeight: column.implicitHeight + 2 * ArenaTheme.space8
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        ColumnLayout {
            id: column
            x: ArenaTheme.space8
            y: ArenaTheme.space8
            width: scroller.width - 2 * ArenaTheme.space8
            spacing: ArenaTheme.space6

            K4Paragraph {
                objectName: "identityNotice"
                Layout.fillWidth: true
                visible: text.length > 0
                text: identity.notice
                font.pixelSize: ArenaTheme.largeBodySize
            }
            K4Card {
                objectName: "identityCard"
                Layout.fillWidth: true
                visible: identity.notice.length === 0
                implicitHeight: card.implicitHeight + 2 * padding

                ColumnLayout {
                    id: card
                    width: parent.width
                    spacing: ArenaTheme.space6

                    K4Text {
                        objectName: "identityHeading"
                        Layout.fillWidth: true
                        text: identity.heading
                        font.pixelSize: ArenaTheme.titleSize
                        font.weight: Font.ExtraBold
                        wrapMode: Text.WordWrap
                        Accessible.role: Accessible.Heading
                    }
                    K4Paragraph {
                        objectName: "identityPolicy"
                        Layout.fillWidth: true
                        visible: text.length > 0
                        text: identity.policyText
                    }
                    K4Paragraph {
                        Layout.fillWidth: true
                        text: "Подтверждение сохраняется один раз для следующих турниров."
                        color: ArenaTheme.mutedText
                        font.pixelSize: ArenaTheme.middleBodySize
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        visible: identity.confirmed
                        spacing: ArenaTheme.space4
                        K4Icon { name: "verified"; size: ArenaTheme.smallIconSize; color: ArenaTheme.accent }
                        K4Text {
                            objectName: "identityConfirmed"
                            Layout.fillWidth: true
                            text: "Показ данных подтверждён."
                            color: ArenaTheme.accent
                            font.pixelSize: ArenaTheme.bodySize
                            font.weight: Font.DemiBold
                            wrapMode: Text.WordWrap
                        }
                    }
                    ConfirmationCheckBox {
                        objectName: "identityTick"
                        Layout.fillWidth: true
                        visible: !identity.confirmed
                        text: identity.checkboxText
                        checked: identity.ticked
                        enabled: identity.canTick
                        onClicked: identity.setTicked(!identity.ticked)
                    }
                    K4Paragraph {
                        objectName: "identityMessage"
                        Layout.fillWidth: true
                        visible: text.length > 0
                        text: identity.message
                        color: ArenaTheme.warning
                        font.weight: Font.DemiBold
                        Accessible.role: Accessible.AlertMessage
                    }
                    K4Action {
                        objectName: "identitySend"
                        Layout.fillWidth: true
                        label: identity.actionText
                        enabled: identity.canSend
                        onClicked: identity.send()
                    }
                }
            }
        }
    }
}
