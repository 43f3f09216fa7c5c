// An uploaded avatar photo comes from the service without a token; the catalogue picture stands in for it.
#include "dev_service.h"
#include "gui_test_main.h"
#include "test_config.h"
#include "velmarisa_modules.h"

#include <QBuffer>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using namespace velmarisa;

namespace {
// The service stores the photo under this bare id, while the avatar key puts "upload:" in front of
// it.
const QString kPhotoId = QStringLiteral("123e4567-e89b-12d3-a456-426614174000");

// Makes a plain 64 by 64 picture and encodes it in memory, so the test needs no image file. The
// encoding relies on Qt's WebP image format plugin.
QByteArray webpPhoto() {
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(QColor("#ff8800"));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "WEBP");
    return bytes;
}
} // namespace

// The service, engine and window are shared by all the tests here, while each test builds its own
// avatar and drops it at the end. The service's request log therefore carries over from test to
// test unless it is cleared.
class TestAvatarPhotoUi : public QObject {
    Q_OBJECT

    devservice::DevService m_service;
    QQmlEngine m_engine;
    QQuickWindow m_window;

    // Builds a small QML wrapper around the avatar component. The key is pasted into the QML text
    // as it is, so it must not contain quotes or backslashes. On a QML error the warning prints
    // the reason and the result is null.
    std::unique_ptr<QQuickItem> avatar(const QString& key, bool withService) {
        QQmlComponent component(&m_engine);
        component.setData(QByteArray("import QtQuick\n") + kVelmarisaImports +
                              "Item {\n"
                              "  required property url service\n"
                              "  ProfileAvatarImage { objectName: \"avatar\"; size: 64; apiBaseUrl: service; "
                              "avatarKey: \"" +
                              key.toUtf8() + "\" }\n}\n",
                          QUrl("qrc:/test/Avatar.qml"));
        // The wrapper's service property is required, so it's set even in the case without a
        // service, where it is an empty URL.
        QVariantMap properties{{"service", withService ? QUrl(m_service.baseUrl()) : QUrl()}};
        auto* item = qobject_cast<QQuickItem*>(component.createWithInitialProperties(properties));
        if (!item)
            qWarning() << component.errorString();
        else
            item->setParentItem(m_window.contentItem());
        // The visual parent set above doesn't own the item, so the caller does, and the avatar
        // leaves the window when the pointer goes out of scope.
        return std::unique_ptr<QQuickItem>(item);
    }

    // findChild also returns hidden items, so a test can hold the photo item and watch its
    // visibility change.
    static QQuickItem* photoOf(QQuickItem* root) {
        auto* avatarItem = root->findChild<QQuickItem*>("avatar");
        return avatarItem ? avatarItem->findChild<QQuickItem*>("uploadedPhoto") : nullptr;
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_service.listen(0) != 0);
        // Registered once, before any avatar asks for it.
        m_service.addAvatarPhoto(kPhotoId, webpPhoto());
        m_engine.addImportPath(QStringLiteral(VELMARISA_QML_DIR));
        m_window.resize(200, 200);
        m_window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_window));
    }

    void photoIsFetchedWithoutAToken() {
        // Drops requests left by other tests, so that the last one recorded belongs to this
        // avatar.
        m_service.clearRequests();
        auto root = avatar("upload:" + kPhotoId, true);
        QVERIFY(root);
        QQuickItem* photo = photoOf(root.get());
        QVERIFY(photo);
        // The photo arrives over HTTP, so its visibility is polled. Waiting here also means the
        // request has been recorded before last() is called, which needs a list that isn't empty.
        QTRY_VERIFY(photo->isVisible());
        const devservice::RecordedRequest& sent = m_service.requests().last();
        QCOMPARE(sent.path, "/v1/public/avatars/" + kPhotoId + ".webp");
        QVERIFY(!sent.header("authorization"));
    }

    void missingPhotoOrNoServiceKeepsTheCataloguePicture_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("withService");
        // A well-formed id the service was never given. The next row has the stored photo's id but
        // no address to fetch it from, and the last has only eight characters after the prefix.
        QTest::newRow("not on the service") << "upload:00000000-0000-0000-0000-000000000000" << true;
        QTest::newRow("no service address") << "upload:" + kPhotoId << false;
        QTest::newRow("short upload key") << "upload:123e4567" << true;
    }
    void missingPhotoOrNoServiceKeepsTheCataloguePicture() {
        QFETCH(QString, key);
        QFETCH(bool, withService);
        auto root = avatar(key, withService);
        QVERIFY(root);
        QQuickItem* photo = photoOf(root.get());
        QVERIFY(photo);
        // A fixed wait, because a polling check for "not visible" could pass at once, before an
        // answer had time to arrive.
        QTest::qWait(300);
        QVERIFY(!photo->isVisible());
        // Takes the avatar's first visual child to be the catalogue picture, so this depends on
        // the order of the items inside ProfileAvatarImage.
        const QString fallback =
            root->findChild<QQuickItem*>("avatar")->childItems().first()->property("source").toString();
        QCOMPARE(fallback,
                 QStringLiteral("qrc:/assets/production_visuals/v4/profile_avatars/avatar-neon-bird.webp"));
    }
};

VELMARISA_GUI_TEST_MAIN(TestAvatarPhotoUi)
#include "test_avatar_photo_ui.moc"
