pragma Singleton
import QtQuick

// The colours and type of the arena theme.
QtObject {
    readonly property string fontFamily: "VelmarisaSans"

    readonly property color accent: "#9BF5D0"
    readonly property color textOnAccent: "#080C15"
    readonly property color secondary: "#9B5CFF"
    readonly property color error: "#FF527B"
    readonly property color warning: "#E8B873"
    readonly property color surface: "#111827"
    readonly property color panel: "#172234"
    readonly property color dialog: "#101624"
    readonly property color line: "#243043"
    readonly property color text: "#F7F5FF"
    readonly property color mutedText: "#98A5BB"
    readonly property color mutedTextLight: "#AFBAD4"
    readonly property color mutedTextLavender: "#B8B8D5"
}
