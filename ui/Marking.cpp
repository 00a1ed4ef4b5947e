#include "Marking.h"

#include <QStyle>
#include <QVariant>
#include <QWidget>

void setMarked(QWidget *box, bool marked)
{
    if (box->property("marked").toBool() == marked)
        return;
    box->setProperty("marked", marked);
    // Scoped to the box's own class, so that a memo's scroll bars keep their look.
    box->setStyleSheet(marked ? QStringLiteral("%1 { border: 1px solid red; }").arg(QString::fromLatin1(box->metaObject()->className()))
                              : QString());
}

bool isMarked(const QWidget *box)
{
    return box->property("marked").toBool();
}
