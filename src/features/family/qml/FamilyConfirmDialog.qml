import QtQuick
import QtQuick.Layouts
import Velmarisa.Design

// A question before a family command that cannot be taken back: only the confirming button goes on;
// "Отмена", Escape or a press outside do nothing.
K4Dialog {
    id: dialog

    property string title
    property string text
    property string confirmText

    signal confirmed()

    contentItem: ColumnLayout {
        spacing: ArenaTheme.space8
        Accessible.role: Accessible.Dialog
        Accessible.name: dialog.title

        FamilyDialogTitle { Layout.fillWidth: true; text: dialog.title }
        K4Paragraph { Layout.fillWidth: true; text: dialog.text; color: ArenaTheme.mutedText }
        FamilyDialogButtons {
            Layout.fillWidth: true
            acceptText: dialog.confirmText
            onCancelled: dialog.close()
            onAccepted: {
                dialog.close()
                dialog.confirmed()
            }
        }
    }
}
