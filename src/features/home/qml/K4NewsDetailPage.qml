import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmarisa.Core
import Velmarisa.Design
import Velmarisa.Home

// "Новости": one news item with its date, excerpt and text, and sharing from the title bar.
K4DetailScaffold {
    id: page
    objectName: "newsDetailPage"

    required property Navigator navigator
    // The news record as the service gave it.
    required property var news
    readonly property alias model: detail

    contentWidth: 760
    header: K4TitleBar {
        title: "Новости"
        onBack: page.navigator.back()
        K4RoundIcon {
            objectName: "shareNews"
            iconName: "share"
            accessibleName: "Поделиться"
            onClicked: detail.share()
        }
    }

    K4NewsDetail {
        id: detail
        objectName: "newsDetail"
        news: page.news
    }

    Flickable {
        id: scroller
        objectName: "newsDetailContent"
        anchors.fill: parent
        contentWidth: width
        contentHeight: body.implicitHeight + 2 * ArenaTheme.space8
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        ColumnLayout {
            id: body
            x: ArenaTheme.space8
            y: ArenaTheme.space8
            width: scroller.width - 2 * ArenaTheme.space8
            spacing: ArenaTheme.space7

            K4Text {
                Layout.fillWidth: true
                text: "ВЕЛМАРИСА · НОВОСТИ"
                color: ArenaTheme.accent
                font.pixelSize: ArenaTheme.smallLabelSize
                font.weight: Font.ExtraBold
                font.letterSpacing: 1.6
            }
            K4Text {
                objectName: "newsTitle"
                Layout.fillWidth: true
                text: detail.title
                font.pixelSize: ArenaTheme.largeHeadingSize
                font.weight: Font.ExtraBold
                wrapMode: Text.WordWrap
                Accessible.role: Accessible.Heading
            }
            RowLayout {
                Layout.fillWidth: true
                visible: detail.dateText.length > 0
                spacing: ArenaTheme.space4
                K4Icon { name: "calendar_today"; size: 18; color: ArenaTheme.mutedText }
                K4Text {
                    objectName: "newsDate"
                    Layout.fillWidth: true
                    text: detail.dateText
                    color: ArenaTheme.mutedText
                    font.pixelSize: ArenaTheme.middleBodySize
                }
            }
            K4Paragraph {
                objectName: "newsExcerpt"
                Layout.fillWidth: true
                visible: text.length > 0
                text: detail.excerpt
                color: ArenaTheme.mutedTextLight
                font.pixelSize: ArenaTheme.leadSize
            }
            K4Text {
                objectName: "newsBody"
                Layout.fillWidth: true
                text: detail.body
                font.pixelSize: ArenaTheme.bodySize
                lineHeight: 1.55
                wrapMode: Text.WordWrap
            }
        }
    }

    // "Текст скопирован" after sharing to the clipboard.
    K4Paragraph {
        objectName: "newsNotice"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: ArenaTheme.space12
        width: Math.min(parent.width - 2 * ArenaTheme.space8, 520)
        visible: text.length > 0
        text: detail.notice
        color: ArenaTheme.accent
        horizontalAlignment: Text.AlignHCenter
        Accessible.role: Accessible.AlertMessage
        Rectangle {
            z: -1
            anchors.fill: parent
            anchors.margins: -ArenaTheme.space6
            radius: ArenaTheme.buttonRadius
            color: ArenaTheme.dialog
            border.width: ArenaTheme.lineWidth
            border.color: ArenaTheme.line
        }
    }
}
