/*
 * Stores the workstation's printer shift in the settings and edits it in a small dialog. load and
 * save clamp each axis to plus or minus limitMm, and the spin boxes use the same range. prepare
 * fills them from load before the dialog is shown, accept saves them before closing, and Cancel
 * stores nothing.
 */
#include "PrinterOffset.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QSettings>

namespace PrinterOffset {
namespace {

const QString horizontalKey = QStringLiteral("printing/offsetRightMm");
const QString verticalKey = QStringLiteral("printing/offsetDownMm");

// Keeps a value within plus or minus limitMm: 35 becomes 20 and -25 becomes -20, whether it comes
// from stored settings or from a caller.
double bounded(double mm)
{
    return std::clamp(mm, -limitMm, limitMm);
}

} // namespace

QPointF load()
{
    const QSettings settings;
    // A missing key reads as 0, so a workstation that was never set up prints unshifted.
    return {bounded(settings.value(horizontalKey, 0.0).toDouble()), bounded(settings.value(verticalKey, 0.0).toDouble())};
}

void save(const QPointF &mm)
{
    QSettings settings;
    settings.setValue(horizontalKey, bounded(mm.x()));
    settings.setValue(verticalKey, bounded(mm.y()));
}

} // namespace PrinterOffset

PrinterOffsetDialog::PrinterOffsetDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("printerOffsetDialog"));
    setWindowTitle(QStringLiteral("Printer Offset"));
    const auto spin = [this](const char *name) {
        auto *box = new QDoubleSpinBox(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setRange(-PrinterOffset::limitMm, PrinterOffset::limitMm);
        // Tenths of a millimetre, stepping by half a millimetre.
        box->setDecimals(1);
        box->setSingleStep(0.5);
        box->setSuffix(QStringLiteral(" mm"));
        return box;
    };
    horizontalEdit = spin("horizontalEdit");
    verticalEdit = spin("verticalEdit");
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto *layout = new QFormLayout(this);
    layout->addRow(new QLabel(QStringLiteral("Shift of everything printed on paper at this workstation\n"
                                             "(not of PDF files), for a printer that feeds off-centre."),
                              this));
    layout->addRow(QStringLiteral("Right (negative: left)"), horizontalEdit);
    layout->addRow(QStringLiteral("Down (negative: up)"), verticalEdit);
    layout->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void PrinterOffsetDialog::prepare()
{
    const QPointF mm = PrinterOffset::load();
    horizontalEdit->setValue(mm.x());
    verticalEdit->setValue(mm.y());
}

void PrinterOffsetDialog::accept()
{
    // Saved before QDialog::accept, so the values are stored by the time exec returns Accepted.
    PrinterOffset::save({horizontalEdit->value(), verticalEdit->value()});
    QDialog::accept();
}
