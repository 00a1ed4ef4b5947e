/*
 * Adds medicine lines to qry_Drugs for the admission given to FormShow. Choosing a library
 * medicine fills the line's GENERIC and COST and sets the salt, strength, form, unit and package
 * lists from brw_Medicine, brw_Generic and brw_Cost. The typing mode lets the user type a
 * description instead: "&Save Generic" either takes a library entry of that name or adds a manual
 * medicine, then puts its code on the line. "&Save" checks the cost, the quantity, the code and
 * duplicates, copies the display lists' texts into the line, builds DOSSAGE and saves it through
 * saveNewDrug. FormShow sets m_dm.meds and done clears it, and red marks follow every change of
 * the line.
 */
#include "Tf_Meds.h"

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
        // The range starts at 0, so a typed 0 or a fraction is accepted; only the arrows are held
        // at 1.
        setRange(0, 999999);
        setDecimals(2);
    }
    // One step down from 1.5 gives 1, not 0.5, and any step from 0 gives at least 1.
    void stepBy(int steps) override { setValue(std::max(1.0, value() + steps)); }
    QString textFromValue(double value) const override { return DrugTexts::quantity(value); }
};

class QuantityBinding : public FieldBinding {
public:
    QuantityBinding(QDoubleSpinBox *box, AbstractDataset &dataset, const QString &fieldName)
        : FieldBinding(box, dataset, fieldName), m_box(box)
    {
        // Every change of the box, typed or stepped, is written to the field at once; refresh
        // shows the field's value when the binding is made.
        connect(box, &QDoubleSpinBox::valueChanged, this, [this](double value) { write(value); });
        refresh();
    }

protected:
    void show(const QVariant &value) override { m_box->setValue(Values::asFloat(value)); }

private:
    QDoubleSpinBox *m_box;
};

QComboBox *lookupList(QWidget *parent, const char *name, int popupWidth = 0)
{
    auto *list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    // Only the popup is widened; the closed list keeps the width the layout gives it.
    if (popupWidth > 0)
        list->view()->setMinimumWidth(popupWidth);
    return list;
}

// The display lists follow their library table: descriptions shown, codes kept.
void fillList(QComboBox *list, const AbstractDataset &rows, QStringView code, QStringView description)
{
    // Signals are blocked while the list is refilled, so no handler sees the passing indexes. The
    // list ends with nothing selected, and each item's data is its code, which findData looks up
    // later.
    const QSignalBlocker blocker(list);
    list->clear();
    const int codeField = rows.fieldIndex(code), descriptionField = rows.fieldIndex(description);
    for (int row = 0; row < rows.recordCount(); ++row)
        list->addItem(Values::asString(rows.valueAt(row, descriptionField)), Values::asString(rows.valueAt(row, codeField)));
    list->setCurrentIndex(-1);
}

} // namespace

