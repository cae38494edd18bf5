/*
 * Searches the editor's document, keeps the matches as cursors and shows them as extra selections,
 * with an index for the current one. A changed query goes through refresh(), which rebuilds the
 * list, and then step(), which picks a match and selects it in the editor. Edits to the document
 * only refresh, so typing in the note does not move its caret. Closing drops the matches but
 * leaves the query in the field, so a later find next can go on with it. An index of -1 means that
 * the next step starts from the caret.
 */
#include "ui/editor/view/FindBar.h"

#include "core/i18n/Localization.h"
#include "ui/icons/SymbolIcons.h"
#include "ui/style/PlainText.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

namespace mirvo {

namespace {

// Enough for any note a person reads; past it the count says so and highlighting stops.
constexpr int kMaxMatches = 5000;

QToolButton *arrowButton(QWidget *parent, Qt::ArrowType arrow, const char *name, const QString &tip)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setArrowType(arrow);
    b->setAutoRaise(true);
    b->setToolTip(tip);
    // A click leaves the keyboard focus where it was, so typing in the field can go on.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

FindBar::FindBar(QTextEdit &editor)
    : QWidget(&editor)
    , m_editor(editor)
{
    setObjectName(QStringLiteral("findBar"));
    setAutoFillBackground(true);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(6, 4, 4, 4);
    row->setSpacing(2);
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("findField"));
    m_field->setPlaceholderText(L("Find in note"));
    m_field->setAccessibleName(L("Find in note"));
    m_field->setClearButtonEnabled(true);
    m_field->setMinimumWidth(180);
    m_field->installEventFilter(this);
    m_count = PlainText::label(this);
    m_count->setObjectName(QStringLiteral("findCount"));
    m_count->setMinimumWidth(48);
    m_count->setAlignment(Qt::AlignCenter);
    m_previous = arrowButton(this, Qt::UpArrow, "findPrevious", L("Find previous"));
    m_next = arrowButton(this, Qt::DownArrow, "findNext", L("Find next"));
    m_close = new QToolButton(this);
    m_close->setObjectName(QStringLiteral("findClose"));
    m_close->setAutoRaise(true);
    m_close->setFocusPolicy(Qt::NoFocus);
    m_close->setIcon(
        SymbolIcons::icon(QStringLiteral("xmark.circle.fill"), palette().color(QPalette::PlaceholderText)));
    for (QWidget *w : std::initializer_list<QWidget *> { m_field, m_count, m_previous, m_next, m_close })
        row->addWidget(w);
    hide();

