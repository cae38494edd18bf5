#pragma once

#include <QString>

#include <optional>

namespace mirvo {

// How recordings are named beside their note: "X.m4a", or "X (2).m4a", "X (3).m4a", … when the
// name is taken; and how a recording's file name is written as a link target in a note.
class RecordingNames
{
public:
    RecordingNames() = delete;

    // "X" for the base name "X (12)": the name without a trailing " (n)" whose parentheses hold
    // only number characters; none when there is no such suffix.
    static std::optional<QString> withoutNumberSuffix(const QString &baseName);
    // Whether a file name ("X.m4a", "X (2).M4A") is a recording of the note whose base name is
    // `noteBase`: exactly that name or that name with a number suffix, never a file whose name
    // merely starts with it.
    static bool isRecordingOf(const QString &fileName, const QString &noteBase);
    // The file name as a relative link target: everything outside the URL path characters, and
    // the parentheses too, percent-encoded from UTF-8 with upper-case digits.
    static QString encodedFileName(const QString &name);
};

} // namespace mirvo
