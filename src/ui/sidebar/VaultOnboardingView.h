#pragma once

#include "ui/sidebar/SidebarPorts.h"

#include <QWidget>

class QPushButton;

namespace mirvo {

// The dashed field that takes a folder dragged from the file manager. It takes drags of local
// files, is tinted blue while one hovers and hands on the first dropped item only.
class VaultDropZone : public QWidget
{
    Q_OBJECT
public:
    explicit VaultDropZone(QWidget *parent = nullptr);

    bool dropping() const { return m_dropping; }

signals:
    void dropped(const QString &path);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void setDropping(bool dropping);

    bool m_dropping = false;
};

// What the sidebar shows while no vault is listed: notes live in a folder, and three ways to get
// one (choose a folder, drop one, or start with the example vault). Once a vault is listed the
// sidebar shows its tree instead.
class VaultOnboardingView : public QWidget
{
    Q_OBJECT
public:
    explicit VaultOnboardingView(VaultAdoption adoption, QWidget *parent = nullptr);

    VaultDropZone *dropZone() const { return m_dropZone; }
    QPushButton *chooseButton() const { return m_choose; }
    QPushButton *exampleButton() const { return m_example; }

protected:
    // Return chooses a folder, as the default button of a dialog would.
    void keyPressEvent(QKeyEvent *event) override;

private:
    VaultAdoption m_adoption;
    VaultDropZone *m_dropZone = nullptr;
    QPushButton *m_choose = nullptr;
    QPushButton *m_example = nullptr;
};

} // namespace mirvo