Tf_Meds::Tf_Meds(Tdm_1 &dm, const Session &session, QWidget *parent) : QDialog(parent), m_dm(dm), m_session(session)
{
    setObjectName(QStringLiteral("f_Meds"));
    setWindowTitle(QStringLiteral("Drugs and Medicines"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    cxButton1 = new QPushButton(QStringLiteral("&Save"), this);
    cxButton1->setObjectName(QStringLiteral("cxButton1"));
    cxButton2 = new QPushButton(QStringLiteral("&Close"), this);
    cxButton2->setObjectName(QStringLiteral("cxButton2"));
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(cxButton1);
    bottom->addWidget(cxButton2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildLibraryPanel());
    layout->addWidget(buildTypingPanel());
    layout->addLayout(bottom);
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);
    setFixedSize(sizeHint().expandedTo(QSize(720, 0)));

    Dataset &line = dm.qry_Drugs;
    bindLookup(cxDBLookupComboBox1, dm.brw_Medicine, QStringLiteral("DRUGCODE"), QStringLiteral("DRUGDESCRIPTION"), line,
               QStringLiteral("DRUGCODE"));
    bindLookup(cbGeneric, dm.brw_Generic, QStringLiteral("GENERICDESCRIPTION"), QStringLiteral("GENERICDESCRIPTION"), line,
               QStringLiteral("GENERIC"));
    bindLookup(cbFrequency, dm.brw_Frequency, QStringLiteral("NAME"), QStringLiteral("NAME"), line, QStringLiteral("FREQNAME"));
    bindLookup(cbRoute, dm.brw_Route, QStringLiteral("NAME"), QStringLiteral("NAME"), line, QStringLiteral("ROUTENAME"));
    new QuantityBinding(seQty, line, QStringLiteral("QTY"));
    bind(edtCost, line, QStringLiteral("COST"));
    // These five lists are not bound to the line. Each is refilled on every reset of its library
    // dataset, and only the strength, form, unit and package texts reach the line, at "&Save".
    const struct {
        QComboBox *list;
        AbstractDataset &rows;
        QStringView code, description;
    } displayLists[] = {{cbSalt, dm.brw_Salt, u"SALTCODE", u"SALTDESCRIPTION"},
                        {cbStrength, dm.brw_Strength, u"STRENGTHCODE", u"STRENGTHDESCRIPTION"},
                        {cbForm, dm.brw_Form, u"FORMCODE", u"FORMDESCRIPTION"},
                        {cbUnit, dm.brw_Unit, u"UNITCODE", u"UNITDESCRIPTION"},
                        {cbPackage, dm.brw_Package, u"PACKAGECODE", u"PACKAGEDESCRIPTION"}};
    for (const auto &display : displayLists) {
        connect(&display.rows, &AbstractDataset::reset, display.list,
                [list = display.list, &rows = display.rows, code = display.code, description = display.description] {
                    fillList(list, rows, code, description);
                });
    }

    // activated comes only from a user's choice, not from an index set in code, so filling the
    // line from a medicine needs that choice or an explicit call.
    connect(cxDBLookupComboBox1, &QComboBox::activated, this, guard([this] { cxDBLookupComboBox1PropertiesCloseUp(); }));
    connect(btnAddFreq, &QToolButton::clicked, this, &Tf_Meds::addFrequencyRequested);
    connect(btnAddRoute, &QToolButton::clicked, this, &Tf_Meds::addRouteRequested);
    connect(btnAdd, &QPushButton::clicked, this, &Tf_Meds::btnAddClick);
    connect(cxButton5, &QPushButton::clicked, this, &Tf_Meds::cxButton5Click);
    connect(btnSaveGeneric, &QPushButton::clicked, this, guard([this] { btnSaveGenericClick(); }));
    connect(cxButton1, &QPushButton::clicked, this, guard([this] { cxButton1Click(); }));
    connect(cxButton2, &QPushButton::clicked, this, &QDialog::reject);
    connect(&line, &AbstractDataset::reset, this, &Tf_Meds::updateMarks);
    connect(&line, &AbstractDataset::currentChanged, this, &Tf_Meds::updateMarks);
    connect(&line, &AbstractDataset::rowChanged, this, &Tf_Meds::updateMarks);
    // Typing in the description box refreshes the marks as well, because its mark depends on the
    // typed text.
    connect(cxTextEdit1, &QLineEdit::textChanged, this, &Tf_Meds::updateMarks);
    // The dialog starts outside typing mode, with the medicine list enabled.
    setTyping(false);
}

QWidget *Tf_Meds::buildLibraryPanel()
{
    auto *panel = new QWidget(this);
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    cxDBLookupComboBox1 = lookupList(panel, "cxDBLookupComboBox1", 700);
    // Thousands of medicines: typing any part of the name narrows the list.
    cxDBLookupComboBox1->setEditable(true);
    cxDBLookupComboBox1->setInsertPolicy(QComboBox::NoInsert);
    cxDBLookupComboBox1->completer()->setFilterMode(Qt::MatchContains);
    cxDBLookupComboBox1->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    cxDBLookupComboBox1->completer()->setCompletionMode(QCompleter::PopupCompletion);
    // A typed text that names no medicine gives way to the chosen one.
    connect(cxDBLookupComboBox1->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        // The edit text goes back to the chosen medicine's name, or is cleared when none is
        // chosen.
        const int chosen = cxDBLookupComboBox1->currentIndex();
        cxDBLookupComboBox1->setEditText(chosen >= 0 ? cxDBLookupComboBox1->itemText(chosen) : QString());
    });
    cbGeneric = lookupList(panel, "cbGeneric");
    cbSalt = lookupList(panel, "cbSalt");
    cbStrength = lookupList(panel, "cbStrength");
    cbForm = lookupList(panel, "cbForm");
    cbUnit = lookupList(panel, "cbUnit");
    cbPackage = lookupList(panel, "cbPackage");
    // The generic and the five detail lists are disabled: they only show what the chosen medicine
    // has.
    for (QComboBox *shown : {cbGeneric, cbSalt, cbStrength, cbForm, cbUnit, cbPackage})
        shown->setEnabled(false);
    cbFrequency = lookupList(panel, "cbFrequency", 200);
    cbRoute = lookupList(panel, "cbRoute", 200);
    const auto addButton = [panel](const char *name, const QString &tip) {
        auto *button = new QToolButton(panel);
        button->setObjectName(QString::fromLatin1(name));
        button->setIcon(Icons::add());
        button->setToolTip(tip);
        return button;
    };
    btnAddFreq = addButton("btnAddFreq", QStringLiteral("Add Frequency"));
    btnAddRoute = addButton("btnAddRoute", QStringLiteral("Add Route"));
    seQty = new QuantityBox(panel);
    seQty->setObjectName(QStringLiteral("seQty"));
    edtCost = new QLineEdit(panel);
    edtCost->setObjectName(QStringLiteral("edtCost"));
    InputFilter::install(edtCost, InputFilter::Number::Decimal);

    const auto row = [&](int at, const QString &caption, std::initializer_list<QWidget *> controls) {
        grid->addWidget(new QLabel(caption, panel), at, 0);
        auto *line = new QHBoxLayout;
        for (QWidget *control : controls)
            line->addWidget(control, qobject_cast<QToolButton *>(control) ? 0 : 1);
        grid->addLayout(line, at, 1);
    };
    row(0, QStringLiteral("Drug Description :"), {cxDBLookupComboBox1});
    row(1, QStringLiteral("Generic:"), {cbGeneric});
    row(2, QStringLiteral("Salt | Strength | Form:"), {cbSalt, cbStrength, cbForm});
    row(3, QStringLiteral("Unit | Package:"), {cbUnit, cbPackage});
    row(4, QStringLiteral("Frequency | Route"), {cbFrequency, btnAddFreq, cbRoute, btnAddRoute});
    auto *costLabel = new QLabel(QStringLiteral("Cost: (Php)"), panel);
    row(5, QStringLiteral("Qty. :"), {seQty, costLabel, edtCost});
    grid->setColumnStretch(1, 1);
    return panel;
}

