/*
 * Carries signal numbers from a handler into the event loop: onSignal() writes one byte into a
 * socket pair, the notifier wakes on the other end, and drain() emits the number.
 */
#include "ui/shell/SignalBridge.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace mirvo {

namespace {

// The handler writes to the first, the event loop reads from the second; -1 means no bridge holds
// them.
int g_fds[2] = { -1, -1 };

void onSignal(int number)
{
    const unsigned char byte = static_cast<unsigned char>(number);
    // Nothing else is safe in a signal handler; a full pipe drops the byte, which is fine: one
    // pending quit is enough.
    [[maybe_unused]] const ssize_t n = ::write(g_fds[0], &byte, 1);
}

} // namespace

SignalBridge::SignalBridge(std::initializer_list<int> signalNumbers, QObject *parent)
    : QObject(parent)
{
    // A second bridge, or one without a socket pair, stays idle: m_installed remains false, so its
    // destructor leaves the descriptors alone.
    if (g_fds[0] != -1 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_fds) != 0)
        return;
    ::fcntl(g_fds[0], F_SETFL, ::fcntl(g_fds[0], F_GETFL) | O_NONBLOCK);
    m_notifier = new QSocketNotifier(g_fds[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SignalBridge::drain);
    for (const int number : signalNumbers) {
        struct sigaction action = {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        // Lets many interrupted system calls resume instead of failing with EINTR.
        action.sa_flags = SA_RESTART;
        ::sigaction(number, &action, nullptr);
    }
    m_installed = true;
}

SignalBridge::~SignalBridge()
{
    if (!m_installed)
        return;
    // The notifier goes first, so that it never watches a closed descriptor.
    delete m_notifier;
    ::close(g_fds[0]);
    ::close(g_fds[1]);
    g_fds[0] = g_fds[1] = -1;
}

// Takes one byte per activation; the notifier fires again while more are waiting.
void SignalBridge::drain()
{
    unsigned char byte = 0;
    if (::read(g_fds[1], &byte, 1) == 1)
        emit received(int(byte));
}

} // namespace mirvo
