#pragma once

#include "mcp/BlockStream.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QStringEncoder>
#include <QStringView>

#include <cstring>
#include <functional>
#include <vector>

namespace mirvo {

// Writes JSON text piece by piece into a byte buffer, in exactly the layout JSONWriter gives a
// value: large replies are written straight from the data they describe, without a tree of
// values that would cost more to build and free than the text itself. The caller gives object
// members in sorted key order (UTF-8 byte order), as JSONWriter would write them.
class JSONStreamWriter
{
public:
    // Indent < 0 gives the compact form. The text is appended to `out`, which holds spare room
    // at its end until finish() or the writer's end.
    JSONStreamWriter(int indent, QByteArray &out);
    // The text written as the content of a JSON string, without its quotes: each byte as
    // appendEscaped() would escape it, in the same single pass. A large answer goes into its reply
    // line so, with no second pass over a copy of it.
    enum class Form { text, stringContent };
    JSONStreamWriter(int indent, QByteArray &out, Form form);
    ~JSONStreamWriter();
    JSONStreamWriter(const JSONStreamWriter &) = delete;
    JSONStreamWriter &operator=(const JSONStreamWriter &) = delete;

    // Cuts `out` to the text written so far.
    void finish();

    void beginObject() { open('{'); }
    void endObject() { close('}'); }
    void beginArray() { open('['); }
    void endArray() { close(']'); }
    // The member's key; its value follows.
    void key(QStringView name);
    // A key that is plain ASCII without characters to escape, as most of a program's own are.
    void key(QLatin1StringView name);
    // A key already in UTF-8.
    void utf8Key(QByteArrayView name);

    void string(QStringView text);
    void integer(qint64 n);
    void boolean(bool b);
    void null();
    // A value already written as JSON text by the same rules, at the current depth, in this
    // writer's form (jsonString() with the same form).
    void raw(QByteArrayView json);
    Form form() const { return m_form; }

    // Writes element i for i in [begin, end) of a run of `count` elements.
    using Elements = std::function<void(JSONStreamWriter &out, qsizetype begin, qsizetype end)>;
    // `count` elements of the open array (or members of the open object), byte for byte as
    // write(*this, 0, count) gives them. With more than one piece the run is cut into that many
    // contiguous pieces, each written at once by a thread of its own into a buffer of its own
    // and joined in order: `write` must then be safe to call from several threads.
    void elements(qsizetype count, qsizetype pieces, const Elements &write);
    // Inside an open array or object, not right after a key: the same elements as elements()
    // writes them, in as many pieces, each piece left in a buffer
    // of its own (with room for about `perElement` bytes an element) instead of joined into the
    // text: the caller puts them where the text continues, as they are. This writer goes on after
    // them as it would after elements().
    std::vector<QByteArray> elementsApart(
        qsizetype count, qsizetype pieces, qsizetype perElement, const Elements &write);

    // Where elements of an open array or object stand when another writer writes them later.
    struct Place
    {
        int indent;
        Form form;
        std::vector<bool> filled;
    };
    // Inside an open array or object, not right after a key: the place of `count` elements that
    // streamElements() writes later. This writer goes on after them as it would after elements().
    Place placeOf(qsizetype count);
    // The `count` elements at `place`, byte for byte as elements() writes them there, in blocks of
    // `perBlock` elements made by up to `threads` threads and handed to `take` in order, each in a
    // buffer of `room` bytes used again (BlockStream). `write` must be safe to call from several
    // threads. False when `take` stopped it.
    static bool streamElements(const Place &place, qsizetype count, qsizetype perBlock, qsizetype threads,
        qsizetype room, const Elements &write, const BlockStream::Take &take);

    // The text as a JSON string, for a text written many times with raw() by a writer of `form`.
    static QByteArray jsonString(QStringView text, Form form = Form::text);
    // `utf8` as a JSON string: quoted, with quotes, backslashes and control characters escaped,
    // everything else (including "/" and non-ASCII characters) copied as it is. A large text is
    // escaped in pieces by several threads.
    static void appendEscaped(QByteArrayView utf8, QByteArray &out);

private:
    // A writer that continues inside containers already open, `filled` telling for each whether
    // it holds anything yet, with its text in `out`.
    JSONStreamWriter(int indent, QByteArray &out, Form form, std::vector<bool> filled);

    void open(char bracket);
    void close(char bracket);
    // Before a value: the separator and line break an array element needs; nothing after a key.
    void beforeValue();
    // Before an element or member (with the comma when one precedes it) and before a closing
    // bracket: the line break and indentation of the pretty form.
    void separate(bool comma, qsizetype depth);
    void quoted(QStringView text);
    // `utf8` as a JSON string in this writer's form.
    void escaped(QByteArrayView utf8);
    // The escaped bytes of `utf8`, without quotes.
    void escapedBytes(QByteArrayView utf8);
    // A quote, or in the string content form the escaped one.
    void quote();
    // At least n bytes to write into at the end of the text; put() and the writers advance m_used.
    char *room(qsizetype n)
    {
        if (m_used + n > m_out.size())
            grow(n);
        return m_out.data() + m_used;
    }
    void grow(qsizetype n);
    void put(const char *bytes, qsizetype n)
    {
        std::memcpy(room(n), bytes, size_t(n));
        m_used += n;
    }
    void put(char c)
    {
        *room(1) = c;
        ++m_used;
    }

    int m_indent;
    Form m_form = Form::text;
    QByteArray &m_out;
    qsizetype m_used;
    // One per open container: whether it has anything in it yet.
    std::vector<bool> m_filled;
    bool m_afterKey = false;
    // Stateless: a lone surrogate becomes U+FFFD, so the text is always valid UTF-8.
    QStringEncoder m_encoder { QStringEncoder::Utf8, QStringConverter::Flag::Stateless };
};

} // namespace mirvo
