/*
 * Builds the OB history and examination tab over qry_OB. A left column holds the LMP, EDC and AOG
 * boxes, the OB score group, two history memos and a row of vital signs. A right column holds a
 * memo per body region. A group below spans both columns with a table of five past pregnancies,
 * and a copy button sits under it. Each box and memo is made through FormTab's textBox and memo
 * helpers from the record, a column name and a caption.
 */
#include "ObTab.h"

#include "Session.h"
#include "Tdm_1.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

ObTab::ObTab(Tdm_1 &dm, Session &session, QWidget *parent) : FormTab(dm, session, parent)
{
    setObjectName(QStringLiteral("ObTab"));
    Dataset &record = dm.qry_OB;
    auto *layout = new QGridLayout(this);

    // Left: dates, OB score, histories, vital signs.
    auto *dates = new QGridLayout;
    // Incremented after each box, so LMP, EDC and AOG take rows 0, 1 and 2.
    int row = 0;
    for (const auto &[column, caption] : {std::pair{"LMP", "LMP:"}, std::pair{"EDC", "EDC:"}, std::pair{"AOG", "AOG:"}}) {
        dates->addWidget(new QLabel(QString::fromLatin1(caption)), row, 0);
        dates->addWidget(textBox(record, column, QString::fromLatin1(caption), true), row++, 1);
    }
    auto *score = new QGroupBox(QStringLiteral("OB SCORE"), this);
    auto *scoreGrid = new QGridLayout(score);
    const std::pair<const char *, const char *> counts[] = {
        {"GRAVIDA", "G (GRAVIDA)"},      {"PARAGRAVIDA", "P (PARAGRAVIDA)"}, {"FULLTERM", "F (FULL TERM)"},
        {"PREMATURE", "P (PREMATURE)"},  {"ABORTION", "A (ABORTION)"},      {"LIVING", "L (CHILDREN ALIVE)"}};
    // Two label and box pairs share each row. The label goes to column (i % 2) * 2 with its box
    // beside it, so i = 3 (PREMATURE) puts its label at row 1, column 2 and its box at column 3.
    for (int i = 0; i < 6; ++i) {
        scoreGrid->addWidget(new QLabel(QString::fromLatin1(counts[i].second)), i / 2, (i % 2) * 2);
        scoreGrid->addWidget(textBox(record, counts[i].first, QString::fromLatin1(counts[i].second), true), i / 2, (i % 2) * 2 + 1);
    }
    auto *vitals = new QGroupBox(QStringLiteral("VITAL SIGNS"), this);
    auto *vitalGrid = new QGridLayout(vitals);
    const std::pair<const char *, const char *> signs[] = {
        {"BP", "BP:"}, {"HR", "HR:"}, {"RR", "RR:"}, {"TEMP", "TEMP:"}, {"PATWEIGHT", "WEIGHT:"}};
    // All five signs share row 0 as label and box pairs, so PATWEIGHT (i = 4) takes columns 8 and
    // 9.
    for (int i = 0; i < 5; ++i) {
        vitalGrid->addWidget(new QLabel(QString::fromLatin1(signs[i].second)), 0, i * 2);
        vitalGrid->addWidget(textBox(record, signs[i].first, QString::fromLatin1(signs[i].second)), 0, i * 2 + 1);
    }
    auto *left = new QGridLayout;
    left->addLayout(dates, 0, 0);
    left->addWidget(score, 0, 1);
    addTitled(left, 1, 0, QStringLiteral("HISTORY OF PRESENT ILLNESS"),
              memo(record, "HISTORYOFPRESENTILLNESS", QStringLiteral("HISTORY OF PRESENT ILLNESS")), 1, 2);
    addTitled(left, 2, 0, QStringLiteral("PRENATAL HISTORY"), memo(record, "PRENATALHISTORY", QStringLiteral("PRENATAL HISTORY")), 1, 2);
    left->addWidget(vitals, 3, 0, 1, 2);
    layout->addLayout(left, 0, 0);

    // Right: the findings by region.
    auto *findings = new QGridLayout;
    const std::pair<const char *, const char *> regions[] = {
        {"SKIN", "SKIN:"},       {"HEENT", "HEENT:"},          {"CHEST", "CHEST/LUNGS:"},      {"CVS", "CARDIOVASCULAR:"},
        {"ABDOMEN", "ABDOMEN:"}, {"GENITOURINARY", "GENITOURINARY:"}, {"EXTRMITIES", "EXTREMITIES:"}};
    for (int i = 0; i < 7; ++i) {
        const QString caption = QString::fromLatin1(regions[i].second);
        addTitled(findings, i / 2, i % 2, caption, memo(record, regions[i].first, caption, true));
    }
    layout->addLayout(findings, 0, 1);

    // Below: the past pregnancies.
    auto *history = new QGroupBox(QStringLiteral("OB/HISTORY:"), this);
    auto *grid = new QGridLayout(history);
    // heads has seven entries and columns six. heads[0] captions the G1 to G5 row labels, so data
    // column c takes heads[c + 1] as its caption and sits in grid column c + 1.
    const char *const heads[] = {"GRAVIDA", "YEAR", "PLACE OF CONFINEMENT", "AOG", "MANNER OF DELIVERY", "PRESENTATION", "COMPLICATIONS"};
    for (int column = 0; column < 7; ++column)
        grid->addWidget(new QLabel(QString::fromLatin1(heads[column])), 0, column);
    const char *const columns[] = {"YEAR", "PLACEOFCONF", "AOG", "MANNEROFDEL", "PRESENTATION", "COMPLICATIONS"};
    for (int pregnancy = 1; pregnancy <= 5; ++pregnancy) {
        grid->addWidget(new QLabel(QStringLiteral("G%1").arg(pregnancy)), pregnancy, 0);
        for (int column = 0; column < 6; ++column) {
            // Column names carry the pregnancy number, e.g. PLACEOFCONF3 for the third pregnancy,
            // with the caption G3 PLACE OF CONFINEMENT.
            const QByteArray name = QByteArray(columns[column]) + QByteArray::number(pregnancy);
            QLineEdit *box = textBox(record, name.constData(), QStringLiteral("G%1 %2").arg(pregnancy).arg(QLatin1StringView(heads[column + 1])));
            // Only the YEAR column (column 0) gets the validator; parenting it to the box ties its
            // lifetime to the box.
            if (column == 0)
                box->setValidator(new QIntValidator(0, 9999, box)); // a year, a whole number
            grid->addWidget(box, pregnancy, column + 1);
        }
    }
    // Only grid columns 2, 4 and 6 (place of confinement, manner of delivery and complications)
    // have a stretch factor, so they take the spare width.
    grid->setColumnStretch(2, 2);
    grid->setColumnStretch(4, 2);
    grid->setColumnStretch(6, 2);
    layout->addWidget(history, 1, 0, 1, 2);
    layout->addWidget(copyButton("copyExaminationButton",
                                 QStringLiteral("Overwrite Physical Examination, Vital Signs, OB/GYN History, and History of Present Illness.?"),
                                 m_dm.qry_OB, QStringLiteral("OB history"),
                               [this](bool copy) { return m_dm.saveObHistory(m_refid, m_session.userid, copy); }),
                      2, 0, Qt::AlignLeft);
    // Equal factors split the width evenly between the left column and the findings.
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
}
