#include "Marking.h"

#include <QStyle>
#include <QVariant>
#include <QWidget>

void setMarked(QWidget *box, bool marked)
{
    if (box->property("marked").toBool() == marked)
        return;
    box->setProperty("marked", marked);
    box->setStyleSheet(marked ? QStringLiteral("border: 1px solid red;") : QString());
}

bool isMarked(const QWidget *box)
{
    return box->property("marked").toBool();
}
