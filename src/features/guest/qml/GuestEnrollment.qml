import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmarisa.Core
import Velmarisa.Design
import Velmarisa.Guest

// The guest's form for one tournament: the name shown to the others and a promo code when needed. Once the
// guest is seated, the lobby replaces the form.
K4DetailScaffold {
    id: page
    objectName: "guestEnrollment"

    required property GuestJourneyState journey
    required property Navigator navigator
    required property string tournamentId
    required property string title
    readonly property alias model: enrollment

    contentWidth: 560
    // The name is what the guest types first.
    StackView.onActivated: nicknameField.forceActiveFocus()
    header: K4TitleBar {
        title: page.title
        onBack: page.navigator.back()
    }

    GuestEnrollmentState {
        id: enrollment
        objectName: "guestEnrollmentModel"
        controller: page.journey.controller
        tournamentId: page.tournamentId
        onJoined: page.navigator.replace("guestLobby", { journey: page.journey, tournamentId: page.tournamentId })
    }

    Flickable {
        id: scroller
        anchors.fill: parent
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

            K4Text {
                Layout.fillWidth: true
                text: "Гостевое участие"
                font.pixelSize: ArenaTheme.headlineSize
                font.weight: Font.ExtraBold
                wrapMode: Text.Wrap
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            K4Paragraph {
                Layout.fillWidth: true
                text: "Как к вам обращаться? Это имя будет видно участникам турнира."
                color: ArenaTheme.mutedText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            K4TextField {
                id: nicknameField
                objectName: "guestNicknameField"
                Layout.fillWidth: true
                label: "Имя в турнире"
                iconName: "person"
                maximumLength: 40
                enabled: !enrollment.joining
                text: enrollment.nickname
                onTextEdited: enrollment.nickname = text
                onAccepted: enrollment.join()
            }
            K4Text {
                objectName: "guestNicknameCounter"
                Layout.alignment: Qt.AlignRight
                text: enrollment.nickname.length + "/40"
                color: ArenaTheme.mutedText
                font.pixelSize: ArenaTheme.smallLabelSize
                Accessible.ignored: true
            }
            K4TextField {
                objectName: "guestPromoField"
                Layout.fillWidth: true
                label: "Промокод, если требуется"
                iconName: "pin"
                enabled: !enrollment.joining
                text: enrollment.promoCode
                onTextEdited: enrollment.promoCode = text
                onAccepted: enrollment.join()
            }
            K4Text {
                objectName: "guestEnrollmentError"
                Layout.fillWidth: true
                visible: enrollment.error.length > 0
                text: enrollment.error
                color: ArenaTheme.error
                font.pixelSize: ArenaTheme.smallBodySize
                wrapMode: Text.Wrap
                Accessible.role: Accessible.AlertMessage
                Accessible.name: text
            }
            K4Action {
                objectName: "guestJoinButton"
                Layout.fillWidth: true
                label: enrollment.joining ? "Подключаем…" : "Участвовать"
                iconName: "arrow_forward"
                energetic: true
                enabled: !enrollment.joining
                onClicked: enrollment.join()
            }
        }
    }
}
