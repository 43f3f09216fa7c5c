import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmarisa.Core
import Velmarisa.Design
import Velmarisa.Security

// "Обратная связь": one message to support. A sent message closes the screen; a failed one stays typed.
K4DetailScaffold {
    id: page
    objectName: "supportScreen"

    required property SessionContext session
    required property Navigator navigator
    property string title: "Обратная связь"
    readonly property alias model: support

    contentWidth: 640
    header: K4TitleBar {
        title: page.title
        onBack: page.navigator.back()
    }

    K4SupportScreenState {
        id: support
        objectName: "supportModel"
        session: page.session
        onSent: page.navigator.back()
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentHeight: column.implicitHeight + 2 * ArenaTheme.space8
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        ColumnLayout {
            id: column
            x: ArenaTheme.space8
            y: ArenaTheme.space8
            width: flick.width - 2 * ArenaTheme.space8
            spacing: ArenaTheme.space6

            K4Text {
                Layout.fillWidth: true
                text: "Мы на связи"
                font.pixelSize: ArenaTheme.headlineSize
                font.weight: Font.ExtraBold
                wrapMode: Text.Wrap
                Accessible.role: Accessible.Heading
            }
            K4Paragraph {
                Layout.fillWidth: true
                text: "Расскажите, что произошло, или поделитесь идеей. Если вопрос об игре, укажите название турнира."
                color: ArenaTheme.mutedText
            }
            ScrollView {
                id: messageScroll
                Layout.fillWidth: true
                // Six lines at least, ten at most; longer messages scroll inside the field.
                Layout.preferredHeight: Math.min(Math.max(message.implicitHeight, 6 * message.lineHeight),
                                                 10 * message.lineHeight) + message.topPadding
                                        + message.bottomPadding
                TextArea {
                    id: message
                    objectName: "supportMessageField"
                    readonly property real lineHeight: fontMetrics.lineSpacing
                    enabled: !support.sending
                    wrapMode: TextArea.Wrap
                    placeholderText: "Сообщение"
                    placeholderTextColor: ArenaTheme.mutedText
                    color: ArenaTheme.text
                    selectionColor: ArenaTheme.alpha(ArenaTheme.accent, 0.4)
                    font.family: ArenaTheme.fontFamily
                    font.pixelSize: ArenaTheme.bodySize
                    padding: ArenaTheme.space8
                    selectByMouse: true
                    text: support.message
                    onTextChanged: if (text !== support.message) support.message = text
                    Accessible.name: "Сообщение"
                    background: Rectangle {
                        radius: ArenaTheme.buttonRadius
                        color: ArenaTheme.alpha(ArenaTheme.panel, 0.7)
                        border.width: message.activeFocus ? ArenaTheme.focusLineWidth : ArenaTheme.lineWidth
                        border.color: message.activeFocus ? ArenaTheme.accent : ArenaTheme.line
                    }
                    FontMetrics {
                        id: fontMetrics
                        font: message.font
                    }
                }
            }
            K4Text {
                Layout.fillWidth: true
                text: "Не указывайте пароли и платёжные данные"
                color: ArenaTheme.mutedText
                font.pixelSize: ArenaTheme.smallBodySize
                wrapMode: Text.Wrap
            }
            K4Action {
                objectName: "sendFeedbackButton"
                Layout.fillWidth: true
                label: support.sending ? "Отправляем…" : "Отправить"
                enabled: !support.sending
                onClicked: support.send()
            }
        }
    }

    K4SnackBar {
        objectName: "supportNotice"
        text: support.notice
    }
}
