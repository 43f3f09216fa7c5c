pragma Singleton
import QtQuick
import Velmarisa.Design

// The arena theme: one dark theme with a high-contrast variant. The root component sets the two flags and the
// text scale from the preferences; colours change with a 200-ms animation unless animations are off.
Item {
    id: theme

    property bool highContrast: false
    property bool animationsEnabled: true
    // The window's text scale (1 at normal size), set by the root component from the system's setting.
    property real textScale: 1
    readonly property int themeChangeMs: 200

    readonly property string fontFamily: "Inter"
    readonly property string iconFamily: "Material Icons"

    // Colours that carry meaning.
    readonly property color accent: "#9BF5D0"
    readonly property color textOnAccent: "#080C15"
    readonly property color secondary: "#9B5CFF"
    readonly property color error: "#FF527B"
    readonly property color warning: "#E8B873"
    // A wrong answer in a result's review.
    readonly property color incorrect: "#FF4F78"
    readonly property color surface: "#111827"
    readonly property color panel: "#172234"
    // The favourite heart, and the catalogue cards' accents in the order they cycle.
    readonly property color favoritePink: "#FF5FA2"
    readonly property var cardAccents: ["#E8B873", "#4D9BFF", "#9B5CFF"]
    readonly property color dialog: "#101624"
    // The hexagon of a place in a league's table.
    readonly property color leaguePlace: "#00F0FF"
    // What lies behind a modal sheet or dialog.
    readonly property color scrim: Qt.rgba(0.01, 0.03, 0.08, 0.72)
    readonly property color mutedTextLight: "#AFBAD4"
    readonly property color mutedTextLavender: "#B8B8D5"
    // The window behind every screen.
    readonly property color windowBackground: "#02091B"
    // The wide shell's navigation column and the shadow it casts on the content.
    readonly property color navigationBackdrop: Qt.rgba(0.012, 0.02, 0.05, 0.95)
    readonly property color navigationShadow: Qt.rgba(0, 0, 0, 0.28)
    // A player who is in the lobby now.
    readonly property color onlineDot: "#52D800"
    // The launch screen's progress stripe runs from this blue over accent and warning to this pink.
    readonly property color launchGradientStart: "#82B9ED"
    readonly property color launchGradientEnd: "#FF35B5"
    // The lobby countdown's ring turns from accent through this blue and secondary back to accent.
    readonly property color countdownBlue: "#0066FF"
    // The practice reveal: amber for a question skipped or timed out, pink for a wrong answer.
    readonly property color practiceAmber: "#FFC107"
    readonly property color practicePink: "#FF4081"

    // Colours that the high-contrast variant changes; animated on a theme change.
    property color text: highContrast ? "#FFFFFF" : "#F7F5FF"
    property color mutedText: highContrast ? "#FFFFFF" : "#98A5BB"
    property color line: highContrast ? Qt.rgba(1, 1, 1, 0.7) : "#243043"
    readonly property real lineWidth: highContrast ? 1.5 : 1
    readonly property real focusLineWidth: highContrast ? 2 : 1.5

    Behavior on text { enabled: theme.animationsEnabled; ColorAnimation { duration: theme.themeChangeMs } }
    Behavior on mutedText { enabled: theme.animationsEnabled; ColorAnimation { duration: theme.themeChangeMs } }
    Behavior on line { enabled: theme.animationsEnabled; ColorAnimation { duration: theme.themeChangeMs } }

    // Type scale (pixel sizes and weights).
    readonly property int numeralSize: 52
    readonly property int largeHeadingSize: 32
    readonly property int headlineSize: 26
    readonly property int titleSize: 21
    readonly property int sectionSize: 19
    readonly property int bodySize: 15
    readonly property int middleBodySize: 14
    readonly property int smallBodySize: 13
    readonly property int labelSize: 14
    readonly property int microSize: 10
    readonly property int captionSize: 11
    readonly property int smallLabelSize: 12
    readonly property int largeBodySize: 16
    readonly property int leadSize: 17
    readonly property int displaySize: 30
    readonly property int brandSize: 44
    // A finished player's own place on the result screen.
    readonly property int placeSize: 40

    // Spacing scale in steps of 2 px: spaceN is 2 × N pixels. Gaps, margins and paddings take a step of it.
    readonly property int space1: 2
    readonly property int space2: 4
    readonly property int space3: 6
    readonly property int space4: 8
    readonly property int space5: 10
    readonly property int space6: 12
    readonly property int space7: 14
    readonly property int space8: 16
    readonly property int space9: 18
    readonly property int space10: 20
    readonly property int space11: 22
    readonly property int space12: 24
    readonly property int space24: 48
    readonly property int space32: 64
    // How far a field's text starts after a leading icon.
    readonly property int leadingIconInset: 44

    // Sizes that recur: icons beside text and in controls, and the height of a row you can press.
    readonly property int iconSize: 22
    readonly property int smallIconSize: 20
    readonly property int controlHeight: 48

    // Shapes.
    readonly property int cardRadius: 22
    readonly property int buttonRadius: 14
    readonly property int dialogRadius: 28
    readonly property int navigationBarHeight: 64
    readonly property int desktopBreakpoint: 960

    // A colour at the given opacity.
    function alpha(colour, opacity) {
        return Qt.rgba(colour.r, colour.g, colour.b, opacity)
    }
}
