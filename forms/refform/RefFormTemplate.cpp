#include "RefFormTemplate.h"

#include "FormPages.h"
#include "TemplateItems.h"

using namespace TemplateItems;

namespace RefFormTemplate {
namespace {

const QString source = QStringLiteral("db_tb_refForm");
const QString diagnoses = QStringLiteral("db_Diagnoses");
const QString admission = QStringLiteral("db_IPD");

// The Arial texts of the patient section.
TextStyle arial(double points, bool bold = false, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop)
{
    TextStyle look = style(points, bold, alignment);
    look.family = QStringLiteral("Arial");
    return look;
}

} // namespace

ReportTemplate make()
{
    ReportPage page;
    page.paperMm = {216, 330};
    page.marginsMm = {10, 10, 10, 10};
    page.background = picture;
    QList<ReportItem> &items = page.items;
    // Tahoma 10 standing on the form's underline at `underline`, from x to the line's end at `right`.
    const TextStyle onLine = style(10, false, Qt::AlignLeft | Qt::AlignBottom);
    const auto put = [&](double x, double underline, double right, const char *column) {
        items << text({x, underline - 18, right - x, 18}, field(source, QLatin1StringView(column)), onLine);
    };

    // The referring institution.
    put(112, 110, 330, "DATEOFREFFERAL");
    put(482, 110, 736, "TIMEOFREFFERAL");
    put(152, 140, 736, "HCINAME");
    put(182, 170, 736, "ACCREDITATIONNO");
    put(112, 200, 736, "ADDRESSOFHCI");

    // The blank panel over the form's own patient section, and the section printed on it.
    items << box({0, 230, 740, 343}, {}, Qt::white);
    items << text({4, 234, 300, 18}, QStringLiteral("Patient Information"), arial(10, true))
          << text({4, 258, 92, 16}, QStringLiteral("Patient Name:"), arial(9))
          << text({100, 258, 520, 16}, field(source, QStringLiteral("PATIENTNAME")), arial(10))
          << text({4, 280, 92, 16}, QStringLiteral("Date of Birth:"), arial(9))
          << text({100, 280, 150, 16}, field(source, QStringLiteral("DOB")), arial(10))
          << text({300, 280, 40, 16}, QStringLiteral("Age:"), arial(9))
          << text({340, 280, 80, 16}, field(source, QStringLiteral("AGE")), arial(10))
          << text({536, 234, 200, 18}, QStringLiteral("Sheet [SHEET] of [SHEETS]"), arial(9, false, Qt::AlignRight | Qt::AlignTop))
          << text({4, 522, 190, 16}, QStringLiteral("Reason for referral / transfer:"), arial(9))
          << text({196, 522, 540, 32}, field(source, QStringLiteral("REASONFORREFFERAL")), arial(9))
          << text({0, 554, 740, 16}, QString(108, u'_'), arial(9));

    items << text({160, 602, 420, 18}, field(source, QStringLiteral("ATNDGPHYSICIAN")), style(10, false, Qt::AlignHCenter | Qt::AlignBottom));

    // The receiving institution.
    put(112, 694, 330, "DATEOFRECEIPT");
    put(482, 694, 736, "TIMEOFRECEIPT");
    put(112, 724, 736, "RHCIHCI");
    put(182, 754, 736, "RHCIACCREDITATION");
    put(112, 784, 736, "RHCIADDRESSOFHCI");
    put(182, 814, 736, "RHCIRECEIVINGPHYSICIAN");
    put(152, 844, 736, "RHCINURSEONDUTY");

    // Each entry's caption heads what its line could not hold on a continuation sheet; the two
    // institutions' alike lines say whose they are.
    caption(items, {{"DATEOFREFFERAL", "Date of Referral"}, {"TIMEOFREFFERAL", "Time of Referral"},
                    {"HCINAME", "Name of Referring HCI"}, {"ACCREDITATIONNO", "PhilHealth Accreditation No. of Referring HCI"},
                    {"ADDRESSOFHCI", "Address of Referring HCI"}, {"PATIENTNAME", "Patient Name"}, {"DOB", "Date of Birth"},
                    {"AGE", "Age"}, {"REASONFORREFFERAL", "Reason for referral / transfer"}, {"ATNDGPHYSICIAN", "Attending Physician"},
                    {"DATEOFRECEIPT", "Date of Receipt"}, {"TIMEOFRECEIPT", "Time of Receipt"},
                    {"RHCIHCI", "Name of Receiving HCI"}, {"RHCIACCREDITATION", "PhilHealth Accreditation No. of Receiving HCI"},
                    {"RHCIADDRESSOFHCI", "Address of Receiving HCI"}, {"RHCIRECEIVINGPHYSICIAN", "Name of Receiving Physician"},
                    {"RHCINURSEONDUTY", "Name of Nurse on Duty"}});

    // The diagnoses: each code on the row of its own description, the row as tall as the
    // description; rows that do not fit the box continue on further sheets of the form.
    page.firstSheetBands = {4, 304, 732, 214};
    Band continued;
    continued.role = Band::Role::ContinuationHeader;
    continued.height = 30;
    continued.items << text({0, 0, 732, 20}, QStringLiteral("REFERRAL FORM: ICD Code / Diagnosis (continued)"), arial(11, true))
                    << rule(0, 24, 732);
    Band heads;
    heads.role = Band::Role::Header;
    heads.height = 16;
    heads.items << text({0, 0, 600, 16}, QStringLiteral("ICD Code                  Diagnosis"), arial(9, true));
    Band rows;
    rows.role = Band::Role::Master;
    rows.dataset = diagnoses;
    rows.height = 16;
    rows.items << growing({0, 0, 121, 16}, field(diagnoses, QStringLiteral("CODE")), arial(8), true)
               << growing({125, 0, 510, 16}, field(diagnoses, QStringLiteral("DESCRIPTION")), arial(8), true);
    page.bands = {continued, heads, rows};

    ReportTemplate report;
    report.name = QStringLiteral("frp_RefForm");
    report.datasets = {source, diagnoses, admission};
    report.pages = {page};
    report.sheetHeader = FormPages::sheetHeader(732);
    return report;
}

} // namespace RefFormTemplate
