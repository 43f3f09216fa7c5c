import QtQuick
import QtQuick.Layouts
import Velmarisa.Design

// The player's card: the avatar (a button of its own), name, city and league, the edit button, and the
// rating, wins and tournaments under them.
K4Card {
    id: header
    objectName: "profileHeader"

    // The avatar, already a button.
    property alias avatar: avatarSlot.data
    property string displayName
    property string subtitle
    property string ratingText
    property string winsText
    property string tournamentsText
    // Shown only when not empty.
    property string city

    signal editRequested()

    implicitHeight: content.implicitHeight + 2 * padding
    accent: ArenaTheme.accent

    ColumnLayout {
        id: content
        width: parent.width
        spacing: ArenaTheme.space8

        RowLayout {
            Layout.fillWidth: true
            spacing: ArenaTheme.space7

            FocusScope {
                id: avatarSlot
                implicitWidth: childrenRect.width
                implicitHeight: childrenRect.height
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: ArenaTheme.space1
                K4Text {
                    objectName: "profileName"
                    Layout.fillWidth: true
                    text: header.displayName
                    font.pixelSize: ArenaTheme.titleSize
                    font.weight: Font.ExtraBold
                    elide: Text.ElideRight
                    Accessible.role: Accessible.Heading
                }
                K4Text {
                    objectName: "profileCity"
                    Layout.fillWidth: true
                    visible: header.city.length > 0
                    text: header.city
                    color: ArenaTheme.mutedText
                    font.pixelSize: ArenaTheme.smallBodySize
                    elide: Text.ElideRight
                }
                K4Text {
                    objectName: "profileSubtitle"
                    Layout.fillWidth: true
                    text: header.subtitle
                    color: ArenaTheme.accent
                    font.pixelSize: ArenaTheme.middleBodySize
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                }
            }
            K4RoundIcon {
                objectName: "editProfileButton"
                Layout.alignment: Qt.AlignTop
                iconName: "edit"
                accessibleName: "Редактировать профиль"
                onClicked: header.editRequested()
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: ArenaTheme.space6
            ProfileStat {
                objectName: "profileRating"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                value: header.ratingText
                label: "Рейтинг"
            }
            ProfileStat {
                objectName: "profileWins"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                value: header.winsText
                label: "Побед"
            }
            ProfileStat {
                objectName: "profileTournaments"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                value: header.tournamentsText
                label: "Турниров"
            }
        }
    }
}