    connect(m_field, &QLineEdit::textChanged, this, [this] {
        // Forgetting the index makes step() search from the start of the selection. That keeps the
        // place while a query grows: with "no" selected at 10, typing "not" finds the match at 10
        // again if the text fits.
        m_current = -1;
        refresh();
        step(true);
    });
    connect(m_previous, &QToolButton::clicked, this, [this] { step(false); });
    connect(m_next, &QToolButton::clicked, this, [this] { step(true); });
    connect(m_close, &QToolButton::clicked, this, &FindBar::close);
    followDocument();
    // The bar is a child laid over the editor, outside any layout, so it has to watch the editor's
    // resizes to stay in its corner.
    editor.installEventFilter(this);
}

void FindBar::followDocument()
{
    // The matches follow the text while the bar is open.
    disconnect(m_documentChanges);
    // The connection belongs to one document, so followDocument() must run again after the editor
    // is given another; the old connection is dropped first.
    m_documentChanges = connect(m_editor.document(), &QTextDocument::contentsChanged, this, [this] {
        if (isVisible())
            refresh();
    });
    m_current = -1;
    if (isVisible())
        refresh();
    else
        m_matches.clear();
}

QString FindBar::query() const
{
    return m_field->text();
}

void FindBar::performFindPanelAction(int tag)
{
    // Finding next or previous with a hidden bar and no query has nothing to look for, so it opens
    // the bar for typing instead.
    if (tag == 1 || (isHidden() && m_field->text().isEmpty())) {
        showBar();
        return;
    }
    // A hidden bar that still has a query comes back without taking the focus. Its matches were
    // cleared on closing and must be found again before the step.
    if (isHidden()) {
        show();
        place();
        refresh();
    }
    step(tag != 3);
}

void FindBar::showBar()
{
    const QTextCursor c = m_editor.textCursor();
    const QString selected = c.selectedText();
    // A selection within one line is what the user wants to find.
    if (!selected.isEmpty() && !selected.contains(QChar(QChar::ParagraphSeparator))) {
        // Without the blocker, setting the text would run the textChanged handler, which steps and
        // so moves the editor's selection.
        QSignalBlocker quiet(m_field);
        m_field->setText(selected);
    }
    show();
    raise();
    place();
    m_current = -1;
    refresh();
    // The current match is the selected text or the first one after the caret.
    for (int i = 0; i < m_matches.size(); ++i) {
        // Comparing the match's end with the selection's start also accepts a match around the
        // caret. With 10 to 14 selected, a match at 10 to 14 is taken and one at 6 to 10 is not.
        // If none qualifies, the index stays -1 and just the total is shown.
        if (m_matches[i].selectionEnd() > c.selectionStart()) {
            m_current = i;
            break;
        }
    }
    highlight();
    m_field->setFocus(Qt::ShortcutFocusReason);
    m_field->selectAll();
}

void FindBar::close()
{
    hide();
    m_matches.clear();
    m_current = -1;
    m_editor.setExtraSelections({});
    m_editor.setFocus(Qt::OtherFocusReason);
}

void FindBar::refresh()
{
    m_matches.clear();
    const QString needle = m_field->text();
    if (!needle.isEmpty()) {
        QTextDocument *doc = m_editor.document();
        // Each search goes on from the end of the previous match, so matches do not overlap: "aa"
        // in "aaaa" is found at 0 and 2.
        for (QTextCursor at = doc->find(needle, 0); !at.isNull() && m_matches.size() < kMaxMatches;
             at = doc->find(needle, at)) {
            m_matches.append(at);
            // An empty match would not move the search forward, so the loop ends here.
            if (at.selectionEnd() == at.selectionStart())
                break;
        }
    }
    // An edit can shorten the list: with index 4 and three matches left, the last one, 2, becomes
    // current. An index of -1 passes through unchanged.
    if (m_current >= m_matches.size())
        m_current = m_matches.isEmpty() ? -1 : int(m_matches.size()) - 1;
    highlight();
}

void FindBar::step(bool forward)
{
    if (m_matches.isEmpty()) {
        highlight();
        return;
    }
    const int n = int(m_matches.size());
    if (m_current < 0) {
        // From the caret: the first match after it, or the last one before it.
        const int caret = m_editor.textCursor().selectionStart();
        // This start value is the wrap-around, kept when the loop finds nothing on the wanted
        // side. With matches starting at 5, 20 and 40 and the caret at 25, forward gives index 2
        // and backward 1; with the caret at 50, forward wraps to 0.
        m_current = forward ? 0 : n - 1;
        for (int i = 0; i < n; ++i) {
            const int k = forward ? i : n - 1 - i;
            if (forward ? m_matches[k].selectionStart() >= caret : m_matches[k].selectionStart() < caret) {
                m_current = k;
                break;
            }
        }
    } else {
        // Adding n - 1 steps back without a negative remainder: from 0 of 3, (0 + 2) % 3 is 2.
        m_current = (m_current + (forward ? 1 : n - 1)) % n;
    }
    m_editor.setTextCursor(m_matches[m_current]);
    m_editor.ensureCursorVisible();
    highlight();
}

void FindBar::highlight()
{
    const QString shown = m_field->text().isEmpty() ? QString()
        : m_matches.isEmpty()                       ? L("No matches")
        : m_current < 0                             ? QString::number(m_matches.size())
                        : QStringLiteral("%1/%2").arg(m_current + 1).arg(m_matches.size());
    m_count->setText(shown);
    m_previous->setEnabled(!m_matches.isEmpty());
    m_next->setEnabled(!m_matches.isEmpty());
    QList<QTextEdit::ExtraSelection> marks;
    marks.reserve(m_matches.size());
    const QColor found(255, 204, 0, 110);
    const QColor current(255, 149, 0, 190);
    for (int i = 0; i < m_matches.size(); ++i) {
        // Extra selections are painted over the text and leave the document unchanged, so they do
        // not set off another refresh through contentsChanged.
        QTextEdit::ExtraSelection mark;
        mark.cursor = m_matches[i];
        mark.format.setBackground(i == m_current ? current : found);
        marks.append(mark);
    }
    m_editor.setExtraSelections(marks);
}

void FindBar::place()
{
    adjustSize();
    const int scroll = m_editor.verticalScrollBar()->isVisible() ? m_editor.verticalScrollBar()->width() : 0;
    // An editor 600 wide with a bar of 300 and a scroll bar of 14 puts the bar at 278. In a narrow
    // editor it stops at 0, keeping its left end visible.
    move(std::max(0, m_editor.width() - width() - scroll - 8), 8);
}

bool FindBar::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == &m_editor && e->type() == QEvent::Resize && isVisible())
        place();
    if (watched == m_field && e->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(e);
        const bool shift = key->modifiers() & Qt::ShiftModifier;
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_F3:
            // Returning true keeps the key from the line edit, which would otherwise handle it
            // too.
            step(!shift);
            return true;
        case Qt::Key_Escape:
            close();
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, e);
}

} // namespace mirvo
