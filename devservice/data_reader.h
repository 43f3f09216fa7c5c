#pragma once

#include <QDate>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace devservice {

// Strict reader of one JSON object of a data file. The first problem is kept with its place in the file
// ("accounts[2].status must be ..."); after it every read gives an empty value. Keys that were never
// read are refused by finish(), so a misspelt key is an error instead of a silent default. A "note" key
// documents an entry for its readers and is not read.
class DataReader {
public:
    DataReader(QJsonObject object, QString place, QString& error);

    // Present and a non-empty string.
    QString text(const QString& key);
    // Absent: empty; otherwise a non-empty string.
    QString optionalText(const QString& key);
    int integer(const QString& key, int lowest, int highest);
    std::optional<int> optionalInteger(const QString& key, int lowest, int highest);
    // Absent: false.
    bool flag(const QString& key);
    // An array of non-empty strings; absent: none.
    std::optional<QStringList> optionalTexts(const QString& key);
    // Present and an array of non-empty strings.
    QStringList texts(const QString& key);
    // A span such as "200d", "2h", "-5m" or "2d 4h", in seconds.
    qint64 duration(const QString& key);
    // "2001-04-12"; absent: an invalid date.
    QDate optionalDate(const QString& key);
    // Absent: an empty object.
    QJsonObject optionalObject(const QString& key);
    // Reads each object of the array under `key` with its own reader; an absent key is an empty array
    // unless `required`.
    void eachObject(const QString& key, bool required, const std::function<void(DataReader&)>& read);
    // Reads the object under `key` with its own reader; an absent key is left alone unless `required`.
    void child(const QString& key, bool required, const std::function<void(DataReader&)>& read);

    // A problem found beyond the shape of one key, e.g. a reference to something that does not exist.
    void fail(const QString& key, const QString& problem);
    void finish();
    [[nodiscard]] bool ok() const { return m_error.isEmpty(); }

private:
    // The value, once the key is marked read; undefined when absent or after an earlier problem.
    QJsonValue take(const QString& key, bool required);
    [[nodiscard]] QString name(const QString& key) const;
    // Reads an object found at `place` with its own reader, which refuses keys it did not read.
    void readNested(const QJsonValue& value, const QString& place,
                    const std::function<void(DataReader&)>& read);

    QJsonObject m_object;
    QString m_place;
    QString& m_error;
    QSet<QString> m_read;
};

// The top object of a JSON file, or the error that says why there is none.
[[nodiscard]] std::optional<QJsonObject> readJsonFile(const QString& path, QString& error);

} // namespace devservice
