#pragma once

#include <QString>

class DemoRandom;

struct Address {
    QString street;   // house number and street, purok or sitio
    QString barangay;
    QString city;     // city or municipality
    QString province;
    QString zipCode;
};

// A patient's address: mostly the towns around the hospital, now and then from farther away.
Address randomAddress(DemoRandom &random);
// A rural health unit or district hospital that refers patients in.
QString randomReferringFacility(DemoRandom &random);
