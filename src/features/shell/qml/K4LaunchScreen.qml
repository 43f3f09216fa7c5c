pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Velmarisa.Design
import Velmarisa.Shell

// Shown while the client asks the service whether this version may be used.
Item {
    id: launch

    objectName: "launchScreen"

    // Free height is shared 2 : 2 : 1 above the mascot, between the tagline and the bar, and below the status.
    readonly property real freeHeight: Math.max(0, height - 48 - mascot.Layout.preferredHeight - title.Layout.preferredHeight
                                                - caption.implicitHeight - tagline.implicitHeight - bar.Layout.preferredHeight
                                                - status.implicitHeight - version.implicitHeight - 18 - 6 - 14 - 14)

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: ArenaTheme.space12
        spacing: 0

        Item { Layout.preferredHeight: launch.freeHeight * 2 / 5 }

        ArenaPicture {
            id: mascot
            objectName: "launchMascot"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: Math.max(220, Math.min(380, launch.width - 48))
            Layout.preferredHeight: Math.min(Layout.preferredWidth, launch.height * 0.3)
            source: "qrc:/assets/production_visuals/v4/velmarisa_orvel_launch.png"
        }

        K4Text {
            id: title
            Layout.fillWidth: true
            Layout.topMargin: ArenaTheme.space9
            Layout.preferredHeight: 56
            text: "ВЕЛМАРИСА"
            color: ArenaTheme.text
            font.pixelSize: ArenaTheme.brandSize
            font.weight: Font.ExtraBold
            font.letterSpacing: 8
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 18
        }

        K4Text {
            id: caption
            Layout.fillWidth: true
            Layout.topMargin: ArenaTheme.space3
            text: "И Н Т Е Л Л Е К Т У А Л Ь Н Ы Е   И Г Р Ы"
            color: ArenaTheme.mutedTextLight
            font.pixelSize: ArenaTheme.captionSize
            font.weight: Font.DemiBold
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
        }

        K4Text {
            id: tagline
            Layout.fillWidth: true
            Layout.topMargin: ArenaTheme.space7
            text: "Интеллект. Скорость. Точность."
            color: ArenaTheme.text
            font.pixelSize: ArenaTheme.largeBodySize
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }

        Item { Layout.preferredHeight: launch.freeHeight * 2 / 5 }

        Item {
            id: bar

            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: Math.min(320, launch.width * 0.6)
            Layout.preferredHeight: 4

            // The accent glow under the bar.
            Repeater {
                model: 3
                Rectangle {
                    required property int index
                    anchors.centerIn: parent
                    width: bar.width + 6 * (index + 1)
                    height: bar.height + 6 * (index + 1)
                    radius: height / 2
                    color: ArenaTheme.accent
                    opacity: 0.07 - index * 0.02
                }
            }

            Rectangle {
                anchors.fill: parent
                radius: 2
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0.0; color: ArenaTheme.launchGradientStart }
                    GradientStop { position: 0.25; color: ArenaTheme.accent }
                    GradientStop { position: 0.5; color: ArenaTheme.accent }
                    GradientStop { position: 0.75; color: ArenaTheme.warning }
                    GradientStop { position: 1.0; color: ArenaTheme.launchGradientEnd }
                }
            }
        }

        K4Text {
            id: status
            Layout.fillWidth: true
            Layout.topMargin: ArenaTheme.space7
            text: "Подготовка платформы…"
            color: ArenaTheme.mutedText
            font.pixelSize: ArenaTheme.middleBodySize
            horizontalAlignment: Text.AlignHCenter
        }

        Item { Layout.fillHeight: true }

        K4Text {
            id: version
            Layout.fillWidth: true
            text: "Версия 1.1.0"
            color: ArenaTheme.mutedText
            font.pixelSize: ArenaTheme.smallLabelSize
            horizontalAlignment: Text.AlignHCenter
        }
    }
}
