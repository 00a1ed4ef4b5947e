/*
 * Builds the "Drugs and Medicines" dialog and ties its controls to the pending line in qry_Drugs.
 * The drug, generic, frequency and route lists, the quantity box and the cost edit are handed to
 * bindLookup, QuantityBinding and bind with fields of that line. The salt, strength, form, unit
 * and package lists only display values, and each is refilled whenever its library table resets.
 * Choosing a drug runs fillChosenDrug, which copies the generic name, the descriptions and a
 * rounded cost from the library, and saveLine checks the line before handing it to the data
 * module. A typing mode swaps the drug list for a free-text description, which saveTypedDrug turns
 * into the line's drug code, while done clears the `meds` flag and cancels the unsaved line on
 * each exit.
 */
#include "DrugCatalogueDialog.h"

#include "Bindings.h"
#include "DrugTexts.h"
#include "Guard.h"
#include "Icons.h"
#include "InputFilter.h"
#include "Marking.h"
#include "MessageService.h"
#include "Session.h"
#include "Tdm_1.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The longest hand-typed description the library's DRUGDESCRIPTION holds.
constexpr int descriptionLength = 255;

// The quantity: its arrows stop at 1, but a typed quantity may be below it (the save then
// refuses or raises it).
class QuantityBox : public QDoubleSpinBox {
public:
    explicit QuantityBox(QWidget *parent) : QDoubleSpinBox(parent)
    {
        // The range starts at 0, not 1, so a typed 0.5 stays as typed; only the arrows in stepBy
        // clamp to 1.
        setRange(0, 999999);
        setDecimals(2);
    }
    // Steps are added first and the sum is then clamped to at least 1: from 3, five steps down
    // give -2, which becomes 1; from 0.5, one step up gives 1.5.
    void stepBy(int steps) override { setValue(std::max(1.0, value() + steps)); }
    // The shown text comes from DrugTexts::quantity instead of the spin box's own formatting.
    QString textFromValue(double value) const override { return DrugTexts::quantity(value); }
};

// Carries each new spin-box value into the dataset field through write, and sets the box from the
// field through show.
class QuantityBinding : public FieldBinding {
public:
    QuantityBinding(QDoubleSpinBox *box, AbstractDataset &dataset, const QString &fieldName)
        : FieldBinding(box, dataset, fieldName), m_box(box)
    {
        connect(box, &QDoubleSpinBox::valueChanged, this, [this](double value) { write(value); });
        refresh();
    }

protected:
    void show(const QVariant &value) override { m_box->setValue(Values::asFloat(value)); }

private:
    QDoubleSpinBox *m_box;
};

// A popupWidth of 0 leaves the drop-down as wide as the box; the drug list asks for 700 and
// frequency and route for 200.
QComboBox *lookupList(QWidget *parent, const char *name, int popupWidth = 0)
{
    auto *list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    if (popupWidth > 0)
        list->view()->setMinimumWidth(popupWidth);
    return list;
}

// The display lists follow their library table: descriptions shown, codes kept.
void fillList(QComboBox *list, const AbstractDataset &rows, QStringView code, QStringView description)
{
    // Signals are blocked so that clearing and refilling raise no index-change signals to
    // listeners of the list.
    const QSignalBlocker blocker(list);
    list->clear();
    const int codeField = rows.fieldIndex(code), descriptionField = rows.fieldIndex(description);
    for (int row = 0; row < rows.recordCount(); ++row)
        list->addItem(Values::asString(rows.valueAt(row, descriptionField)), Values::asString(rows.valueAt(row, codeField)));
    // No item is left chosen, so the list stays blank until a drug's code selects one.
    list->setCurrentIndex(-1);
}

} // namespace

