#include "DateSections.h"

#include <QDateTimeEdit>
#include <QEvent>
#include <QLineEdit>

namespace {

class SectionSelector : public QObject {
public:
    SectionSelector(QDateTimeEdit *box, QLineEdit *text) : QObject(box), m_box(box), m_text(text)
    {
        text->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // After the click has put the cursor, unless the user dragged a selection of their own.
        if (event->type() == QEvent::MouseButtonRelease && !m_text->hasSelectedText())
            m_box->setSelectedSection(m_box->currentSection());
        return false;
    }

private:
    QDateTimeEdit *m_box;
    QLineEdit *m_text;
};

} // namespace

void typeOverDateSections(QDateTimeEdit *box)
{
    if (auto *text = box->findChild<QLineEdit *>())
        new SectionSelector(box, text);
}
