#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <vector>

// A strict JSON reader (RFC 8259) for descriptions given on the command line. Unlike
// QJsonDocument it keeps numbers as their text, so a float is converted once, straight
// to 32 bits, and -0 stays negative; it refuses duplicate keys and invalid UTF-8, and
// limits nesting so that hostile input cannot exhaust the stack.
struct JsonNode
{
    enum class Kind { Null, Bool, Number, String, Array, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    QByteArray number; // the number's text, as written
    QString string;
    std::vector<JsonNode> items;  // of an array, or the values of an object
    std::vector<QString> keys;    // of an object, in the order written, one per item

    const JsonNode *member(QStringView name) const;
    const JsonNode *member(QLatin1StringView name) const;
};

// Throws MivoraError "not valid JSON at offset N: ..." for anything that is not JSON.
JsonNode ParseJson(QByteArrayView text);

// The number's value as a 32-bit float, correctly rounded; false when it lies beyond
// the float range or so close to zero that it would vanish.
bool JsonNumberToFloat(const QByteArray &number, float &value);
// The number's value when it is a whole number within [min, max].
bool JsonNumberToInteger(const QByteArray &number, qint64 min, qint64 max, qint64 &value);
