/*
 * Builds the link graph pane and keeps its toolbar, layout and canvas in step with the note index
 * and two stored options. Changes in the index go through a queued rebuild, while a changed option
 * rebuilds at once; both refill the one layout that the canvas holds by reference, then refresh
 * the summary, the placeholder and the Center button. The canvas reports back changes of its view,
 * which refresh the same controls, and clicks on nodes, which open a note, browse a tag or set a
 * status message. The options are read from the user defaults each time, so a setter must store
 * the new value before it rebuilds.
 */
#include "ui/graph/LinkGraphView.h"

#include "core/appstate/IndexResults.h"
#include "core/appstate/Navigation.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/StatusModel.h"
#include "core/graph/GraphBuilder.h"
#include "core/i18n/Counted.h"
#include "core/i18n/Localization.h"
#include "platform/settings/UserDefaults.h"
#include "ui/graph/GraphCanvas.h"
#include "ui/icons/ItemIcon.h"
#include "ui/style/Brand.h"
#include "ui/style/PlainText.h"
#include "ui/style/Tones.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace mirvo {

namespace {

// The tags without their counts, in the order of the index, so that two lists differ only when a
// tag is added, removed, renamed or moved.
QStringList tagTexts(const IndexResults &index)
{
    QStringList out;
    for (const TagCount &t : index.hashTags())
        out << t.tag;
    return out;
}

QWidget *makePlaceholder(QWidget *parent)
{
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("graphPlaceholder"));
    auto *layout = new QVBoxLayout(box);
    layout->addStretch();
    auto *icon = PlainText::label(box);
    icon->setPixmap(
        ItemIcon::pixmap(QStringLiteral("network"), std::nullopt, box->palette(), box->font(), 40));
    icon->setAlignment(Qt::AlignCenter);
    auto *title = PlainText::label(L("Nothing to show yet"), box);
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    title->setFont(big);
    title->setAlignment(Qt::AlignCenter);
    auto *text = PlainText::label(L("Links form in the editor with \"[[\" or \"/Link to note\"."), box);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    Tones::apply(*text, Tones::secondary(box->palette()));
    layout->addWidget(icon);
    layout->addWidget(title);
    layout->addWidget(text);
    layout->addStretch();
    // The placeholder covers the whole canvas; with this, the pointer still reaches the canvas
    // beneath it.
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    return box;
}

} // namespace

