/*
 * Builds the "Update Logs" dialog: a heading, a date line and an UPDATE button above two stacked
 * note sections made by one helper. Each section has an icon, a bold caption and read-only notes.
 * setNotes chooses which sections show and fixes the window size. prepare sets the caption and the
 * date before the dialog is shown. The constructor calls setNotes with empty notes, so the dialog
 * has a definite size from the start. Pressing UPDATE only emits updateRequested.
 */
#include "ChangeLogsDialog.h"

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

// Returns a 16-by-16 picture of the standard icon, drawn in the given widget's style.
QPixmap iconPicture(const QWidget *widget, QStyle::StandardPixmap icon)
{
    return widget->style()->standardIcon(icon).pixmap(16, 16);
}

// One section: an icon and a bold title over read-only, greyed notes.
QWidget *section(QLabel *&image, QLabel *&title, QPlainTextEdit *&memo, QStyle::StandardPixmap icon, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *layout = new QVBoxLayout(box);
    // Zero margins keep each section's edges aligned with the dialog's own layout.
    layout->setContentsMargins(0, 0, 0, 0);
    auto *header = new QHBoxLayout;
    image = new QLabel(box);
    image->setPixmap(iconPicture(parent, icon));
    title = new QLabel(box);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    header->addWidget(image);
    header->addWidget(title, 1);
    layout->addLayout(header);
    memo = new QPlainTextEdit(box);
    memo->setReadOnly(true);
    // Greyed like a disabled box, with the notes still in plain, readable text.
    QPalette greyed = memo->palette();
    // Paints the text area in the window colour, so it reads as greyed out while staying
    // selectable.
    greyed.setColor(QPalette::Base, greyed.color(QPalette::Window));
    memo->setPalette(greyed);
    layout->addWidget(memo, 1);
    return box;
}

} // namespace

ChangeLogsDialog::ChangeLogsDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("changeLogsDialog"));
    setModal(true);

    titleLabel = new QLabel(QStringLiteral("ZUD CF4 Template V1.02"), this);
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    QFont heading = titleLabel->font();
    heading.setBold(true);
    // Makes the heading 1.3 times the normal size, for example a 9-point font becomes 11.7 points.
    heading.setPointSizeF(heading.pointSizeF() * 1.3);
    titleLabel->setFont(heading);
    dateLabel = new QLabel(this);
    dateLabel->setObjectName(QStringLiteral("dateLabel"));
    updateButton = new QPushButton(QStringLiteral("UPDATE"), this);
    updateButton->setObjectName(QStringLiteral("updateButton"));
    updateButton->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    updateButton->setLayoutDirection(Qt::RightToLeft); // the picture right of the text
    // Keeps this button from becoming the default when it takes focus, so Enter does not start an
    // update by accident.
    updateButton->setAutoDefault(false);

    auto *top = new QGridLayout;
    top->addWidget(titleLabel, 0, 0);
    top->addWidget(dateLabel, 1, 0);
    // The button spans both heading rows, and the stretch on column 0 pushes it to the right edge.
    top->addWidget(updateButton, 0, 1, 2, 1, Qt::AlignVCenter);
    top->setColumnStretch(0, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    // The first section starts with the bug-fixes icon, but setNotes retitles it and swaps its
    // picture whenever there are no bug fixes.
    layout->addWidget(section(bugFixesImage, bugFixesCaption, bugFixesMemo, bugFixesIcon, this), 1);
    // Kept in m_secondSection so setNotes can hide the whole second section.
    m_secondSection = section(whatsNewImage, whatsNewCaption, whatsNewMemo, whatsNewIcon, this);
    // Only the second caption has a fixed title; setNotes sets the first caption each time it
    // runs.
    whatsNewCaption->setText(QLatin1StringView(whatsNewTitle));
    layout->addWidget(m_secondSection, 1);
    bugFixesCaption->setObjectName(QStringLiteral("bugFixesCaption"));
    bugFixesMemo->setObjectName(QStringLiteral("bugFixesMemo"));
    whatsNewCaption->setObjectName(QStringLiteral("whatsNewCaption"));
    whatsNewMemo->setObjectName(QStringLiteral("whatsNewMemo"));

    // With no notes, the first section reads "What's New" and is empty, the second is hidden, and
    // the size is 480 by 245.
    setNotes(QString(), QString());
    connect(updateButton, &QPushButton::clicked, this, &ChangeLogsDialog::updateRequested);
}

// Example: empty bug fixes and "x" as the update log put "x" under "What's New" with its icon in
// the first section, hide the second, and give a height of 245. With both notes filled, "Bug
// Fixes" comes first, "What's New" second, and the height is 420.
void ChangeLogsDialog::setNotes(const QString &bugsfixed, const QString &updatelogs)
{
    const bool both = !bugsfixed.isEmpty() && !updatelogs.isEmpty();
    const bool bugsFirst = !bugsfixed.isEmpty();
    bugFixesCaption->setText(QLatin1StringView(bugsFirst ? bugFixesTitle : whatsNewTitle));
    bugFixesImage->setPixmap(iconPicture(this, bugsFirst ? bugFixesIcon : whatsNewIcon));
    bugFixesMemo->setPlainText(bugsFirst ? bugsfixed : updatelogs);
    whatsNewMemo->setPlainText(both ? updatelogs : QString());
    m_secondSection->setVisible(both);
    // setFixedSize also stops the user from resizing the dialog.
    setFixedSize(width, both ? twoSectionsHeight : oneSectionHeight);
}

void ChangeLogsDialog::prepare(const QDateTime &exactDate)
{
    setWindowTitle(QStringLiteral("Update Logs"));
    // Uses the English locale, so the month name and AM/PM do not follow the system language; the
    // format gives the full month name, a two-digit day and a 12-hour time.
    dateLabel->setText(QLocale(QLocale::English).toString(exactDate, QStringLiteral("MMMM dd, yyyy hh:mm AP")));
}
