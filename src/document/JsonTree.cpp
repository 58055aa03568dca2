#include "document/JsonTree.h"

#include <QCoreApplication>
#include <QSet>
#include <QStringDecoder>

#include <charconv>
#include <cmath>

#include "common/MivoraError.h"

namespace {
// The outermost value has depth 0, so 65 nested brackets pass if the innermost is empty, and a
// value inside that one is refused.
constexpr int MaxDepth = 64;

class Parser
{
public:
    explicit Parser(QByteArrayView text) : m_text(text) {}

    JsonNode document()
    {
        JsonNode node = value(0);
        skipSpace();
        if (m_at != m_text.size())
            fail(QT_TRANSLATE_NOOP("JsonTree", "unexpected text after the end"));
        return node;
    }

private:
    [[noreturn]] void fail(const char *what) const
    {
        throw MivoraError(QCoreApplication::translate("JsonTree", "not valid JSON at offset %1: %2").arg(m_at).arg(QCoreApplication::translate("JsonTree", what)));
    }

    // Gives '\0' past the end, so comparisons with a wanted character simply fail there without a
    // bounds check. A real zero byte looks the same; atEnd() tells them apart.
    char peek() const { return m_at < m_text.size() ? m_text[m_at] : '\0'; }
    bool atEnd() const { return m_at >= m_text.size(); }

    void skipSpace()
    {
        while (!atEnd() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r'))
            ++m_at;
    }

    void expectWord(const char *word)
    {
        for (const char *c = word; *c; ++c, ++m_at) {
            if (peek() != *c)
                fail(QT_TRANSLATE_NOOP("JsonTree", "unknown word"));
        }
    }

    JsonNode value(int depth)
    {
        if (depth > MaxDepth)
            fail(QT_TRANSLATE_NOOP("JsonTree", "nested too deeply"));
        skipSpace();
        JsonNode node;
        switch (peek()) {
        case '{': object(node, depth); break;
        case '[': array(node, depth); break;
        case '"': node.kind = JsonNode::Kind::String; node.string = string(); break;
        case 't': expectWord("true"); node.kind = JsonNode::Kind::Bool; node.boolean = true; break;
        case 'f': expectWord("false"); node.kind = JsonNode::Kind::Bool; break;
        case 'n': expectWord("null"); break;
        default:
            if (peek() == '-' || (peek() >= '0' && peek() <= '9')) {
                node.kind = JsonNode::Kind::Number;
                node.number = number();
            } else {
                fail(atEnd() ? QT_TRANSLATE_NOOP("JsonTree", "unexpected end") : QT_TRANSLATE_NOOP("JsonTree", "a value was expected"));
            }
        }
        return node;
    }

    void object(JsonNode &node, int depth)
    {
        node.kind = JsonNode::Kind::Object;
        ++m_at;
        skipSpace();
        if (peek() == '}') {
            ++m_at;
            return;
        }
        QSet<QString> seen; // a lookup per key keeps a huge object linear
        for (;;) {
            skipSpace();
            if (peek() != '"')
                fail(QT_TRANSLATE_NOOP("JsonTree", "a key was expected"));
            QString key = string();
            if (seen.contains(key))
                fail(QT_TRANSLATE_NOOP("JsonTree", "a key is given twice"));
            seen.insert(key);
            skipSpace();
            if (peek() != ':')
                fail(QT_TRANSLATE_NOOP("JsonTree", "':' was expected"));
            ++m_at;
            node.items.push_back(value(depth + 1));
            node.keys.push_back(std::move(key));
            skipSpace();
            if (peek() == ',') {
                ++m_at;
                continue;
            }
            if (peek() != '}')
                fail(QT_TRANSLATE_NOOP("JsonTree", "',' or '}' was expected"));
            ++m_at;
            return;
        }
    }

    void array(JsonNode &node, int depth)
    {
        node.kind = JsonNode::Kind::Array;
        ++m_at;
        skipSpace();
        if (peek() == ']') {
            ++m_at;
            return;
        }
        for (;;) {
            node.items.push_back(value(depth + 1));
            skipSpace();
            if (peek() == ',') {
                ++m_at;
                continue;
            }
            if (peek() != ']')
                fail(QT_TRANSLATE_NOOP("JsonTree", "',' or ']' was expected"));
            ++m_at;
            return;
        }
    }

    int hex4()
    {
        int v = 0;
        for (int i = 0; i < 4; ++i, ++m_at) {
            const char c = peek();
            const int d = c >= '0' && c <= '9' ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
            if (d < 0)
                fail(QT_TRANSLATE_NOOP("JsonTree", "bad \\u escape"));
            v = v * 16 + d;
        }
        return v;
    }

    QString string()
    {
        ++m_at; // the opening quote
        QString out;
        QByteArray run; // raw UTF-8 between escapes
        auto flush = [&] {
            QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            out += decoder.decode(run);
            if (decoder.hasError())
                fail(QT_TRANSLATE_NOOP("JsonTree", "invalid UTF-8 in a string"));
            run.clear();
        };
        for (;;) {
            if (atEnd())
                fail(QT_TRANSLATE_NOOP("JsonTree", "unterminated string"));
            const char c = m_text[m_at];
            if (uchar(c) < 0x20)
                fail(QT_TRANSLATE_NOOP("JsonTree", "a control character in a string"));
            if (c == '"') {
                flush();
                ++m_at;
                return out;
            }
            if (c != '\\') {
                run += c;
                ++m_at;
                continue;
            }
            flush();
            ++m_at;
            const char e = peek();
            ++m_at;
            switch (e) {
            case '"': out += QLatin1Char('"'); break;
            case '\\': out += QLatin1Char('\\'); break;
            case '/': out += QLatin1Char('/'); break;
            case 'b': out += QLatin1Char('\b'); break;
            case 'f': out += QLatin1Char('\f'); break;
            case 'n': out += QLatin1Char('\n'); break;
            case 'r': out += QLatin1Char('\r'); break;
            case 't': out += QLatin1Char('\t'); break;
            case 'u': {
                const int unit = hex4();
                if (unit >= 0xD800 && unit <= 0xDBFF) {
                    if (peek() != '\\' || m_at + 1 >= m_text.size() || m_text[m_at + 1] != 'u')
                        fail(QT_TRANSLATE_NOOP("JsonTree", "a lone surrogate"));
                    m_at += 2;
                    const int low = hex4();
                    if (low < 0xDC00 || low > 0xDFFF)
                        fail(QT_TRANSLATE_NOOP("JsonTree", "a lone surrogate"));
                    out += QChar(char16_t(unit));
                    out += QChar(char16_t(low));
                } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
                    fail(QT_TRANSLATE_NOOP("JsonTree", "a lone surrogate"));
                } else {
                    out += QChar(char16_t(unit));
                }
                break;
            }
            default: --m_at; fail(QT_TRANSLATE_NOOP("JsonTree", "bad escape"));
            }
        }
    }

