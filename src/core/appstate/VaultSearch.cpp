#include "core/appstate/VaultSearch.h"

#include "core/appstate/SearchFold.h"
#include "core/text/Text.h"
#include "core/vault/Vault.h"

#include <QMutexLocker>
#include <QTextBoundaryFinder>

namespace mirvo {

namespace {

qsizetype characterCount(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() >= 0)
        ++count;
    return count;
}

bool isLineBreak(char16_t c)
{
    return c == u'\n' || c == u'\r' || c == 0x0085 || c == 0x2028 || c == 0x2029;
}

// Where the next line starts after the line ending at `end` (at a line break or the text's end):
// CR LF is one break.
template<typename Char> qsizetype nextLine(const Char *text, qsizetype size, qsizetype end)
{
    return end + (text[end] == '\r' && end + 1 < size && text[end + 1] == '\n' ? 2 : 1);
}

// The search through one note's text for the line hits, in line order. The lines are those of the
// platform's line enumeration: split at LF, CR, CR LF, NEL and the Unicode line and paragraph
// separators; a final line break ends the last line and opens none.
class NoteScan
{
public:
    NoteScan(SearchFold::Finder &finder, QList<VaultSearch::Hit> &hits, qsizetype limit)
        : m_finder(finder)
        , m_hits(hits)
        , m_limit(limit)
    { }

    // Adds the note's line hits; false once the hits reach the limit. A note that is not UTF-8
    // has no lines.
    bool scan(const QString &file, QByteArrayView bytes)
    {
        if (SearchFold::isAscii(bytes))
            return scanAscii(file, bytes);
        if (!decodeUtf8StrictlyInto(bytes, m_text))
            return true;
        return scanText(file, m_text);
    }

private:
    // ASCII needs no decoding, and only CR and LF end its lines. Most notes do not hold the
    // folded text at all, which one pass over the whole note tells.
    bool scanAscii(const QString &file, QByteArrayView text)
    {
        if (!m_finder.foundInAscii(text))
            return true;
        const qsizetype size = text.size();
        const char *const data = text.data();
        int number = 0;
        for (qsizetype start = 0; start < size; ++number) {
            qsizetype end = start;
            while (end < size && data[end] != '\n' && data[end] != '\r')
                ++end;
            const QByteArrayView line = text.sliced(start, end - start);
            if (m_finder.foundInAscii(line) && !add(file, number, QString::fromLatin1(trimmed(line))))
                return false;
            if (end == size)
                break;
            start = nextLine(data, size, end);
        }
        return true;
    }

    // Lines of ASCII are compared as they stand, the others folded first.
    bool scanText(const QString &file, QStringView text)
    {
        const qsizetype size = text.size();
        const char16_t *const data = text.utf16();
        int number = 0;
        for (qsizetype start = 0; start < size; ++number) {
            qsizetype end = start;
            bool ascii = true;
            for (; end < size; ++end) {
                const char16_t c = data[end];
                if (c < 0x80) {
                    if (c == u'\n' || c == u'\r')
                        break;
                } else {
                    ascii = false;
                    if (isLineBreak(c))
                        break;
                }
            }
            const QStringView line = text.sliced(start, end - start);
            const bool found = ascii ? m_finder.foundInAscii(line) : m_finder.foundIn(line);
            if (found && !add(file, number, line))
                return false;
            if (end == size)
                break;
            start = nextLine(data, size, end);
        }
        return true;
    }

    // The blanks of ASCII are the tab and the space.
    static QByteArrayView trimmed(QByteArrayView line)
    {
        const auto blank = [](char c) { return c == ' ' || c == '\t'; };
        while (!line.isEmpty() && blank(line.front()))
            line = line.sliced(1);
        while (!line.isEmpty() && blank(line.back()))
            line.chop(1);
        return line;
    }

    bool add(const QString &file, int line, QStringView text) { return add(file, line, trimBlanks(text)); }
    bool add(const QString &file, int line, QString preview)
    {
        m_hits.append(VaultSearch::Hit { VaultSearch::Hit::Kind::line, file, line, std::move(preview) });
        return m_hits.size() < m_limit;
    }

