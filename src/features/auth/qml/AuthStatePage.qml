import QtQuick
import Velmarisa.Design
import Velmarisa.Auth

// A page of the sign-in flow that only tells where the session stands (offline, suspended, expired): the
// flow's title and message, and its retry where it offers one.
K4StatePage {
    id: statePage

    required property AuthFlow flow

    title: statePage.flow.title
    message: statePage.flow.subtitle
    hasAction: statePage.flow.retryAvailable
    onAction: statePage.flow.retry()
}