    QByteArray number()
    {
        const qsizetype start = m_at;
        auto digits = [this] {
            const qsizetype first = m_at;
            while (peek() >= '0' && peek() <= '9')
                ++m_at;
            return m_at > first;
        };
        if (peek() == '-')
            ++m_at;
        if (peek() == '0')
            ++m_at;
        else if (!digits())
            fail(QT_TRANSLATE_NOOP("JsonTree", "bad number"));
        if (peek() == '.') {
            ++m_at;
            if (!digits())
                fail(QT_TRANSLATE_NOOP("JsonTree", "bad number"));
        }
        if (peek() == 'e' || peek() == 'E') {
            ++m_at;
            if (peek() == '+' || peek() == '-')
                ++m_at;
            if (!digits())
                fail(QT_TRANSLATE_NOOP("JsonTree", "bad number"));
        }
        return m_text.sliced(start, m_at - start).toByteArray();
    }

    QByteArrayView m_text;
    qsizetype m_at = 0;
};
} // namespace

// Returns null for a missing key, and for any node that is not an object, as its keys are empty.
// The pointer leads into items, so it lasts only while this node and that vector stay unchanged.
const JsonNode *JsonNode::member(QStringView name) const
{
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == name)
            return &items[i];
    }
    return nullptr;
}

const JsonNode *JsonNode::member(QLatin1StringView name) const
{
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == name)
            return &items[i];
    }
    return nullptr;
}

JsonNode ParseJson(QByteArrayView text)
{
    return Parser(text).document();
}

bool JsonNumberToFloat(const QByteArray &number, float &value)
{
    // Out of range either way (beyond the largest float, or below the smallest
    // subnormal) is refused: no writer of ours produces such a number.
    const auto [end, error] = std::from_chars(number.constData(), number.constData() + number.size(), value);
    // The end check refuses text that is a number only in its first part.
    return error == std::errc() && end == number.constData() + number.size();
}

bool JsonNumberToInteger(const QByteArray &number, qint64 min, qint64 max, qint64 &value)
{
    // Going through double accepts whole numbers in any notation: "7.0" and "1e3" pass, "7.5" does
    // not. The range is tested before the cast because converting a double that does not fit is
    // undefined. On failure value is left untouched.
    double wide = 0;
    const auto [end, error] = std::from_chars(number.constData(), number.constData() + number.size(), wide);
    if (error != std::errc() || end != number.constData() + number.size() || wide != std::floor(wide)
        || wide < double(min) || wide > double(max))
        return false;
    value = qint64(wide);
    return true;
}
