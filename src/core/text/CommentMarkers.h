#pragma once

#include <QString>

namespace mirvo {

// Text that an assistant, a helper program or a language model writes into a note must not be able
// to form the program's own markers ("<!-- evt:… -->", "<!-- /transkript -->", …): every comment
// opener and closer is removed, again and again, since removing one can join the pieces around it
// into a new one.
QString withoutCommentMarkers(QString text);

} // namespace mirvo
