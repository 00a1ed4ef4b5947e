#pragma once

#include <QDialog>
#include <QPointF>

class QDoubleSpinBox;

// The shift of everything printed on paper at this workstation, for a printer that feeds the
// paper off-centre: millimetres right and down (negative: left and up), kept in the
// workstation's settings.
namespace PrinterOffset {

constexpr double limitMm = 20;
QPointF load();
void save(const QPointF &mm);

} // namespace PrinterOffset

// "Printer Offset": the two shifts, within ±20 mm.
class PrinterOffsetDialog : public QDialog {
    Q_OBJECT
public:
    explicit PrinterOffsetDialog(QWidget *parent = nullptr);

    // Shows the stored shifts.
    void prepare();
    void accept() override;

    QDoubleSpinBox *horizontalEdit, *verticalEdit;
};