QWidget *Tf_Meds::buildTypingPanel()
{
    auto *panel = new QWidget(this);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 8, 0, 0);
    btnAdd = new QPushButton(QStringLiteral("&Add"), panel);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    cxButton5 = new QPushButton(QStringLiteral("&Cancel"), panel);
    cxButton5->setObjectName(QStringLiteral("cxButton5"));
    btnSaveGeneric = new QPushButton(QStringLiteral("&Save Generic"), panel);
    btnSaveGeneric->setObjectName(QStringLiteral("btnSaveGeneric"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnAdd);
    buttons->addWidget(cxButton5);
    buttons->addWidget(btnSaveGeneric);
    buttons->addStretch(1);
    lblDescriptionNote =
        new QLabel(QStringLiteral("Description should be encoded in the ff. order: Generic/Salt/Strength/Form/Unit/Package"), panel);
    cxTextEdit1 = new QLineEdit(panel);
    cxTextEdit1->setObjectName(QStringLiteral("cxTextEdit1"));
    // The typed description is limited to descriptionLength (255) characters.
    cxTextEdit1->setMaxLength(descriptionLength);
    InputFilter::install(cxTextEdit1);
    layout->addLayout(buttons);
    layout->addWidget(lblDescriptionNote);
    layout->addWidget(cxTextEdit1);
    return panel;
}

void Tf_Meds::FormShow(qint64 refid)
{
    m_refid = refid;
    setTyping(false);
    // The flag stays set while the dialog is open; done clears it.
    m_dm.meds = true;
    cxDBLookupComboBox1->setFocus();
}

void Tf_Meds::done(int result)
{
    // Every way out: Close, Esc.
    m_dm.meds = false;
    // Leaving by any way drops an unsaved edit of the current line and ends typing mode.
    m_dm.qry_Drugs.cancel();
    setTyping(false);
    QDialog::done(result);
}

void Tf_Meds::setTyping(bool typing)
{
    // Each switch clears the typed text, so Cancel also throws it away.
    cxTextEdit1->clear();
    cxTextEdit1->setEnabled(typing);
    btnSaveGeneric->setEnabled(typing);
    btnAdd->setEnabled(!typing);
    cxDBLookupComboBox1->setEnabled(!typing);
    if (typing)
        cxTextEdit1->setFocus();
}

void Tf_Meds::btnAddClick()
{
    setTyping(true);
}

void Tf_Meds::cxButton5Click()
{
    setTyping(false);
}

void Tf_Meds::btnSaveGenericClick()
{
    // A failed write keeps the typed description for another try.
    if (const QString typed = cxTextEdit1->text(); !typed.trimmed().isEmpty()) {
        // A medicine the library has under this name is that entry, with its tags and cost.
        const QString listed = m_dm.libraryMedicineNamed(typed);
        // The question is asked only when the library has an entry of that name; a no adds a new
        // manual medicine under the typed name.
        const bool useListed =
            !listed.isEmpty() &&
            Messages::confirm(QStringLiteral("%1 is already in the drug library. Use that entry?").arg(typed.trimmed()));
        const QString code = useListed ? listed : m_dm.addManualMedicine(typed);
        m_dm.qry_Drugs.edit();
        m_dm.qry_Drugs[u"DRUGCODE"] = code;
        // Only a library entry fills the generic, the lists and the cost; for a new manual entry
        // they are left as they stand.
        if (useListed)
            cxDBLookupComboBox1PropertiesCloseUp();
    }
    setTyping(false);
}