    SearchFold::Finder &m_finder;
    QList<VaultSearch::Hit> &m_hits;
    const qsizetype m_limit;
    QString m_text; // the decoded note, its room reused
};

// The walk of Vault::files for notes ("md" in any case), visiting each with its path as it is met,
// for as long as `visit` answers true.
void walkNotesWhile(
    const QString &root, const std::function<bool(const platform::Files::Entry &, const QString &)> &visit)
{
    const Vault::WalkRules rules({ QStringLiteral("md") });
    bool goOn = true;
    platform::Files::walk(root, [&](const platform::Files::Entry &entry) {
        const QByteArrayView raw = entry.rawName();
        if (!goOn || rules.passesOver(raw))
            return false;
        if (rules.lists(raw))
            goOn = visit(entry, entry.path());
        return goOn;
    });
}

} // namespace

QString VaultSearch::Hit::id() const
{
    return (kind == Kind::name ? QStringLiteral("n") : QStringLiteral("l")) + QString::number(line) + u'#'
        + file;
}

void VaultSearch::Token::cancel()
{
    QMutexLocker lock(&m_lock);
    m_flag = true;
}

bool VaultSearch::Token::isCancelled() const
{
    QMutexLocker lock(&m_lock);
    return m_flag;
}

VaultSearch::VaultSearch(Scheduler &scheduler, std::function<QStringList()> roots, QObject *parent)
    : QObject(parent)
    , m_scheduler(scheduler)
    , m_roots(std::move(roots))
{
    m_queue.setMaxThreadCount(1);
    m_queue.setObjectName(QStringLiteral("de.mirvo.search"));
}

VaultSearch::~VaultSearch()
{
    // The worker reports to this object: it is stopped and awaited before the object goes.
    m_work.cancel();
    if (m_token)
        m_token->cancel();
    m_queue.waitForDone();
}

void VaultSearch::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    emit queryChanged();
    scheduleSearch();
}

void VaultSearch::setRunning(bool running)
{
    if (m_running == running)
        return;
    m_running = running;
    emit runningChanged();
}

void VaultSearch::scheduleSearch()
{
    if (m_token)
        m_token->cancel();
    m_work.cancel();
    const QString query = trimBlanks(m_query);
    const quint64 generation = ++m_generation;
    if (characterCount(query) < kMinQueryLength) {
        setRunning(false);
        if (!m_hits.isEmpty()) {
            m_hits.clear();
            emit hitsChanged();
        }
        return;
    }
    setRunning(true);
    const QStringList roots = m_roots ? m_roots() : QStringList();
    auto token = std::make_shared<Token>();
    m_token = token;
    m_work = m_scheduler.after(kDelayMs, [this, query, roots, token, generation] {
        m_queue.start([this, query, roots, token, generation] {
            std::optional<QList<Hit>> hits = searchSync(query, roots, *token);
            if (!hits)
                return;
            // This object outlives the worker (its destructor waits for it), so the hop back is
            // safe; an older generation is dropped there.
            QMetaObject::invokeMethod(
                this,
                [this, generation, list = std::move(*hits)]() mutable {
                    publish(generation, std::move(list));
                },
                Qt::QueuedConnection);
        });
    });
}

void VaultSearch::publish(quint64 generation, QList<Hit> hits)
{
    if (generation != m_generation)
        return;
    m_hits = std::move(hits);
    emit hitsChanged();
    setRunning(false);
}

std::optional<QList<VaultSearch::Hit>> VaultSearch::searchSync(
    const QString &query, const QStringList &roots, const Token &token, qsizetype limit)
{
    static const QString kNamePreview = QStringLiteral("(Dateiname)");
    SearchFold::Finder finder(query);
    QList<Hit> hits;
    NoteScan scan(finder, hits, limit);
    QByteArray bytes;
    qint64 counter = 0;
    bool cancelled = false;
    bool full = false;
    // The notes are searched as the walk meets them, so a search that reaches the limit early
    // neither lists nor reads the rest of the vault.
    for (const QString &root : roots) {
        walkNotesWhile(root, [&](const platform::Files::Entry &entry, const QString &file) {
            if (++counter % kCancelCheckEvery == 0 && token.isCancelled()) {
                cancelled = true;
                return false;
            }
            const QStringView name = QStringView(file).sliced(file.lastIndexOf(u'/') + 1);
            if (finder.foundIn(name))
                hits.append(Hit { Hit::Kind::name, file, 0, kNamePreview });
            if (!entry.folder()->read(name, bytes))
                return true;
            full = !scan.scan(file, bytes);
            return !full;
        });
        if (cancelled || full)
            break;
    }
    if (cancelled || token.isCancelled())
        return std::nullopt;
    return hits;
}

} // namespace mirvo
