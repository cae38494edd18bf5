#pragma once

#include <QDialog>

namespace mirvo {

class AppState;

// The guided review of neglected open tasks: long-overdue ones and undated ones in notes nobody
// touched for long, oldest first, decided card by card with one key each and written in one bulk
// change only once the user confirms.
class TaskCleanupSheet : public QDialog
{
    Q_OBJECT
public:
    explicit TaskCleanupSheet(AppState &state, QWidget *parent = nullptr);

private:
    AppState &m_state;
};

} // namespace mirvo
