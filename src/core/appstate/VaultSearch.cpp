#include "core/appstate/VaultSearch.h"

#include "core/appstate/NoteFile.h"
#include "core/appstate/SearchFold.h"
#include "core/text/Text.h"
#include "core/vault/Vault.h"

#include <QFileInfo>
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

// The lines as the platform's line enumeration gives them: split at LF, CR, CR LF, NEL and the
// Unicode line and paragraph separators; a final line break ends the last line and opens none.
QList<QStringView> linesOf(QStringView text)
{
    QList<QStringView> lines;
    const qsizetype size = text.size();
    qsizetype start = 0;
    while (start < size) {
        qsizetype end = start;
        while (end < size && !isLineBreak(text[end].unicode()))
            ++end;
        lines.append(text.mid(start, end - start));
        if (end == size)
            break;
        start = end + (text[end] == u'\r' && end + 1 < size && text[end + 1] == u'\n' ? 2 : 1);
    }
    return lines;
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
    static const QSet<QString> kNotes { QStringLiteral("md") };
    static const QString kNamePreview = QStringLiteral("(Dateiname)");
    const QString needle = SearchFold::fold(query);
    QList<Hit> hits;
    qint64 counter = 0;
    for (const QString &root : roots) {
        const auto files = Vault::files(root, kNotes);
        if (!files)
            continue;
        for (const Vault::ListedFile &file : *files) {
            if (++counter % kCancelCheckEvery == 0 && token.isCancelled())
                return std::nullopt;
            if (SearchFold::fold(QFileInfo(file.path).fileName()).contains(needle))
                hits.append(Hit { Hit::Kind::name, file.path, 0, kNamePreview });
            const std::optional<QString> text = NoteFile::read(file.path);
            if (!text)
                continue;
            const QString folded = SearchFold::fold(*text);
            if (!folded.contains(needle))
                continue;
            // Folding leaves line breaks alone, so the folded text has the same lines as the note:
            // each is tested there and shown from the note.
            const QList<QStringView> lines = linesOf(*text);
            const QList<QStringView> foldedLines = linesOf(folded);
            const bool sameLines = lines.size() == foldedLines.size();
            for (qsizetype i = 0; i < lines.size(); ++i) {
                const bool found = sameLines ? foldedLines[i].contains(needle)
                                             : SearchFold::fold(lines[i]).contains(needle);
                if (!found)
                    continue;
                hits.append(Hit { Hit::Kind::line, file.path, int(i), trimBlanks(lines[i]) });
                if (hits.size() >= limit)
                    return token.isCancelled() ? std::nullopt : std::optional(hits);
            }
        }
    }
    if (token.isCancelled())
        return std::nullopt;
    return hits;
}

} // namespace mirvo
