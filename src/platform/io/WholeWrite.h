#pragma once

#include <QByteArrayView>

namespace mirvo::platform {

// Writes every byte to the descriptor, however many parts the pipe takes it in. False when the
// descriptor refused (a closed pipe gives EPIPE; SIGPIPE must be ignored for that).
bool writeWhole(int fd, QByteArrayView bytes);

} // namespace mirvo::platform
