#pragma once

#include <QString>
#include <QStringView>

namespace mirvo {

// Text from outside (a photo service, an assistant, a helper program, a language model) that is
// written into a note stays text there: it cannot end a line where the place holds one, bring
// control characters into the file, or spell one of the program's own markers and placeholders
// that a later step would act on.
class InertText
{
public:
    InertText() = delete;

    // For a place that holds one line: every line break becomes one blank (a CR LF pair one), every
    // other control character but the tab goes.
    static QString oneLine(QStringView text);
    // For a place that holds several lines: every line break becomes a line feed (a CR LF pair
    // one), every other control character but the tab goes.
    static QString lines(QStringView text);
    // Without the comment opener and closer ("<!--", "-->") and the placeholder opener
    // ("{{transcript"): removed again and again, since removing one can join the pieces around it
    // into a new one.
    static QString withoutMarkers(QString text);
};

} // namespace mirvo
