#include <QtTest>
class X : public QObject { Q_OBJECT private Q_SLOTS: void none() { QVERIFY(true); } };
QTEST_GUILESS_MAIN(X)
#include "test_qa_diagnostics.moc"