DrugCatalogueDialog::DrugCatalogueDialog(Tdm_1 &dm, const Session &session, QWidget *parent) : QDialog(parent), m_dm(dm), m_session(session)
{
    setObjectName(QStringLiteral("drugCatalogueDialog"));
    setWindowTitle(QStringLiteral("Drugs and Medicines"));
    // A title bar with no close button: Close and Esc are the only ways out, and both end in done.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    saveButton = new QPushButton(QStringLiteral("&Save"), this);
    saveButton->setObjectName(QStringLiteral("saveButton"));
    closeButton = new QPushButton(QStringLiteral("&Close"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(saveButton);
    bottom->addWidget(closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildLibraryPanel());
    layout->addWidget(buildTypingPanel());
    layout->addLayout(bottom);
    // With autoDefault off, Enter in the drug editor or cost edit does not press Save or Close as
    // a dialog default button.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);
    // The width is at least 720 and the height is taken from the layout. The size is fixed, so the
    // dialog cannot be resized.
    setFixedSize(sizeHint().expandedTo(QSize(720, 0)));

    Dataset &line = dm.qry_Drugs;
    // The generic list passes GENERICDESCRIPTION as both code and text, so the line's GENERIC
    // holds the description. Frequency and route do the same with NAME.
    bindLookup(drugBox, dm.brw_Medicine, QStringLiteral("DRUGCODE"), QStringLiteral("DRUGDESCRIPTION"), line,
               QStringLiteral("DRUGCODE"));
    bindLookup(genericBox, dm.brw_Generic, QStringLiteral("GENERICDESCRIPTION"), QStringLiteral("GENERICDESCRIPTION"), line,
               QStringLiteral("GENERIC"));
    bindLookup(frequencyBox, dm.brw_Frequency, QStringLiteral("NAME"), QStringLiteral("NAME"), line, QStringLiteral("FREQNAME"));
    bindLookup(routeBox, dm.brw_Route, QStringLiteral("NAME"), QStringLiteral("NAME"), line, QStringLiteral("ROUTENAME"));
    new QuantityBinding(seQty, line, QStringLiteral("QTY"));
    bind(costEdit, line, QStringLiteral("COST"));
    // Each display list is paired with its library table and the code and description field names
    // used to refill it.
    const struct {
        QComboBox *list;
        AbstractDataset &rows;
        QStringView code, description;
    } displayLists[] = {{saltBox, dm.brw_Salt, u"SALTCODE", u"SALTDESCRIPTION"},
                        {strengthBox, dm.brw_Strength, u"STRENGTHCODE", u"STRENGTHDESCRIPTION"},
                        {formBox, dm.brw_Form, u"FORMCODE", u"FORMDESCRIPTION"},
                        {unitBox, dm.brw_Unit, u"UNITCODE", u"UNITDESCRIPTION"},
                        {packageBox, dm.brw_Package, u"PACKAGECODE", u"PACKAGEDESCRIPTION"}};
    for (const auto &display : displayLists) {
        connect(&display.rows, &AbstractDataset::reset, display.list,
                [list = display.list, &rows = display.rows, code = display.code, description = display.description] {
                    fillList(list, rows, code, description);
                });
    }

    // activated fires only on a user's choice, so selecting items from code does not run
    // fillChosenDrug again.
    connect(drugBox, &QComboBox::activated, this, guard([this] { fillChosenDrug(); }));
    // The add buttons only re-emit the dialog's signals; the dialog itself opens no frequency or
    // route dialog.
    connect(addFrequencyButton, &QToolButton::clicked, this, &DrugCatalogueDialog::addFrequencyRequested);
    connect(addRouteButton, &QToolButton::clicked, this, &DrugCatalogueDialog::addRouteRequested);
    connect(addTypedDrugButton, &QPushButton::clicked, this, &DrugCatalogueDialog::startTyping);
    connect(cancelTypingButton, &QPushButton::clicked, this, &DrugCatalogueDialog::cancelTyping);
    connect(saveGenericButton, &QPushButton::clicked, this, guard([this] { saveTypedDrug(); }));
    connect(saveButton, &QPushButton::clicked, this, guard([this] { saveLine(); }));
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    // Marks are recomputed on a reset, on a row move, on a row change and on each edit of the
    // typed description.
    connect(&line, &AbstractDataset::reset, this, &DrugCatalogueDialog::updateMarks);
    connect(&line, &AbstractDataset::currentChanged, this, &DrugCatalogueDialog::updateMarks);
    connect(&line, &AbstractDataset::rowChanged, this, &DrugCatalogueDialog::updateMarks);
    connect(typedDrugEdit, &QLineEdit::textChanged, this, &DrugCatalogueDialog::updateMarks);
    // This also disables the typed-description edit and Save Generic until Add is pressed.
    setTyping(false);
}

QWidget *DrugCatalogueDialog::buildLibraryPanel()
{
    auto *panel = new QWidget(this);
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    drugBox = lookupList(panel, "drugBox", 700);
    // Thousands of medicines: typing any part of the name narrows the list.
    drugBox->setEditable(true);
    drugBox->setInsertPolicy(QComboBox::NoInsert);
    // Contains-matching, case-insensitive: typing "cillin" offers every description with that text
    // anywhere in it.
    drugBox->completer()->setFilterMode(Qt::MatchContains);
    drugBox->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    drugBox->completer()->setCompletionMode(QCompleter::PopupCompletion);
    // A typed text that names no medicine gives way to the chosen one.
    connect(drugBox->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        // With no item chosen, typed text is cleared: "xyz" that matched nothing leaves the box
        // empty.
        const int chosen = drugBox->currentIndex();
        drugBox->setEditText(chosen >= 0 ? drugBox->itemText(chosen) : QString());
    });
    genericBox = lookupList(panel, "genericBox");
    saltBox = lookupList(panel, "saltBox");
    strengthBox = lookupList(panel, "strengthBox");
    formBox = lookupList(panel, "formBox");
    unitBox = lookupList(panel, "unitBox");
    packageBox = lookupList(panel, "packageBox");
    // These lists are filled from the library only, so the user cannot change them.
    for (QComboBox *shown : {genericBox, saltBox, strengthBox, formBox, unitBox, packageBox})
        shown->setEnabled(false);
    frequencyBox = lookupList(panel, "frequencyBox", 200);
    routeBox = lookupList(panel, "routeBox", 200);
    const auto addButton = [panel](const char *name, const QString &tip) {
        auto *button = new QToolButton(panel);
        button->setObjectName(QString::fromLatin1(name));
        button->setIcon(Icons::add());
        button->setToolTip(tip);
        return button;
    };
    addFrequencyButton = addButton("addFrequencyButton", QStringLiteral("Add Frequency"));
    addRouteButton = addButton("addRouteButton", QStringLiteral("Add Route"));
    seQty = new QuantityBox(panel);
    seQty->setObjectName(QStringLiteral("seQty"));
    costEdit = new QLineEdit(panel);
    costEdit->setObjectName(QStringLiteral("costEdit"));
    InputFilter::install(costEdit, InputFilter::Number::Decimal);

    // Adds a caption in column 0 and the controls in column 1. Tool buttons get stretch 0 and stay
    // small, while the other controls share the width equally.
    const auto row = [&](int at, const QString &caption, std::initializer_list<QWidget *> controls) {
        grid->addWidget(new QLabel(caption, panel), at, 0);
        auto *line = new QHBoxLayout;
        for (QWidget *control : controls)
            line->addWidget(control, qobject_cast<QToolButton *>(control) ? 0 : 1);
        grid->addLayout(line, at, 1);
    };
    row(0, QStringLiteral("Drug Description :"), {drugBox});
    row(1, QStringLiteral("Generic:"), {genericBox});
    row(2, QStringLiteral("Salt | Strength | Form:"), {saltBox, strengthBox, formBox});
    row(3, QStringLiteral("Unit | Package:"), {unitBox, packageBox});
    row(4, QStringLiteral("Frequency | Route"), {frequencyBox, addFrequencyButton, routeBox, addRouteButton});
    auto *costLabel = new QLabel(QStringLiteral("Cost: (Php)"), panel);
    row(5, QStringLiteral("Qty. :"), {seQty, costLabel, costEdit});
    // Column 1 takes any extra width, so the captions stay narrow.
    grid->setColumnStretch(1, 1);
    return panel;
}

QWidget *DrugCatalogueDialog::buildTypingPanel()
{
    auto *panel = new QWidget(this);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 8, 0, 0);
    addTypedDrugButton = new QPushButton(QStringLiteral("&Add"), panel);
    addTypedDrugButton->setObjectName(QStringLiteral("addTypedDrugButton"));
    cancelTypingButton = new QPushButton(QStringLiteral("&Cancel"), panel);
    cancelTypingButton->setObjectName(QStringLiteral("cancelTypingButton"));
    saveGenericButton = new QPushButton(QStringLiteral("&Save Generic"), panel);
    saveGenericButton->setObjectName(QStringLiteral("saveGenericButton"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(addTypedDrugButton);
    buttons->addWidget(cancelTypingButton);
    buttons->addWidget(saveGenericButton);
    buttons->addStretch(1);
    descriptionNote =
        new QLabel(QStringLiteral("Description should be encoded in the ff. order: Generic/Salt/Strength/Form/Unit/Package"), panel);
    typedDrugEdit = new QLineEdit(panel);
    typedDrugEdit->setObjectName(QStringLiteral("typedDrugEdit"));
    // The edit cannot hold more than the library's description field, so a longer description
    // cannot be typed.
    typedDrugEdit->setMaxLength(descriptionLength);
    InputFilter::install(typedDrugEdit);
    layout->addLayout(buttons);
    layout->addWidget(descriptionNote);
    layout->addWidget(typedDrugEdit);
    return panel;
}

void DrugCatalogueDialog::prepareShowing(qint64 refid)
{
    // This is the admission that saveLine passes to saveNewDrug for every line until the next
    // prepareShowing.
    m_refid = refid;
    setTyping(false);
    m_dm.meds = true;
    drugBox->setFocus();
}

void DrugCatalogueDialog::done(int result)
{
    // Every way out: Close, Esc.
    m_dm.meds = false;
    // The line that was never saved is dropped on Close and on Esc alike.
    m_dm.qry_Drugs.cancel();
    setTyping(false);
    QDialog::done(result);
}

void DrugCatalogueDialog::setTyping(bool typing)
{
    // Each switch clears the text, so a cancelled or saved description does not come back on the
    // next Add.
    typedDrugEdit->clear();
    typedDrugEdit->setEnabled(typing);
    saveGenericButton->setEnabled(typing);
    addTypedDrugButton->setEnabled(!typing);
    // The drug list is disabled while typing, so a line's drug comes either from the list or from
    // the typed text, not both.
    drugBox->setEnabled(!typing);
    if (typing)
        typedDrugEdit->setFocus();
}

void DrugCatalogueDialog::startTyping()
{
    setTyping(true);
}

void DrugCatalogueDialog::cancelTyping()
{
    setTyping(false);
}

void DrugCatalogueDialog::saveTypedDrug()
{
    // A failed write keeps the typed description for another try.
    if (const QString typed = typedDrugEdit->text(); !typed.trimmed().isEmpty()) {
        // A medicine the library has under this name is that entry, with its tags and cost.
        const QString listed = m_dm.libraryMedicineNamed(typed);
        // confirm runs only when the library already has the name. Answering No falls through to
        // addManualMedicine, which is also called for a name the library lacks.
        const bool useListed =
            !listed.isEmpty() &&
            Messages::confirm(QStringLiteral("%1 is already in the drug library. Use that entry?").arg(typed.trimmed()));
        const QString code = useListed ? listed : m_dm.addManualMedicine(typed);
        m_dm.qry_Drugs.edit();
        m_dm.qry_Drugs[u"DRUGCODE"] = code;
        // Only a library entry brings its generic, descriptions and cost; a newly typed entry
        // leaves those fields as they were.
        if (useListed)
            fillChosenDrug();
    }
    setTyping(false);
}

void DrugCatalogueDialog::fillChosenDrug()
{
    Dataset &line = m_dm.qry_Drugs;
    const QString code = line[u"DRUGCODE"].asString();
    // An empty code or a code not in the library leaves the line unchanged; locate also moves
    // brw_Medicine to the medicine read below.
    if (code.isEmpty() || !m_dm.brw_Medicine.locate(u"DRUGCODE", code))
        return;
    const Dataset &medicine = m_dm.brw_Medicine;
    line.edit();
    const QString generic = medicine[u"GENCODE"].asString();
    // A medicine with no generic code, or with one missing from brw_Generic, clears GENERIC
    // instead of keeping the previous drug's.
    if (!generic.isEmpty() && m_dm.brw_Generic.locate(u"GENERICCODE", generic))
        line[u"GENERIC"] = m_dm.brw_Generic[u"GENERICDESCRIPTION"].value();
    else
        line[u"GENERIC"].clear();
    // A code the medicine lacks leaves its list showing what it showed.
    const std::pair<QComboBox *, QStringView> shown[] = {
        {saltBox, u"SALTCODE"}, {strengthBox, u"STRENGTHCODE"}, {formBox, u"FORMCODE"}, {unitBox, u"UNITCODE"}, {packageBox, u"PACKAGECODE"}};
    for (const auto &[list, field] : shown) {
        // findData matches the item's stored code; a code missing from the list gives index -1,
        // which shows the list blank.
        if (const QString listed = medicine[field].asString(); !listed.isEmpty())
            list->setCurrentIndex(list->findData(listed));
    }
    if (m_dm.brw_Cost.locate(u"MEDICINECODE", code))
        line[u"COST"] = std::round(m_dm.brw_Cost[u"PRICE1"].asFloat() * 10000) / 10000;
    else
        line[u"COST"].clear();
}

void DrugCatalogueDialog::saveLine()
{
    Dataset &line = m_dm.qry_Drugs;
    const double quantity = line[u"QTY"].asFloat();
    // Cost and quantity are checked first, then the drug, then duplicates. Quantity 2 with cost 0
    // gives the cost warning, and quantity 0 gives the quantity warning.
    if (!(line[u"COST"].asFloat() > 0 && quantity > 0)) {
        Messages::warning(quantity < 1 ? QStringLiteral("Quantity must be greater than zero!") : QStringLiteral("Cost must be greater than zero!"));
        return;
    }
    // A line names a medicine: without one it would be an empty line of the claim.
    if (line[u"DRUGCODE"].isBlank()) {
        Messages::warning(QStringLiteral("Drug Description cannot be empty!"));
        return;
    }
    // A drug already on the admission's record is refused, so each drug code appears on one line
    // only.
    if (m_dm.drugInRecord(line[u"DRUGCODE"].asString())) {
        Messages::warning(QStringLiteral("Generic already exists!"));
        return;
    }
    line.edit();
    // The text of each chosen display list is copied; a list with nothing chosen leaves its field
    // untouched. Salt is not copied.
    for (const auto &[list, field] : {std::pair{strengthBox, u"STRENGTH"}, {formBox, u"FORM"}, {unitBox, u"UNIT"}, {packageBox, u"PACKAGE"}}) {
        if (list->currentIndex() >= 0)
            line[field] = list->currentText();
    }
    // Strength "500mg" and form "Capsule" give "500mg Capsule"; the space is added even when both
    // are empty.
    line[u"DOSSAGE"] = line[u"STRENGTH"].asString() + u' ' + line[u"FORM"].asString();
    m_dm.saveNewDrug(m_refid, m_session.userid);
    // Focus returns to the drug list, ready for the next line.
    drugBox->setFocus();
}

void DrugCatalogueDialog::updateMarks()
{
    const Dataset &line = m_dm.qry_Drugs;
    // With no open line, no line field is marked.
    const bool open = line.isActive();
    setMarked(drugBox, open && line[u"DRUGCODE"].isBlank());
    setMarked(frequencyBox, open && line[u"FREQNAME"].isBlank());
    setMarked(routeBox, open && line[u"ROUTENAME"].isBlank());
    setMarked(seQty, open && !(line[u"QTY"].asFloat() > 0));
    setMarked(costEdit, open && !(line[u"COST"].asFloat() > 0));
    // The typed description is marked only while typing mode enables its edit.
    setMarked(typedDrugEdit, typedDrugEdit->isEnabled() && typedDrugEdit->text().trimmed().isEmpty());
}
