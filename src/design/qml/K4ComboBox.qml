pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Velmarisa.Design

// The drop-down of every screen: the theme's field with the chosen text, a list in the dialog colour, the
// chosen option in accent. Options are texts, or maps whose `textRole` names the text.
ComboBox {
    id: box

    implicitHeight: 44
    Accessible.name: displayText

    background: Rectangle {
        radius: ArenaTheme.buttonRadius
        color: ArenaTheme.alpha(ArenaTheme.panel, 0.7)
        border.width: box.activeFocus ? ArenaTheme.focusLineWidth : ArenaTheme.lineWidth
        border.color: box.activeFocus ? ArenaTheme.accent : ArenaTheme.line
    }
    contentItem: K4Text {
        leftPadding: ArenaTheme.space7
        rightPadding: box.indicator.width + ArenaTheme.space4
        text: box.displayText
        color: ArenaTheme.text
        font.pixelSize: ArenaTheme.middleBodySize
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        Accessible.ignored: true
    }
    indicator: K4Icon {
        x: box.width - width - ArenaTheme.space6
        y: (box.height - height) / 2
        name: "expand_more"
        size: ArenaTheme.iconSize
        color: ArenaTheme.mutedText
    }
    delegate: ItemDelegate {
        id: option
        required property var modelData
        required property int index
        width: box.width
        highlighted: box.highlightedIndex === index
        Accessible.name: label.text
        contentItem: K4Text {
            id: label
            text: box.textRole.length > 0 ? option.modelData[box.textRole] : option.modelData
            color: box.currentIndex === option.index ? ArenaTheme.accent : ArenaTheme.text
            font.pixelSize: ArenaTheme.middleBodySize
            font.weight: box.currentIndex === option.index ? Font.Bold : Font.Normal
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            color: option.highlighted ? ArenaTheme.alpha(ArenaTheme.accent, 0.10) : "transparent"
        }
    }
    popup: Popup {
        y: box.height + ArenaTheme.space2
        width: box.width
        implicitHeight: Math.min(contentItem.implicitHeight + ArenaTheme.space6, 360)
        padding: ArenaTheme.space3
        contentItem: ListView {
            clip: true
            implicitHeight: contentHeight
            model: box.popup.visible ? box.delegateModel : null
            currentIndex: box.highlightedIndex
            ScrollIndicator.vertical: ScrollIndicator {}
        }
        background: Rectangle {
            radius: ArenaTheme.buttonRadius
            color: ArenaTheme.dialog
            border.width: ArenaTheme.lineWidth
            border.color: ArenaTheme.line
        }
    }
}