LinkGraphView::LinkGraphView(
    IndexResults &index, OpenNote &note, Navigation &navigation, StatusModel &status, QWidget *parent)
    : QWidget(parent)
    , m_index(index)
    , m_note(note)
    , m_navigation(navigation)
    , m_status(status)
{
    setObjectName(QStringLiteral("linkGraphView"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *bar = new QWidget(this);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(14);
    auto *icon = PlainText::label(bar);
    icon->setPixmap(ItemIcon::pixmap(QStringLiteral("network"), std::nullopt, palette(), font(), 16));
    auto *title = PlainText::label(L("Links"), bar);
    QFont headline = title->font();
    headline.setBold(true);
    title->setFont(headline);
    auto *titleBox = new QHBoxLayout();
    titleBox->setSpacing(4);
    titleBox->addWidget(icon);
    titleBox->addWidget(title);
    row->addLayout(titleBox);
    m_summary = PlainText::label(bar);
    m_summary->setObjectName(QStringLiteral("graphSummary"));
    QFont caption = m_summary->font();
    caption.setPointSizeF(caption.pointSizeF() * 0.85);
    m_summary->setFont(caption);
    Tones::apply(*m_summary, Tones::secondary(palette()));
    row->addWidget(m_summary);
    row->addStretch(1);
    m_tags = new QCheckBox(L("Tags"), bar);
    m_linked = new QCheckBox(L("Linked only"), bar);
    m_center = new QPushButton(L("Center"), bar);
    row->addWidget(m_tags);
    row->addWidget(m_linked);
    row->addWidget(m_center);
    column->addWidget(bar);
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    // A plain frame line is drawn in the WindowText colour, hence the palette changed below.
    line->setFixedHeight(1);
    QPalette hair = line->palette();
    hair.setColor(QPalette::WindowText, Brand::hairline(palette()));
    line->setPalette(hair);
    column->addWidget(line);

    m_canvas = new GraphCanvas(m_layout, this);
    column->addWidget(m_canvas, 1);
    m_placeholder = makePlaceholder(m_canvas);
    // A layout on the canvas itself stretches the placeholder over it and follows its size.
    auto *overlay = new QVBoxLayout(m_canvas);
    overlay->addWidget(m_placeholder);

    // Set before the signals are connected: showing the stored options is not a change by the
    // user.
    m_tags->setChecked(showTags());
    m_linked->setChecked(onlyLinked());
    connect(m_tags, &QCheckBox::toggled, this, &LinkGraphView::setShowTags);
    connect(m_linked, &QCheckBox::toggled, this, &LinkGraphView::setOnlyLinked);
    connect(m_center, &QPushButton::clicked, m_canvas, &GraphCanvas::center);
    connect(m_canvas, &GraphCanvas::viewChanged, this, &LinkGraphView::refreshChrome);
    connect(m_canvas, &GraphCanvas::nodeClicked, this, &LinkGraphView::openNode);
    connect(&m_index, &IndexResults::allNotesChanged, this, &LinkGraphView::scheduleRebuild);
    connect(&m_index, &IndexResults::hashTagsChanged, this, &LinkGraphView::hashTagsChanged);

    // Remembered before the first build, so a later signal with the same tags causes no second
    // one.
    m_tagTexts = tagTexts(m_index);
    // Comes last because it ends in refreshChrome(), which uses the label, the placeholder, the
    // button and the canvas made above.
    rebuild();
}

bool LinkGraphView::showTags() const
{
    return platform::UserDefaults::standard().boolValue(QString::fromLatin1(kShowTagsKey), true);
}

bool LinkGraphView::onlyLinked() const
{
    return platform::UserDefaults::standard().boolValue(QString::fromLatin1(kOnlyLinkedKey), false);
}

void LinkGraphView::setShowTags(bool on)
{
    if (on == showTags())
        return;
    // Stored before the check box is set: its toggled signal calls this method again, which then
    // finds the value already in place and returns. The other way round, one change would rebuild
    // twice.
    platform::UserDefaults::standard().setValue(QString::fromLatin1(kShowTagsKey), on);
    m_tags->setChecked(on);
    rebuild();
}

void LinkGraphView::setOnlyLinked(bool on)
{
    if (on == onlyLinked())
        return;
    platform::UserDefaults::standard().setValue(QString::fromLatin1(kOnlyLinkedKey), on);
    m_linked->setChecked(on);
    rebuild();
}

void LinkGraphView::hashTagsChanged()
{
    // A count alone changing leaves the graph as it is.
    const QStringList texts = tagTexts(m_index);
    // A tag going from 3 notes to 4 gives the same list and stops here.
    if (texts == m_tagTexts)
        return;
    m_tagTexts = texts;
    scheduleRebuild();
}

void LinkGraphView::scheduleRebuild()
{
    // The index publishes notes and tags one after the other: one rebuild sees both.
    if (m_rebuildPending)
        return;
    m_rebuildPending = true;
    // Queued, so it runs once control is back in the event loop, after the signals being sent now;
    // with this object as context, the call is dropped if the pane is gone by then.
    QMetaObject::invokeMethod(
        this, [this] { rebuild(); }, Qt::QueuedConnection);
}

void LinkGraphView::rebuild()
{
    // Cleared before the index is read, so a change signalled from here on queues a new rebuild.
    m_rebuildPending = false;
    ++m_rebuilds;
    const auto graph
        = GraphBuilder::build(m_index.allNotes(), m_index.tagFiles(), { showTags(), onlyLinked() });
    m_layout.set(graph.nodes, graph.edges);
    refreshChrome();
}

// Counts what the layout holds, not the index, so the options affect the numbers. Missing notes
// count neither as notes nor as tags, but edges to them count as links: two notes, one missing
// note and two edges give "2 notes · 2 links", with the tags added only while they are shown.
QString LinkGraphView::summary() const
{
    int notes = 0;
    int tags = 0;
    for (const GraphNode &n : m_layout.nodes()) {
        notes += n.kind == GraphNode::Kind::note;
        tags += n.kind == GraphNode::Kind::tag;
    }
    QStringList parts { Lcount(notes, "%lld note", "%lld notes"),
        Lcount(m_layout.edges().size(), "%lld link", "%lld links") };
    if (showTags())
        parts << Lcount(tags, "%lld tag", "%lld tags");
    return parts.join(QStringLiteral(" · "));
}

bool LinkGraphView::placeholderShown() const
{
    // Asks for the placeholder's own flag: isVisible() would also be false while the pane itself
    // is not on screen.
    return !m_placeholder->isHidden();
}

bool LinkGraphView::centerEnabled() const
{
    return m_center->isEnabled();
}

void LinkGraphView::refreshChrome()
{
    m_summary->setText(summary());
    m_placeholder->setVisible(m_layout.nodes().isEmpty());
    // While the picture is framed there is nothing to go back to.
    m_center->setEnabled(!m_canvas->isFramed());
}

void LinkGraphView::openNode(int index)
{
    if (index < 0 || index >= m_layout.nodes().size())
        return;
    // A copy, since a rebuild set off by the calls below would replace the layout's nodes.
    const GraphNode node = m_layout.nodes().at(index);
    switch (node.kind) {
    case GraphNode::Kind::note:
        m_note.open(node.value);
        return;
    case GraphNode::Kind::tag:
        // Deselects the file before the list switches to the tag's notes.
        m_note.setSelectedFile(std::nullopt);
        m_navigation.setBrowseScope(BrowseScope::tag(node.value));
        return;
    case GraphNode::Kind::missing:
        // Leaves the selection and the browse scope as they are.
        m_status.setText(L("The note \"%@\" doesn't exist yet.", node.label));
        return;
    }
}

} // namespace mirvo
