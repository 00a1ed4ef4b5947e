#pragma once

#include "Connection.h"

#include <QWidget>

// The report holder: never shown itself; it keeps a connection of its own for its queries.
class Tf_Report : public QWidget {
    Q_OBJECT
public:
    explicit Tf_Report(QWidget *parent = nullptr) : QWidget(parent) { setObjectName(QStringLiteral("f_Report")); }

    Connection db_1{QStringLiteral("f_Report")};
};
