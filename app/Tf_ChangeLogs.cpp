/*
 * Shows a modal dialog with the release notes of a newer build: a bold, enlarged heading and a
 * date line beside an UPDATE button, over one or two note sections. The helper section() builds
 * each section and hands its icon label, title label and text box back through reference
 * parameters, so the constructor can keep them in members. setNotes() decides which notes go in
 * which section and resizes the dialog to fit. prepare() fills in the title and date, and the
 * UPDATE button only re-emits updateRequested for the dialog's owner to handle.
 */
#include "Tf_ChangeLogs.h"

#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

constexpr auto bugFixesTitle = "Bug Fixes";
constexpr auto whatsNewTitle = "What's New";

constexpr auto bugFixesIcon = QStyle::SP_MessageBoxWarning;
constexpr auto whatsNewIcon = QStyle::SP_MessageBoxInformation;

// Renders a standard icon of the widget's current style as a 16 by 16 pixmap, the size of every
// section header icon here.
QPixmap iconPicture(const QWidget *widget, QStyle::StandardPixmap icon)
{
    return widget->style()->standardIcon(icon).pixmap(16, 16);
}

// One section: an icon and a bold title over read-only, greyed notes.
QWidget *section(QLabel *&image, QLabel *&title, QPlainTextEdit *&memo, QStyle::StandardPixmap icon, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *header = new QHBoxLayout;
    image = new QLabel(box);
    // Drawn with the parent's style; for the first section this picture is only a start, since
    // setNotes picks that section's icon again from the content.
    image->setPixmap(iconPicture(parent, icon));
    title = new QLabel(box);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    header->addWidget(image);
    // Stretch factor 1 gives the title all the spare width, so the icon keeps its natural size at
    // the left.
    header->addWidget(title, 1);
    layout->addLayout(header);
    memo = new QPlainTextEdit(box);
    memo->setReadOnly(true);
    // Greyed like a disabled box, with the notes still in plain, readable text.
    QPalette greyed = memo->palette();
    greyed.setColor(QPalette::Base, greyed.color(QPalette::Window));
    memo->setPalette(greyed);
    layout->addWidget(memo, 1);
    return box;
}

} // namespace

Tf_ChangeLogs::Tf_ChangeLogs(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("f_ChangeLogs"));
    setModal(true);

    cxLabel1 = new QLabel(QStringLiteral("ZUD CF4 Template V1.02"), this);
    cxLabel1->setObjectName(QStringLiteral("cxLabel1"));
    QFont heading = cxLabel1->font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.3);
    cxLabel1->setFont(heading);
    cxLabel2 = new QLabel(this);
    cxLabel2->setObjectName(QStringLiteral("cxLabel2"));
    cxButton1 = new QPushButton(QStringLiteral("UPDATE"), this);
    cxButton1->setObjectName(QStringLiteral("cxButton1"));
    cxButton1->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    cxButton1->setLayoutDirection(Qt::RightToLeft); // the picture right of the text
    // The button never becomes the dialog's default, so pressing Enter does not start an update by
    // accident.
    cxButton1->setAutoDefault(false);

    auto *top = new QGridLayout;
    top->addWidget(cxLabel1, 0, 0);
    top->addWidget(cxLabel2, 1, 0);
    // The button spans both heading rows in column 1, centred vertically; column 0 takes all the
    // stretch, which keeps the button at the right edge.
    top->addWidget(cxButton1, 0, 1, 2, 1, Qt::AlignVCenter);
    top->setColumnStretch(0, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(section(cxImage1, cxLabel3, cxMemo1, bugFixesIcon, this), 1);
    m_secondSection = section(cxImage2, cxLabel4, cxMemo2, whatsNewIcon, this);
    // The second section always holds What's New, so its title is set once here; setNotes retitles
    // only the first section.
    cxLabel4->setText(QLatin1StringView(whatsNewTitle));
    layout->addWidget(m_secondSection, 1);
    cxLabel3->setObjectName(QStringLiteral("cxLabel3"));
    cxMemo1->setObjectName(QStringLiteral("cxMemo1"));
    cxLabel4->setObjectName(QStringLiteral("cxLabel4"));
    cxMemo2->setObjectName(QStringLiteral("cxMemo2"));

    // Starts in the empty state, so the dialog has its titles, icon and one-section size before
    // any caller supplies notes.
    setNotes(QString(), QString());
    connect(cxButton1, &QPushButton::clicked, this, &Tf_ChangeLogs::updateRequested);
}

void Tf_ChangeLogs::setNotes(const QString &bugsfixed, const QString &updatelogs)
{
    // Worked cases: bug fixes only give one "Bug Fixes" section; update logs only give one "What's
    // New" section holding them; both give Bug Fixes first and What's New second. With neither,
    // the first section is titled What's New and left empty.
    const bool both = !bugsfixed.isEmpty() && !updatelogs.isEmpty();
    const bool bugsFirst = !bugsfixed.isEmpty();
    cxLabel3->setText(QLatin1StringView(bugsFirst ? bugFixesTitle : whatsNewTitle));
    cxImage1->setPixmap(iconPicture(this, bugsFirst ? bugFixesIcon : whatsNewIcon));
    cxMemo1->setPlainText(bugsFirst ? bugsfixed : updatelogs);
    cxMemo2->setPlainText(both ? updatelogs : QString());
    m_secondSection->setVisible(both);
    // width and the two heights are members declared with the class; the fixed size keeps the user
    // from resizing and shrinks the dialog when the second section is hidden.
    setFixedSize(width, both ? twoSectionsHeight : oneSectionHeight);
}

void Tf_ChangeLogs::prepare(const QDateTime &exactDate)
{
    setWindowTitle(QStringLiteral("Update Logs"));
    // The English locale keeps the month name and the AM/PM marker in English whatever the system
    // language is; the pattern gives the full month name, a two-digit day, a four-digit year and
    // 12-hour time.
    cxLabel2->setText(QLocale(QLocale::English).toString(exactDate, QStringLiteral("MMMM dd, yyyy hh:mm AP")));
}