void Tf_Meds::cxDBLookupComboBox1PropertiesCloseUp()
{
    Dataset &line = m_dm.qry_Drugs;
    const QString code = line[u"DRUGCODE"].asString();
    // Nothing changes when the line has no code or brw_Medicine has no row for it; a successful
    // locate makes that row the current one read below.
    if (code.isEmpty() || !m_dm.brw_Medicine.locate(u"DRUGCODE", code))
        return;
    const Dataset &medicine = m_dm.brw_Medicine;
    line.edit();
    const QString generic = medicine[u"GENCODE"].asString();
    // A medicine without a GENCODE, or with one missing from brw_Generic, clears the line's
    // GENERIC.
    if (!generic.isEmpty() && m_dm.brw_Generic.locate(u"GENERICCODE", generic))
        line[u"GENERIC"] = m_dm.brw_Generic[u"GENERICDESCRIPTION"].value();
    else
        line[u"GENERIC"].clear();
    // A code the medicine lacks leaves its list showing what it showed.
    const std::pair<QComboBox *, QStringView> shown[] = {
        {cbSalt, u"SALTCODE"}, {cbStrength, u"STRENGTHCODE"}, {cbForm, u"FORMCODE"}, {cbUnit, u"UNITCODE"}, {cbPackage, u"PACKAGECODE"}};
    for (const auto &[list, field] : shown) {
        if (const QString listed = medicine[field].asString(); !listed.isEmpty())
            list->setCurrentIndex(list->findData(listed));
    }
    if (m_dm.brw_Cost.locate(u"MEDICINECODE", code))
        line[u"COST"] = std::round(m_dm.brw_Cost[u"PRICE1"].asFloat() * 10000) / 10000;
    else
        line[u"COST"].clear();
}

void Tf_Meds::cxButton1Click()
{
    Dataset &line = m_dm.qry_Drugs;
    const double quantity = line[u"QTY"].asFloat();
    // Both the cost and the quantity must be above 0. The message is chosen by quantity < 1: a
    // quantity of 0 gives the quantity message, and so does a cost of 0 with a quantity of 0.5. A
    // cost of 0 with a quantity of 2 gives the cost message.
    if (!(line[u"COST"].asFloat() > 0 && quantity > 0)) {
        Messages::warning(quantity < 1 ? QStringLiteral("Quantity must be greater than zero!") : QStringLiteral("Cost must be greater than zero!"));
        return;
    }
    // A line names a medicine: without one it would be an empty line of the claim.
    if (line[u"DRUGCODE"].isBlank()) {
        Messages::warning(QStringLiteral("Drug Description cannot be empty!"));
        return;
    }
    // A drug code already on the admission's record is refused.
    if (m_dm.drugInRecord(line[u"DRUGCODE"].asString())) {
        Messages::warning(QStringLiteral("Generic already exists!"));
        return;
    }
    line.edit();
    // Only a list with a selection overwrites its field; an unselected list leaves the field's
    // earlier value.
    for (const auto &[list, field] : {std::pair{cbStrength, u"STRENGTH"}, {cbForm, u"FORM"}, {cbUnit, u"UNIT"}, {cbPackage, u"PACKAGE"}}) {
        if (list->currentIndex() >= 0)
            line[field] = list->currentText();
    }
    // For example, a strength of "500MG" and a form of "TABLET" give "500MG TABLET"; with both
    // empty the dosage is a single space.
    line[u"DOSSAGE"] = line[u"STRENGTH"].asString() + u' ' + line[u"FORM"].asString();
    // The dialog stays open after the save, and the focus goes back to the medicine list for the
    // next line.
    m_dm.saveNewDrug(m_refid, m_session.userid);
    cxDBLookupComboBox1->setFocus();
}

void Tf_Meds::updateMarks()
{
    const Dataset &line = m_dm.qry_Drugs;
    const bool open = line.isActive();
    // Each required field is marked only while the line is open. The description box is marked
    // only while typing is enabled and its text is blank.
    setMarked(cxDBLookupComboBox1, open && line[u"DRUGCODE"].isBlank());
    setMarked(cbFrequency, open && line[u"FREQNAME"].isBlank());
    setMarked(cbRoute, open && line[u"ROUTENAME"].isBlank());
    setMarked(seQty, open && !(line[u"QTY"].asFloat() > 0));
    setMarked(edtCost, open && !(line[u"COST"].asFloat() > 0));
    setMarked(cxTextEdit1, cxTextEdit1->isEnabled() && cxTextEdit1->text().trimmed().isEmpty());
}
