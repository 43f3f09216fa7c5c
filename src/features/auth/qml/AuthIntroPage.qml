import QtQuick
import Velmarisa.Design
import Velmarisa.Auth

// The sign-in flow's intro; the flow moves on when it ends. Without animations it ends on the next turn of
// the event loop, after the flow's page has chosen it.
AuthIntro {
    id: intro

    required property AuthFlow flow

    onDone: intro.flow.finishIntro()
}
