#pragma once

#include <QLabel>

namespace mirvo {

// Holds a column's place until the part of the program that fills it is built.
class PlaceholderPane : public QLabel
{
    Q_OBJECT
public:
    PlaceholderPane(const QString &objectName, const QString &text, QWidget *parent = nullptr);
};

} // namespace mirvo
